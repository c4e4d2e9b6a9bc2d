#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/buildings/unlock/UnlockBuildingActionBase.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Buildings {

/// Swaps scene objects on unlock: `_sceneObjects` on (alternating on and off when
/// `_activeSceneObjectsViseVersa`), `_lockedSceneObjects` off. At level start it shows the form of
/// the saved state. The unlock optionally swings the camera to `_cameraFocusTarget` first, plays
/// the view's effect, sound and vibration, waits `_timeBeforeSetActive`, switches, awaits its own
/// further actions, waits `_unlockTime`, and with a camera waits `_unlockTime` again before the
/// camera returns. The camera request is finished on every exit, a failure or a cancel too.
class SceneObjectsUnlockBuildingAction : public UnlockBuildingActionBase {
public:
    SceneObjectsUnlockBuildingAction() = default;
    SceneObjectsUnlockBuildingAction(const SceneObjectsUnlockBuildingAction& other);

    /// Switches the objects for the unlocked (`active`) or the locked form. InvalidOperationException
    /// naming the entry and the object two levels above for an empty entry of `_sceneObjects`.
    void SetSceneObjectsActive(bool active);

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<SceneObjectsUnlockBuildingAction>& Fields();

    /// Authoring, for objects built by code.
    void SetSceneObjects(std::vector<Engine::GameObject*> objects, bool viseVersa) {
        _sceneObjects = std::move(objects);
        _activeSceneObjectsViseVersa = viseVersa;
    }
    void SetLockedSceneObjects(std::vector<Engine::GameObject*> objects) { _lockedSceneObjects = std::move(objects); }
    void SetActions(std::vector<UnlockBuildingActionBase*> actions) { _actions = std::move(actions); }
    void SetCameraFocusTarget(Engine::Transform* target) { _cameraFocusTarget = target; }
    void SetTimes(float timeBeforeSetActive, float unlockTime) {
        _timeBeforeSetActive = timeBeforeSetActive;
        _unlockTime = unlockTime;
    }

protected:
    void OnInit() override;
    Engine::Task<> OnUnlockAsync(Engine::CancellationToken ct) override;

private:
    std::vector<UnlockBuildingActionBase*> _actions;
    std::vector<Engine::GameObject*> _sceneObjects;
    bool _activeSceneObjectsViseVersa = false;
    std::vector<Engine::GameObject*> _lockedSceneObjects;
    Engine::Transform* _cameraFocusTarget = nullptr;
    float _timeBeforeSetActive = 0.0f;
    float _unlockTime = 0.0f;
    bool _useUnlockVfx = false;
    bool _useUnlockSound = false;
    bool _useUnlockVibration = false;
};

} // namespace Tarnvale::Gameplay::Buildings
