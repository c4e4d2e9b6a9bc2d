/*
 * Gives unlock actions their link to the owning object and an unlock step that finishes at once
 * unless overridden.
 */
#include "game/buildings/unlock/UnlockBuildingActionBase.h"

#include "engine/reflect/FieldList.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<UnlockBuildingActionBase>& UnlockBuildingActionBase::Fields() {
    static const Engine::FieldList<UnlockBuildingActionBase> fields =
        Engine::FieldList<UnlockBuildingActionBase>("UnlockBuildingActionBase");
    return fields;
}

// Also false before OnInit has taken the owner, so a derived OnInit must call the base one before
// asking.
bool UnlockBuildingActionBase::IsUnlocked() const {
    return _flow && _flow->GetState() == UnlockBuildingStates::Unlocked;
}

void UnlockBuildingActionBase::OnInit() {
    _flow = GetFlow<UnlockBuildingFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("Unlock action has no unlockable object above it.");
}

Engine::Task<> UnlockBuildingActionBase::OnUnlockAsync(Engine::CancellationToken) {
    co_return;
}

} // namespace Tarnvale::Gameplay::Buildings
