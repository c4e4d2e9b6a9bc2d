#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace Engine {
class RectTransform;
}

namespace Tarnvale::App {

/// A drag-to-steer stick on the demo screen: the knob follows the pointer within the base's
/// radius and Direction() gives the offset, each axis -1..1.
class DemoJoystick : public Engine::Component,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IDragHandler {
public:
    void SetKnob(Engine::RectTransform* knob) { _knob = knob; }
    glm::vec2 Direction() const { return _direction; }

    void OnPointerDown(Engine::PointerEventData& data) override { Follow(data); }
    void OnDrag(Engine::PointerEventData& data) override { Follow(data); }
    void OnPointerUp(Engine::PointerEventData& data) override;

private:
    void Follow(const Engine::PointerEventData& data);

    Engine::RectTransform* _knob = nullptr;
    glm::vec2 _direction{0.0f};
};

/// Moves its object over the ground by the joystick's direction (units per second).
class DemoPlayerMover : public Engine::Component {
public:
    DemoPlayerMover() { RequestUpdates(Engine::UpdateKind::Update); }
    void SetJoystick(const DemoJoystick* joystick) { _joystick = joystick; }

protected:
    void Update() override;

private:
    const DemoJoystick* _joystick = nullptr;
    float _speed = 6.0f;
};

} // namespace Tarnvale::App
