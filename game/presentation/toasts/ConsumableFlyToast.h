#pragma once

#include <functional>
#include <random>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class GameObject;
class ICanvasCamera;
class Image;
class RectTransform;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Toasts {

/// The flight of an icon: it pops out of a world point, jumps to a random spot near the end point,
/// bounces, waits, then jumps onto the HUD to its target. The arrival callback runs exactly once,
/// when the flight ends or is killed (its object going away).
class FlyToastAnimation : public Engine::Component {
public:
    FlyToastAnimation() = default;
    FlyToastAnimation(const FlyToastAnimation& other) = default;

    /// Flies to `target` (a HUD rectangle). For the last leg the icon moves onto the canvas above
    /// `parent`, at the point where `camera` shows it; without a camera or canvas it keeps its world
    /// placement under `parent`.
    void Show(Engine::Transform* target, Engine::Transform* parent, glm::vec3 end, std::function<void()> callback,
              std::mt19937& random, const Engine::ICanvasCamera* camera = nullptr);
    /// The total length of a flight.
    float FlightDuration() const;
    /// Shows or hides the show root (a flight does this itself).
    void SetShowRootActive(bool active);

    void SetParts(Engine::GameObject* showRoot, Engine::RectTransform* moveRoot, Engine::RectTransform* icon,
                  Engine::CanvasGroup* group);
    void SetDurations(float moveDuration, float pauseDelay, float outMoveDuration);
    void SetEases(Engine::Ease moveEase, Engine::Ease outMoveEase);
    static const Engine::FieldList<FlyToastAnimation>& Fields();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResetIcon();
    void ChangeCanvas(Engine::Transform* parent);
    void Finish();

    Engine::GameObject* _showRoot = nullptr;
    float _moveDistance = 3.0f;
    float _moveDuration = 0.5f;
    float _jumpPower = 2.0f;
    Engine::RectTransform* _moveRoot = nullptr;
    Engine::Ease _moveEase = Engine::Ease::Unset;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    float _pauseDelay = 0.5f;
    float _outMoveDuration = 0.4f;
    Engine::Ease _outMoveEase = Engine::Ease::Unset;
    Engine::RectTransform* _icon = nullptr;
    glm::vec2 _oldScaleRect{0.0f};
    glm::vec3 _moveRootLocalPositionBackup{0.0f};
    std::function<void()> _callback;
    /// The camera of the flight under way.
    const Engine::ICanvasCamera* _camera = nullptr;
};

/// A pooled fly toast: an icon and its flight.
class ConsumableFlyToast : public Engine::Component {
public:
    ConsumableFlyToast() = default;
    ConsumableFlyToast(const ConsumableFlyToast& other) = default;

    Engine::Image* GetIcon() const { return _iconImage; }
    /// The toast's own canvas; may be null (the toast then draws on the canvas it hangs under).
    Engine::Canvas* GetCanvas() const { return _canvas; }
    FlyToastAnimation* GetAnimation() const { return _animation; }
    void SetIconSprite(const std::string& sprite);
    /// Shows or hides the animation's show root.
    void SetActive(bool active);

    void SetParts(Engine::Image* icon, FlyToastAnimation* animation, Engine::Canvas* canvas = nullptr);
    static const Engine::FieldList<ConsumableFlyToast>& Fields();

private:
    Engine::Image* _iconImage = nullptr;
    FlyToastAnimation* _animation = nullptr;
    Engine::Canvas* _canvas = nullptr;
};

} // namespace Tarnvale::Gameplay::Toasts
