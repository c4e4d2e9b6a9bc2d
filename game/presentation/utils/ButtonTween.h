#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace Engine {
class Component;
}

namespace Tarnvale::Utils::Extensions {

/// The press scale of a UI object: towards `restScale` x1.2 in 0.1 s (InQuad) when `pressed`, back to
/// `restScale` in 0.15 s (OutQuad) when released; replaces any tween on the transform and dies with
/// the object. `unscaledTime` plays it while the game is paused.
void PlayPressTween(Engine::Component& owner, const glm::vec3& restScale, bool pressed, bool unscaledTime);

/// The press effect of any UI object: grows to 1.2x in 0.1 s (InQuad) on pointer down, back in
/// 0.15 s (OutQuad) on pointer up, on game time, whatever the object's state.
class ButtonTween : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    ButtonTween() = default;
    ButtonTween(const ButtonTween& other) : Component(other) {}

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

    static const Engine::FieldList<ButtonTween>& Fields();

protected:
    void Awake() override;

private:
    glm::vec3 _localScaleBackup{1.0f};
};

} // namespace Tarnvale::Utils::Extensions
