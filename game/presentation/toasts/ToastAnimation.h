#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
} // namespace Engine

namespace Tarnvale::Gameplay::Toasts {

/// A toast's rise and fade: the move root rises by the move height while the group fades out
/// over the last part of the move; the show root is off before and after.
class ToastAnimation : public Engine::Component {
public:
    ToastAnimation() = default;
    ToastAnimation(const ToastAnimation& other) = default;

    /// Plays from the start (a toast shown again while playing starts over).
    void Show();
    /// Makes the handles the tweens of a show take, so the first show allocates nothing.
    void Prewarm();

    float MoveDuration() const { return _moveDuration; }
    /// Authoring, for toasts built by code.
    void SetParts(Engine::GameObject* showRoot, Engine::RectTransform* moveRoot, Engine::CanvasGroup* group);

    static const Engine::FieldList<ToastAnimation>& Fields();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::GameObject* _showRoot = nullptr;
    float _moveDuration = 1.0f;
    Engine::RectTransform* _moveRoot = nullptr;
    float _moveHeight = 1.0f;
    Engine::Ease _moveEase = Engine::Ease::Unset;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    float _fadeDuration = 0.4f;
    Engine::Ease _fadeEase = Engine::Ease::Unset;
    glm::vec3 _moveRootLocalPositionBackup{0.0f};
};

} // namespace Tarnvale::Gameplay::Toasts
