/*
 * Turns the loss of an object's health into the unlock of its owner. OnInit finds the owner, OnRun
 * starts watching the health, and OnStop ends the watch.
 */
#include "game/buildings/unlock/UnlockBuildingDie.h"

#include "engine/reflect/FieldList.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/combat/health/Health.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<UnlockBuildingDie>& UnlockBuildingDie::Fields() {
    static const Engine::FieldList<UnlockBuildingDie> fields = Engine::FieldList<UnlockBuildingDie>("UnlockBuildingDie");
    return fields;
}

void UnlockBuildingDie::OnInit() {
    _flow = GetFlow<UnlockBuildingFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("UnlockBuildingDie has no unlockable object above it.");
    _dead = false;
}

void UnlockBuildingDie::OnRun() {
    Combat::Health* health = nullptr;
    if (!_flow || !_flow->TryGet(health))
        return;
    // Set before subscribing, so a starting value of zero delivered to the new subscriber is not
    // taken for a death.
    _dead = health->HealthProp().Value() <= 0;
    _watch.Add(health->HealthProp().Subscribe([this](const float& value) {
        if (_dead || value > 0)
            return;
        // Marked before OnDeath, so health going 30, 0, -5 unlocks at 0 and ignores -5.
        _dead = true;
        OnDeath();
    }));
}

void UnlockBuildingDie::OnStop() {
    _watch.Clear();
}

void UnlockBuildingDie::OnDeath() {
    if (_flow)
        _flow->SetState(UnlockBuildingStates::Unlocked);
}

} // namespace Tarnvale::Gameplay::Buildings
