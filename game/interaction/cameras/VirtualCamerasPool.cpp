/*
 * Lends out cameras modelled on a prototype and takes them back for reuse. Pop picks an idle
 * camera or copies the prototype, aims it at the request's transform, writes its settings and only
 * then activates it. The settings are rewritten on every Pop from the prototype's present values
 * and the overrides, so those of an earlier request do not show through. The body and aim steps
 * find their stages through the shared cache and skip a camera that lacks the stage. Cameras on
 * loan are not tracked: the holder has to return them through Push.
 */
#include "game/interaction/cameras/VirtualCamerasPool.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/render/CameraStage.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/interaction/cameras/CameraTargetingOverrides.h"

namespace Tarnvale::Gameplay::Interaction {

VirtualCamerasPool::VirtualCamerasPool(Engine::VirtualCamera* prototype, int prototypeCameraPriorityOffset)
    : _prototype(prototype), _prototypeCameraPriorityOffset(prototypeCameraPriorityOffset) {
    if (!prototype)
        throw Engine::ArgumentNullException("prototype");
}

Engine::VirtualCamera* VirtualCamerasPool::Pop(Engine::Transform* transform, const CameraTargetingOverrides* overrides) {
    Engine::VirtualCamera* camera = nullptr;
    // The camera returned last is reused first. The list holds idle cameras only, so an entry
    // leaves it before the camera is handed out.
    if (!_pooledVirtualCameras.empty()) {
        camera = _pooledVirtualCameras.back();
        _pooledVirtualCameras.pop_back();
    } else {
        camera = Instantiate();
    }
    camera->SetFollow(transform);
    camera->SetLookAt(ResolveLookAt(transform, overrides));
    // Everything is written while the camera is still inactive; activating it earlier would let it
    // compete with the targets, lens or priority of its previous use.
    SetupVirtualCamera(camera, overrides);
    camera->GetGameObject()->SetActive(true);
    return camera;
}

// Call this once per Pop. The list is not searched for duplicates, so a camera pushed twice would
// be handed to two later requests.
void VirtualCamerasPool::Push(Engine::VirtualCamera* camera) {
    camera->GetGameObject()->SetActive(false);
    camera->SetFollow(nullptr);
    camera->SetLookAt(nullptr);
    _pooledVirtualCameras.push_back(camera);
}

Engine::VirtualCamera* VirtualCamerasPool::Instantiate() {
    const Engine::GameObject& original = *_prototype->GetGameObject();
    Engine::Transform* parent = _prototype->GetTransform()->Parent();
    // A root prototype gets its copies beside it, in its own scene.
    Engine::GameObject* copy = parent || !original.GetScene() ? Engine::GameObject::Instantiate(original, parent)
                                                              : Engine::GameObject::Instantiate(original, *original.GetScene());
    // The counter only goes up, so names stay distinct within one pool: the first copy ends in 00,
    // the second in 01, the 101st in 100.
    copy->SetName(fmt::format("{0}_vcam_{1:02d}", "VirtualCamerasPool", _instantiatedCameraCount++));
    // Set up before it takes part in a pick: a copy starts at the prototype's priority.
    copy->SetActive(false);
    return copy->GetComponent<Engine::VirtualCamera>();
}

Engine::Transform* VirtualCamerasPool::ResolveLookAt(Engine::Transform* transform,
                                                     const CameraTargetingOverrides* overrides) const {
    bool lookAtEnabled = false;
    if (overrides && overrides->TryGetLookAtEnabled(lookAtEnabled))
        return lookAtEnabled ? transform : nullptr;
    // The prototype's look-at target serves only as a yes or no: when it has one, the copy looks
    // at the request's transform, not at the prototype's target.
    return _prototype->LookAt() ? transform : nullptr;
}

void VirtualCamerasPool::SetupVirtualCamera(Engine::VirtualCamera* camera, const CameraTargetingOverrides* overrides) {
    SetupFollowBody(camera, overrides);
    SetupFramingBody(camera, overrides);
    SetupAim(camera, overrides);
    Engine::LensSettings lens = _prototype->Lens();
    if (overrides) {
        // The results are ignored here, which relies on TryGet leaving its argument alone when
        // nothing is overridden; the prototype's value then stands.
        overrides->TryGetOrthoSize(lens.OrthographicSize);
        overrides->TryGetFieldOfView(lens.FieldOfView);
    }
    camera->SetLens(lens);
    // Read afresh on each Pop: with a prototype at priority 10 and an offset of 1 the camera gets
    // 11. A later change to the prototype reaches it only at its next Pop.
    camera->SetPriority(_prototype->Priority() + _prototypeCameraPriorityOffset);
}

void VirtualCamerasPool::SetupFollowBody(Engine::VirtualCamera* camera, const CameraTargetingOverrides* overrides) {
    Engine::FollowOffsetBody* body = nullptr;
    Engine::FollowOffsetBody* prototypeBody = nullptr;
    // Both cameras need the stage, since the prototype's supplies the starting value. The
    // prototype is looked up only once the camera's own stage is found.
    if (!_componentsCache.TryGetComponent(camera, body) || !_componentsCache.TryGetComponent(_prototype, prototypeBody))
        return;
    glm::vec3 offset = prototypeBody->FollowOffset();
    if (overrides)
        overrides->TryGetFollowOffset(offset);
    body->SetFollowOffset(offset);
}

void VirtualCamerasPool::SetupFramingBody(Engine::VirtualCamera* camera, const CameraTargetingOverrides* overrides) {
    Engine::FramingBody* body = nullptr;
    Engine::FramingBody* prototypeBody = nullptr;
    if (!_componentsCache.TryGetComponent(camera, body) || !_componentsCache.TryGetComponent(_prototype, prototypeBody))
        return;
    glm::vec3 offset = prototypeBody->TrackedObjectOffset();
    float distance = prototypeBody->CameraDistance();
    glm::quat rotation;
    Engine::Transform* cameraTransform = camera->GetTransform();
    if (overrides) {
        // The same follow-offset override that moves a FollowOffsetBody shifts the tracked point
        // here, so a request need not know which body the prototype uses.
        overrides->TryGetFollowOffset(offset);
        overrides->TryGetCameraDistance(distance);
    }
    body->SetTrackedObjectOffset(offset);
    body->SetCameraDistance(distance);
    // A world rotation wins over a local one when both are set. The last branch is needed for
    // reused cameras, which would otherwise keep the rotation of their previous request.
    if (overrides && overrides->TryGetRotation(rotation))
        cameraTransform->SetRotation(rotation);
    else if (overrides && overrides->TryGetLocalRotation(rotation))
        cameraTransform->SetLocalRotation(rotation);
    else
        cameraTransform->SetRotation(_prototype->GetTransform()->Rotation());
}

void VirtualCamerasPool::SetupAim(Engine::VirtualCamera* camera, const CameraTargetingOverrides* overrides) {
    Engine::LookAtAim* aim = nullptr;
    Engine::LookAtAim* prototypeAim = nullptr;
    if (!_componentsCache.TryGetComponent(camera, aim) || !_componentsCache.TryGetComponent(_prototype, prototypeAim))
        return;
    glm::vec3 offset = prototypeAim->TrackedObjectOffset();
    if (overrides)
        overrides->TryGetLookAtOffset(offset);
    aim->SetTrackedObjectOffset(offset);
}

} // namespace Tarnvale::Gameplay::Interaction
