/*
 * Compares the brain's live camera with the one remembered from the last change, and on a
 * difference remembers the new one and repositions this object. While there is no live camera, the
 * object stays where it was.
 */
#include "game/interaction/cameras/AudioListenerCameraController.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraStage.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<AudioListenerCameraController>& AudioListenerCameraController::Fields() {
    using S = AudioListenerCameraController;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("AudioListenerCameraController").Field("_cameraBrain", &S::_cameraBrain);
    return fields;
}

void AudioListenerCameraController::Refresh() {
    if (!_cameraBrain)
        return;
    Engine::VirtualCamera* active = _cameraBrain->ActiveVirtualCamera();
    if (!active || active == _virtualCamera.Get())
        return;
    _virtualCamera = active->GetHandleAs<Engine::VirtualCamera>();
    // A camera with no body stage, or with one of another kind, gives null here and puts the
    // listener at the local origin.
    auto* framing = dynamic_cast<Engine::FramingBody*>(active->StageOf(Engine::CameraStageKind::Body));
    GetTransform()->SetLocalPosition(framing ? glm::vec3(0.0f, 0.0f, framing->CameraDistance()) : glm::vec3(0.0f));
}

} // namespace Tarnvale::Gameplay::Interaction
