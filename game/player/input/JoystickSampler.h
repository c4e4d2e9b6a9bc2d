#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace Engine {
class EventSystem;
class ICanvasCamera;
class Keyboard;
class RectTransform;
} // namespace Engine

namespace Tarnvale::Gameplay::Player {

/// The floating joystick's reading of the primary pointer and the keyboard, shared by the player's
/// input and the stand-alone game input. Sample() is called once a frame:
/// - no touch tracked: a held pointer whose screen point maps onto the input rectangle's plane
///   becomes the press point (power 0 this frame); otherwise the keys steer: W/Up (0, 1),
///   S/Down (0, -1), A/Left (-1, 0), D/Right (1, 0), summed and normalised, power 1 (opposite
///   keys cancel to nothing);
/// - a touch tracked: while the pointer stays held and maps, power = drag length / full-power
///   length (clamped to 0..1) and direction = the drag's unit vector (zero under 1e-5 units);
///   on release everything resets and the keys are read again in the same frame.
/// A tracked touch wins over the keys. Allocates nothing. Main thread only.
class JoystickSampler {
public:
    /// The pointer button (the primary pointer: the mouse, or the first touch) that steers.
    static constexpr int MouseButton = 0;
    static constexpr float MinDirectionLength = 1e-5f;

    /// `events` gives the primary pointer; `keyboard` may be null (no keys); `inputRect` is the
    /// plane pointer points are measured in (null: nothing maps) and `uiCamera` its canvas camera
    /// (null for an overlay canvas). Throws ArgumentException naming the value when
    /// `fullInputLength` is not a finite number above 0.
    JoystickSampler(const Engine::EventSystem& events, const Engine::Keyboard* keyboard,
                    const Engine::RectTransform* inputRect, const Engine::ICanvasCamera* uiCamera,
                    float fullInputLength);

    /// Reads this frame's pointer and keys.
    void Sample();

    float Power() const { return _power; }
    const glm::vec2& Direction() const { return _direction; }
    /// The press point of the tracked touch, in the rectangle's local units; empty while none.
    const std::optional<glm::vec2>& StartLocalPoint() const { return _startLocalPoint; }
    /// Whether the primary pointer is held now.
    bool IsPointerHeld() const;

private:
    bool TryMapPointer(glm::vec2& local) const;
    void Reset();
    void SampleKeys();

    const Engine::EventSystem& _events;
    const Engine::Keyboard* _keyboard;
    const Engine::RectTransform* _inputRect;
    const Engine::ICanvasCamera* _uiCamera;
    float _fullInputLength;
    float _power = 0.0f;
    glm::vec2 _direction{0.0f};
    std::optional<glm::vec2> _startLocalPoint;
};

} // namespace Tarnvale::Gameplay::Player
