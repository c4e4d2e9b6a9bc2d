#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/buildings/unlock/UnlockBuildingActionBase.h"

namespace Tarnvale::Gameplay::Buildings {

class UnlockBuildingAnimations;

/// Switches the object's animator to "Work" on unlock; at level start it shows "Work" when the
/// object is unlocked, else "Idle". Completes at once.
class AnimationUnlockBuildingAction : public UnlockBuildingActionBase {
public:
    AnimationUnlockBuildingAction() = default;
    AnimationUnlockBuildingAction(const AnimationUnlockBuildingAction& other)
        : UnlockBuildingActionBase(other), _animations(other._animations) {}

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<AnimationUnlockBuildingAction>& Fields();

    /// Authoring, for objects built by code.
    void SetAnimations(UnlockBuildingAnimations* animations) { _animations = animations; }

protected:
    void OnInit() override;
    Engine::Task<> OnUnlockAsync(Engine::CancellationToken ct) override;

private:
    UnlockBuildingAnimations* _animations = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings
