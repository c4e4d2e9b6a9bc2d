/*
 * Plays a picked-up item's flight: a jump to a random spot near the given end, a small bounce, a
 * pause, then a last leg to the target, on the HUD canvas when there is one. Show builds all of it
 * as one tween sequence under this object's id, and the arrival callback runs from the sequence's
 * kill handler, so a flight that is cut short reports too. Awake must come first, because it saves
 * the position and size that later flights start from. ConsumableFlyToast only sets the sprite and
 * the visibility.
 */
#include "game/presentation/toasts/ConsumableFlyToast.h"

#include <utility>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tarnvale::Gameplay::Toasts {

namespace {
constexpr float kShrink = 1.0f / 1.2f;
constexpr float kShrinkAt = 0.2f;
// The bounce lasts this share of the first jump: 0.2 s after a jump of 0.8 s.
constexpr float kBounceShare = 0.25f;
constexpr float kOutJumpPower = 0.5f;
constexpr float kHudIconSize = 100.0f;
} // namespace

const Engine::FieldList<FlyToastAnimation>& FlyToastAnimation::Fields() {
    static const Engine::FieldList<FlyToastAnimation> fields =
        Engine::FieldList<FlyToastAnimation>("FlyToastAnimation")
            .Field("_showRoot", &FlyToastAnimation::_showRoot)
            .Field("_moveDistance", &FlyToastAnimation::_moveDistance)
            .Field("_moveDuration", &FlyToastAnimation::_moveDuration)
            .Field("_jumpPower", &FlyToastAnimation::_jumpPower)
            .Field("_moveRoot", &FlyToastAnimation::_moveRoot)
            .Field("_moveEase", &FlyToastAnimation::_moveEase)
            .Field("_canvasGroup", &FlyToastAnimation::_canvasGroup)
            .Field("_pauseDelay", &FlyToastAnimation::_pauseDelay)
            .Field("_outMoveDuration", &FlyToastAnimation::_outMoveDuration)
            .Field("_outMoveEase", &FlyToastAnimation::_outMoveEase)
            .Field("_icon", &FlyToastAnimation::_icon);
    return fields;
}

void FlyToastAnimation::SetParts(Engine::GameObject* showRoot, Engine::RectTransform* moveRoot, Engine::RectTransform* icon,
                                 Engine::CanvasGroup* group) {
    _showRoot = showRoot;
    _moveRoot = moveRoot;
    _icon = icon;
    _canvasGroup = group;
}

void FlyToastAnimation::SetDurations(float moveDuration, float pauseDelay, float outMoveDuration) {
    _moveDuration = moveDuration;
    _pauseDelay = pauseDelay;
    _outMoveDuration = outMoveDuration;
}

void FlyToastAnimation::SetEases(Engine::Ease moveEase, Engine::Ease outMoveEase) {
    _moveEase = moveEase;
    _outMoveEase = outMoveEase;
}

// Adds up the steps that Show appends; the inserted scalings run alongside them. A move of 1 s, a
// pause of 0.2 s and a last leg of 0.8 s give 1.25 + 0.2 + 0.8 = 2.25 s.
float FlyToastAnimation::FlightDuration() const {
    return _moveDuration * (1.0f + kBounceShare) + _pauseDelay + _outMoveDuration;
}

// Saves the designed position and icon size before a flight changes them, and keeps the toast
// hidden until Show.
void FlyToastAnimation::Awake() {
    if (_moveRoot)
        _moveRootLocalPositionBackup = _moveRoot->LocalPosition();
    if (_icon)
        _oldScaleRect = _icon->SizeDelta();
    if (_showRoot)
        _showRoot->SetActive(false);
}

void FlyToastAnimation::ResetIcon() {
    if (!_icon || !_moveRoot)
        return;
    // ChangeCanvas may have moved the icon to another parent, so it goes back under the move root
    // before its local values are restored; they only make sense there.
    _icon->SetParent(_moveRoot, false);
    _icon->SetLocalScale(glm::vec3(1.0f));
    _icon->SetSizeDelta(_oldScaleRect);
    _icon->SetLocalPosition(glm::vec3(0.0f));
}

void FlyToastAnimation::ChangeCanvas(Engine::Transform* parent) {
    const Engine::ICanvasCamera* camera = _camera;
    Engine::Canvas* canvas = parent ? parent->GetGameObject()->GetComponentInParent<Engine::Canvas>(true) : nullptr;
    Engine::RectTransform* canvasRect = canvas ? canvas->GetRectTransform() : nullptr;
    // Without a camera or a canvas there is nothing to convert. The icon then just changes parent
    // and keeps its world position, or stays where it is when there is no parent either.
    if (!camera || !canvasRect) {
        if (parent)
            _icon->SetParent(parent, true);
        return;
    }
    // The icon flew in world units; the HUD canvas counts pixels, so the icon starts its last leg
    // where the game camera shows it, at the HUD's own icon size.
    const glm::vec2 screen = Engine::RectTransformUtility::WorldToScreenPoint(camera, _icon->Position());
    glm::vec2 local(0.0f);
    // The game camera gave the screen point; the canvas's own camera turns it into canvas
    // coordinates. Mixing up the two would shift the icon's start.
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, canvas->EventCamera(), local);
    _icon->SetParent(canvasRect, true);
    // Scale, size and rotation still come from the world flight, shrink included, and are replaced
    // with plain HUD values. The position is set last, relative to the new parent.
    _icon->SetLocalScale(glm::vec3(1.0f));
    _icon->SetSizeDelta(glm::vec2(kHudIconSize));
    _icon->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _icon->SetLocalPosition(glm::vec3(local, 0.0f));
}

