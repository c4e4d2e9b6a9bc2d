#pragma once

#include <functional>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace Engine {
class CanvasGroup;
class GameObject;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {

/// The speech bubble's life: the show root on, a fade in, a hold, a fade out, the show root off,
/// then the caller's callback. The whole bubble lasts the time given to Show.
class SpeechScreenAnimation : public Engine::Component {
public:
    static constexpr float DefaultFadeDuration = 0.25f;

    SpeechScreenAnimation() = default;
    SpeechScreenAnimation(const SpeechScreenAnimation& other) = default;

    /// Plays for `time` seconds: fully visible from the fade duration to `time` minus it; at the
    /// end the show root goes off and `callback` runs. A running bubble is killed first (its
    /// callback never runs) and the new one starts from alpha 0.
    void Show(float time, std::function<void()> callback);

    float FadeDuration() const { return _fadeDuration; }
    /// Authoring, for bubbles built by code.
    void SetParts(Engine::GameObject* showRoot, Engine::CanvasGroup* group, float fadeDuration, Engine::Ease ease) {
        _showRoot = showRoot;
        _canvasGroup = group;
        _fadeDuration = fadeDuration;
        _fadeEase = ease;
    }

    static const Engine::FieldList<SpeechScreenAnimation>& Fields();

protected:
    void OnDestroy() override;

private:
    Engine::GameObject* _showRoot = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    float _fadeDuration = DefaultFadeDuration;
    Engine::Ease _fadeEase = Engine::Ease::OutQuad;
};

} // namespace Tarnvale::Gameplay::Ui
