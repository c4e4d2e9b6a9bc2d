/*
 * Shows or hides groups of scene objects to match an unlock state, and stages the change when the
 * unlock happens. SetSceneObjectsActive does the switching for both cases: OnInit calls it at once
 * with the loaded state, and OnUnlockAsync calls it with true after the camera, the effects and
 * the first delay. The owning object, reached through the base class, supplies the state, the
 * camera service and the view, so the base OnInit has to run first. Nested actions run within this
 * one's turn, so the owner's next action waits for them too.
 */
#include "game/buildings/unlock/SceneObjectsUnlockBuildingAction.h"

#include <string>

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingView.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<SceneObjectsUnlockBuildingAction>& SceneObjectsUnlockBuildingAction::Fields() {
    using A = SceneObjectsUnlockBuildingAction;
    static const Engine::FieldList<A> fields = Engine::FieldList<A>("SceneObjectsUnlockBuildingAction")
                                                   .Base(UnlockBuildingActionBase::Fields())
                                                   .Field("_actions", &A::_actions)
                                                   .Field("_sceneObjects", &A::_sceneObjects)
                                                   .Field("_activeSceneObjectsViseVersa", &A::_activeSceneObjectsViseVersa)
                                                   .Field("_lockedSceneObjects", &A::_lockedSceneObjects)
                                                   .Field("_cameraFocusTarget", &A::_cameraFocusTarget)
                                                   .Field("_timeBeforeSetActive", &A::_timeBeforeSetActive)
                                                   .Field("_unlockTime", &A::_unlockTime)
                                                   .Field("_useUnlockVfx", &A::_useUnlockVfx)
                                                   .Field("_useUnlockSound", &A::_useUnlockSound)
                                                   .Field("_useUnlockVibration", &A::_useUnlockVibration);
    return fields;
}

SceneObjectsUnlockBuildingAction::SceneObjectsUnlockBuildingAction(const SceneObjectsUnlockBuildingAction& other)
    : UnlockBuildingActionBase(other), _actions(other._actions), _sceneObjects(other._sceneObjects),
      _activeSceneObjectsViseVersa(other._activeSceneObjectsViseVersa), _lockedSceneObjects(other._lockedSceneObjects),
      _cameraFocusTarget(other._cameraFocusTarget), _timeBeforeSetActive(other._timeBeforeSetActive),
      _unlockTime(other._unlockTime), _useUnlockVfx(other._useUnlockVfx), _useUnlockSound(other._useUnlockSound),
      _useUnlockVibration(other._useUnlockVibration) {}

// After a copy the lists still point at the original's objects; each entry is mapped in place,
// which keeps the order that the alternating mode depends on.
void SceneObjectsUnlockBuildingAction::OnCopied(const Engine::CopyMap& map) {
    UnlockBuildingActionBase::OnCopied(map);
    for (auto*& action : _actions)
        action = map.MapAs(action);
    for (auto*& object : _sceneObjects)
        object = map.MapAs(object);
    for (auto*& object : _lockedSceneObjects)
        object = map.MapAs(object);
    _cameraFocusTarget = map.MapAs(_cameraFocusTarget);
}

void SceneObjectsUnlockBuildingAction::OnInit() {
    UnlockBuildingActionBase::OnInit();
    // The owner reports Idle until it has loaded its save, so it must be initialised before this
    // action for a saved Unlocked to show.
    SetSceneObjectsActive(IsUnlocked());
}

void SceneObjectsUnlockBuildingAction::SetSceneObjectsActive(bool active) {
    for (Engine::GameObject* object : _lockedSceneObjects)
        if (object)
            object->SetActive(!active);
    for (size_t i = 0; i < _sceneObjects.size(); ++i) {
        Engine::GameObject* object = _sceneObjects[i];
        // An empty entry here is an error, while the locked list and the nested actions skip
        // theirs. The locked objects and the entries before this one are already switched when it
        // throws.
        if (!object) {
            const Engine::GameObject* parent = GetGameObject()->Parent();
            const Engine::GameObject* owner = parent ? parent->Parent() : nullptr;
            throw Engine::InvalidOperationException("Scene object " + std::to_string(i) + " of the unlock action under '" +
                                                    (owner ? owner->Name() : std::string("<none>")) + "' is empty.");
        }
        // The flip comes before the use, so the first object gets the opposite of the argument:
        // with three objects, true gives off, on, off and false gives on, off, on.
        if (_activeSceneObjectsViseVersa)
            active = !active;
        object->SetActive(active);
    }
}

Engine::Task<> SceneObjectsUnlockBuildingAction::OnUnlockAsync(Engine::CancellationToken ct) {
    // A throw from any co_await below, a cancel included, skips the remaining lines, so the camera
    // is given back by the destructor of this local.
    struct FinishOnExit {
        std::shared_ptr<Interaction::ICameraTargetingHandle> handle;
        ~FinishOnExit() {
            if (handle)
                handle->Finish();
        }
    } camera;
    if (_cameraFocusTarget) {
        camera.handle = Flow()->Resolve<Interaction::ICameraTargetingService>()->Enqueue(_cameraFocusTarget);
        // A raw pointer is enough for the wait, because the local above holds the shared one until
        // the coroutine ends.
        Interaction::ICameraTargetingHandle* handle = camera.handle.get();
        co_await Engine::WaitUntil([handle] { return handle->IsFocused(); }, ct);
    }
    if (UnlockBuildingViewBase* view = Flow()->Get<UnlockBuildingViewBase>()) {
        if (_useUnlockVfx)
            view->PlayUnlockVfx();
        if (_useUnlockSound)
            view->PlayUnlockSound();
        if (_useUnlockVibration)
            view->PlayUnlockVibration();
    }
    co_await Engine::Delay(_timeBeforeSetActive, ct);
    SetSceneObjectsActive(true);
    // Each nested action is finished before the next one starts, and the closing delay is counted
    // from the end of the last.
    for (UnlockBuildingActionBase* action : _actions)
        if (action)
            co_await action->UnlockAsync(ct);
    co_await Engine::Delay(_unlockTime, ct);
    // With times 1 and 2 the fixed waits come to 1 + 2 = 3 without a camera and 1 + 2 + 2 = 5 with
    // one.
    if (camera.handle)
        co_await Engine::Delay(_unlockTime, ct);
}

} // namespace Tarnvale::Gameplay::Buildings
