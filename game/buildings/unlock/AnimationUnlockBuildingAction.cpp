/*
 * Connects an unlockable object's state to its animator. OnInit picks the starting animation from
 * the saved state, and OnUnlockAsync switches it when the owner runs its actions.
 */
#include "game/buildings/unlock/AnimationUnlockBuildingAction.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "game/buildings/unlock/UnlockBuildingAnimations.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<AnimationUnlockBuildingAction>& AnimationUnlockBuildingAction::Fields() {
    static const Engine::FieldList<AnimationUnlockBuildingAction> fields =
        Engine::FieldList<AnimationUnlockBuildingAction>("AnimationUnlockBuildingAction")
            .Base(UnlockBuildingActionBase::Fields())
            .Field("_animations", &AnimationUnlockBuildingAction::_animations);
    return fields;
}

// The copy constructor took the original's pointer; the map exchanges it for the copy's own
// component, so that unlocking a copy does not animate its source.
void AnimationUnlockBuildingAction::OnCopied(const Engine::CopyMap& map) {
    UnlockBuildingActionBase::OnCopied(map);
    _animations = map.MapAs(_animations);
}

void AnimationUnlockBuildingAction::OnInit() {
    UnlockBuildingActionBase::OnInit();
    // The animator is optional here and in OnUnlockAsync; without one the action does nothing.
    if (!_animations)
        return;
    if (IsUnlocked())
        _animations->PlayWork();
    else
        _animations->PlayIdle();
}

Engine::Task<> AnimationUnlockBuildingAction::OnUnlockAsync(Engine::CancellationToken) {
    if (_animations)
        _animations->PlayWork();
    // Nothing is awaited, so the owner's next action starts without waiting for the animation to
    // play.
    co_return;
}

} // namespace Tarnvale::Gameplay::Buildings
