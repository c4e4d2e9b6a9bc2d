#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class CameraBrain;
class VirtualCamera;
} // namespace Engine

namespace Tarnvale::Gameplay::Interaction {

/// Sits on the listener object under the game camera and keeps it where the followed target is:
/// when the brain's live camera changes to one with a framing body, at that body's distance ahead
/// (local (0, 0, distance)); otherwise at the camera. Checked every frame; moved only on a change.
class AudioListenerCameraController : public Engine::Component {
public:
    AudioListenerCameraController() { RequestUpdates(Engine::UpdateKind::Update); }
    AudioListenerCameraController(const AudioListenerCameraController& other)
        : Component(other), _cameraBrain(other._cameraBrain) {}

    void SetCameraBrain(Engine::CameraBrain* brain) { _cameraBrain = brain; }
    /// One check (Update calls it).
    void Refresh();

    static const Engine::FieldList<AudioListenerCameraController>& Fields();

protected:
    void Update() override { Refresh(); }

private:
    Engine::CameraBrain* _cameraBrain = nullptr;
    Engine::Handle<Engine::VirtualCamera> _virtualCamera;
};

} // namespace Tarnvale::Gameplay::Interaction
