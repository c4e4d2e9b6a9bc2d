/*
 * Turns a pointer drag or held keys into a direction and a power from 0 to 1. Each `Sample`
 * depends on the one before through the stored press point: while it is set the drag steers, and
 * without it a new press is looked for before the keys are read.
 */
#include "game/player/input/JoystickSampler.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/Exceptions.h"
#include "engine/platform/Keyboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tarnvale::Gameplay::Player {

namespace {

struct KeyDirection {
    const char* name;
    glm::vec2 direction;
};

// Two names share each direction; holding both W and Up sums to (0, 2), which normalising brings
// back to (0, 1).
constexpr KeyDirection kKeys[] = {
    {"W", {0.0f, 1.0f}},  {"Up", {0.0f, 1.0f}},    {"S", {0.0f, -1.0f}}, {"Down", {0.0f, -1.0f}},
    {"A", {-1.0f, 0.0f}}, {"Left", {-1.0f, 0.0f}}, {"D", {1.0f, 0.0f}},  {"Right", {1.0f, 0.0f}},
};

} // namespace

JoystickSampler::JoystickSampler(const Engine::EventSystem& events, const Engine::Keyboard* keyboard,
                                 const Engine::RectTransform* inputRect, const Engine::ICanvasCamera* uiCamera,
                                 float fullInputLength)
    : _events(events), _keyboard(keyboard), _inputRect(inputRect), _uiCamera(uiCamera),
      _fullInputLength(fullInputLength) {
    // The power is the drag divided by this length: zero, negative or not a number would make it
    // infinite or meaningless.
    if (!std::isfinite(fullInputLength) || fullInputLength <= 0.0f)
        throw Engine::ArgumentException(
            fmt::format("The full-power drag length must be a finite number above 0, not {}.", fullInputLength));
}

bool JoystickSampler::IsPointerHeld() const { return _events.IsPointerPressed(MouseButton); }

bool JoystickSampler::TryMapPointer(glm::vec2& local) const {
    // Tested before the mapping, since the rectangle is dereferenced there.
    if (!_inputRect || !IsPointerHeld())
        return false;
    return Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *_inputRect, _events.PointerPosition(MouseButton), _uiCamera, local);
}

void JoystickSampler::Reset() {
    _startLocalPoint.reset();
    _power = 0.0f;
    _direction = glm::vec2(0.0f);
}

void JoystickSampler::Sample() {
    glm::vec2 local(0.0f);
    if (_startLocalPoint) {
        if (TryMapPointer(local)) {
            const glm::vec2 offset = local - *_startLocalPoint;
            const float length = glm::length(offset);
            // With the press at (10, 10), the pointer at (13, 14) and a full length of 10, the
            // offset is (3, 4) and its length 5, so the power is 0.5 and the direction (0.6, 0.8).
            // Longer drags stay at power 1.
            _power = std::clamp(length / _fullInputLength, 0.0f, 1.0f);
            _direction = _power > 0.0f && length > MinDirectionLength ? offset / length : glm::vec2(0.0f);
            return;
        }
        // The touch is over, so control falls through and this same frame can still take a new
        // press or the keys.
        Reset();
    }
    if (TryMapPointer(local)) {
        _startLocalPoint = local;
        _power = 0.0f;
        _direction = glm::vec2(0.0f);
        return;
    }
    SampleKeys();
}

void JoystickSampler::SampleKeys() {
    glm::vec2 sum(0.0f);
    if (_keyboard)
        for (const KeyDirection& key : kKeys)
            if (_keyboard->IsHeld(key.name))
                sum += key.direction;
    const float length = glm::length(sum);
    // W and D sum to (1, 1), which becomes about (0.71, 0.71), so a diagonal is no stronger than a
    // single key. W and S sum to zero and land in the other branch.
    if (length > MinDirectionLength) {
        _power = 1.0f;
        _direction = sum / length;
    } else {
        _power = 0.0f;
        _direction = glm::vec2(0.0f);
    }
}

} // namespace Tarnvale::Gameplay::Player