void FlyToastAnimation::Show(Engine::Transform* target, Engine::Transform* parent, glm::vec3 end,
                             std::function<void()> callback, std::mt19937& random, const Engine::ICanvasCamera* camera) {
    // A flight still under way is cut short: its own arrival runs first.
    Engine::Tweens::Kill(this);
    // Stored only after the kill. Set earlier, the new callback would be taken by the old flight's
    // Finish.
    _callback = std::move(callback);
    // A killed flight skips its closing callback and may have left the icon on the HUD canvas.
    ResetIcon();
    if (_canvasGroup)
        _canvasGroup->SetAlpha(1.0f);
    if (_moveRoot)
        _moveRoot->SetLocalPosition(_moveRootLocalPositionBackup);
    if (_showRoot)
        _showRoot->SetActive(true);
    // No flight is possible without both parts, so the arrival is reported at once and the caller
    // is not left waiting.
    if (!_moveRoot || !_icon) {
        Finish();
        return;
    }
    // X and Z are drawn separately, so landings fill a square: with a distance of 2 and an end.x
    // of 10, x lies between 8 and 12. The distance must not be negative. The height is the move
    // root's own, not that of the end point.
    std::uniform_real_distribution<float> offset(-_moveDistance, _moveDistance);
    const float offsetX = offset(random);
    const float offsetZ = offset(random);
    const glm::vec3 landing(end.x + offsetX, _moveRoot->Position().y, end.z + offsetZ);
    // Read once, so a target that moves during the flight is not followed. Without a target the
    // last leg ends at the landing spot.
    const glm::vec3 targetPosition = target ? target->Position() : landing;

    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.Append(Engine::Tweens::Jump(_moveRoot, landing, _jumpPower, 1, _moveDuration).SetEase(_moveEase));
    // Jumps on the spot, at a sixth of the power: a first jump of 3 is followed by one of 0.5.
    sequence.Append(
        Engine::Tweens::Jump(_moveRoot, landing, _jumpPower / 6.0f, 1, _moveDuration * kBounceShare).SetEase(_moveEase));
    sequence.Insert(kShrinkAt, Engine::Tweens::Scale(_icon, kShrink, _outMoveDuration).SetEase(_outMoveEase));
    sequence.AppendInterval(_pauseDelay);
    // Kept for ChangeCanvas, which runs only after the pause. The camera and the parent must both
    // live until then.
    _camera = camera;
    sequence.AppendCallback([this, parent] { ChangeCanvas(parent); });
    sequence.Append(Engine::Tweens::Jump(_icon, targetPosition, kOutJumpPower, 1, _outMoveDuration).SetEase(_outMoveEase));
    sequence.Insert(_moveDuration + _pauseDelay + _outMoveDuration * 0.5f,
                    Engine::Tweens::Scale(_icon, kShrink, _outMoveDuration * 0.5f).SetEase(_outMoveEase));
    // Hiding the show root does not reach an icon that sits on the HUD canvas, so the icon is also
    // brought home.
    sequence.AppendCallback([this] {
        if (_showRoot)
            _showRoot->SetActive(false);
        ResetIcon();
    });
    sequence.OnKill([this] { Finish(); });
    // This id is what Kill(this) looks for, in Show and in OnDestroy.
    sequence.SetId(this);
    sequence.SetLink(GetGameObject());
}

void FlyToastAnimation::Finish() {
    // The member is emptied before the call, so each callback runs once, and one that calls Show
    // again does not lose the new callback.
    if (auto callback = std::exchange(_callback, nullptr))
        callback();
}

void FlyToastAnimation::OnDestroy() {
    // The kill also runs a pending arrival callback. It is skipped when there is no current tween
    // manager, as can happen at shutdown.
    if (Engine::TweenManager::TryCurrent())
        Engine::Tweens::Kill(this);
}

const Engine::FieldList<ConsumableFlyToast>& ConsumableFlyToast::Fields() {
    static const Engine::FieldList<ConsumableFlyToast> fields =
        Engine::FieldList<ConsumableFlyToast>("ConsumableFlyToast")
            .Field("_iconImage", &ConsumableFlyToast::_iconImage)
            .Field("_animation", &ConsumableFlyToast::_animation)
            .Field("_canvas", &ConsumableFlyToast::_canvas);
    return fields;
}

void ConsumableFlyToast::SetParts(Engine::Image* icon, FlyToastAnimation* animation, Engine::Canvas* canvas) {
    _iconImage = icon;
    _animation = animation;
    _canvas = canvas;
}

// Switches the animation's show root, not the toast's own object.
void ConsumableFlyToast::SetActive(bool active) {
    if (_animation)
        _animation->SetShowRootActive(active);
}

void FlyToastAnimation::SetShowRootActive(bool active) {
    if (_showRoot)
        _showRoot->SetActive(active);
}

void ConsumableFlyToast::SetIconSprite(const std::string& sprite) {
    if (_iconImage)
        _iconImage->SetSpriteName(sprite);
}

} // namespace Tarnvale::Gameplay::Toasts
