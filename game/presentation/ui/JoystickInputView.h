#pragma once

#include <glm/vec2.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {

/// The drawn floating joystick: a root moved to the press point, a ring and a knob. Hidden, shown
/// (root on, authored colours), fading (both images' alpha to 0 on unscaled time, then hidden).
/// A new showing during a fade stops the fade at once.
class JoystickInputView : public Engine::Component {
public:
    static constexpr float DefaultFadeDuration = 0.25f;

    JoystickInputView() = default;
    JoystickInputView(const JoystickInputView&) = default;

    /// Captures the authored colours and the knob's travel (ring radius − knob radius), hides the
    /// joystick and takes the canvas group of its own object, if any.
    void Init();
    /// Switches the root's object.
    void SetActive(bool active);
    /// Shows the joystick at `rootAnchoredPosition` with the knob at `inputValue` × the travel
    /// (kept where it was for a zero input), in the authored colours.
    void PresentInput(glm::vec2 rootAnchoredPosition, glm::vec2 inputValue);
    /// Fades out and hides; does nothing while a fade runs.
    void Fade();

    Engine::CanvasGroup* CanvasGroup() const { return _canvasGroup; }
    float Multiplier() const { return _multiplier; }
    Engine::RectTransform* Root() const { return _root; }
    Engine::Image* BackgroundImage() const { return _backgroundImage; }
    Engine::Image* StickImage() const { return _stickImage; }

    /// Authoring, for views built by code.
    void Set(Engine::RectTransform* root, Engine::Image* background, Engine::Image* stick, float fadeDuration);

    static const Engine::FieldList<JoystickInputView>& Fields();

private:
    Engine::RectTransform* _root = nullptr;
    Engine::Image* _backgroundImage = nullptr;
    Engine::Image* _stickImage = nullptr;
    float _fadeDuration = DefaultFadeDuration;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    Engine::Color _backgroundImageInitialColor;
    Engine::Color _stickImageInitialColor;
    float _multiplier = 0.0f;
};

/// The player's joystick on the HUD (drawn by the player's input presenter).
class PlayerInputView final : public JoystickInputView {
public:
    PlayerInputView() = default;
    PlayerInputView(const PlayerInputView&) = default;
};

/// The joystick of a GameInput.
class GameInputView final : public JoystickInputView {
public:
    GameInputView() = default;
    GameInputView(const GameInputView&) = default;
};

} // namespace Tarnvale::Gameplay::Ui
