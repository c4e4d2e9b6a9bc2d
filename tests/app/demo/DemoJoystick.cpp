/*
 * Turns pointer positions into a stick direction that the mover reads on each update. Releasing
 * the pointer zeroes the direction and recentres the knob.
 */
#include "tests/app/demo/DemoJoystick.h"

#include <glm/glm.hpp>

#include "engine/async/PlayerLoop.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Tarnvale::App {

void DemoJoystick::Follow(const Engine::PointerEventData& data) {
    auto* base = dynamic_cast<Engine::RectTransform*>(GetTransform());
    if (!base)
        return;
    const auto corners = base->GetWorldCorners();
    const glm::vec2 center = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    // Corners 0 and 2 are opposite, so their mean is the centre. The floor of 1 prevents division
    // by zero on a collapsed rect. With a radius of 100, a pointer 50 to the right gives 0.5;
    // anything beyond the rim is cut to length 1.
    const float radius = glm::max(1.0f, (corners[2].x - corners[0].x) * 0.5f);
    glm::vec2 offset = (data.position - center) / radius;
    if (glm::length(offset) > 1.0f)
        offset = glm::normalize(offset);
    _direction = offset;
    if (_knob)
        _knob->SetAnchoredPosition(offset * base->GetRect().width * 0.5f);
}

void DemoJoystick::OnPointerUp(Engine::PointerEventData& data) {
    (void)data;
    _direction = glm::vec2(0.0f);
    if (_knob)
        _knob->SetAnchoredPosition(glm::vec2(0.0f));
}

void DemoPlayerMover::Update() {
    if (!_joystick || !Engine::PlayerLoop::Current())
        return;
    const glm::vec2 d = _joystick->Direction();
    const float dt = Engine::PlayerLoop::Current()->DeltaTime();
    GetTransform()->Translate(glm::vec3(d.x, 0.0f, d.y) * _speed * dt);
}

} // namespace Tarnvale::App
