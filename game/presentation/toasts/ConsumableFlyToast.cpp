#include "game/presentation/toasts/ConsumableFlyToast.h"

#include <utility>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tarnvale::Gameplay::Toasts {

namespace {
constexpr float kShrink = 1.0f / 1.2f;
constexpr float kShrinkAt = 0.2f;
constexpr float kBounceShare = 0.25f;
constexpr float kOutJumpPower = 0.5f;
} // namespace

const Engine::FieldList<FlyToastAnimation>& FlyToastAnimation::Fields() {
    static const Engine::FieldList<FlyToastAnimation> fields =
        Engine::FieldList<FlyToastAnimation>("FlyToastAnimation")
            .Field("_showRoot", &FlyToastAnimation::_showRoot)
            .Field("_moveDistance", &FlyToastAnimation::_moveDistance)
            .Field("_moveDuration", &FlyToastAnimation::_moveDuration)
            .Field("_jumpPower", &FlyToastAnimation::_jumpPower)
            .Field("_moveRoot", &FlyToastAnimation::_moveRoot)
            .Field("_canvasGroup", &FlyToastAnimation::_canvasGroup)
            .Field("_pauseDelay", &FlyToastAnimation::_pauseDelay)
            .Field("_outMoveDuration", &FlyToastAnimation::_outMoveDuration)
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

float FlyToastAnimation::FlightDuration() const {
    return _moveDuration * (1.0f + kBounceShare) + _pauseDelay + _outMoveDuration;
}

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
    _icon->SetParent(_moveRoot, false);
    _icon->SetLocalScale(glm::vec3(1.0f));
    _icon->SetSizeDelta(_oldScaleRect);
    _icon->SetLocalPosition(glm::vec3(0.0f));
}

void FlyToastAnimation::Show(Engine::Transform* target, Engine::Transform* parent, glm::vec3 end,
                             std::function<void()> callback, std::mt19937& random) {
    // A flight still under way is cut short: its own arrival runs first.
    Engine::Tweens::Kill(this);
    _callback = std::move(callback);
    ResetIcon();
    if (_canvasGroup)
        _canvasGroup->SetAlpha(1.0f);
    if (_moveRoot)
        _moveRoot->SetLocalPosition(_moveRootLocalPositionBackup);
    if (_showRoot)
        _showRoot->SetActive(true);
    if (!_moveRoot || !_icon) {
        Finish();
        return;
    }
    std::uniform_real_distribution<float> offset(-_moveDistance, _moveDistance);
    const float offsetX = offset(random);
    const float offsetZ = offset(random);
    const glm::vec3 landing(end.x + offsetX, _moveRoot->Position().y, end.z + offsetZ);
    const glm::vec3 targetPosition = target ? target->Position() : landing;

    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.Append(Engine::Tweens::Jump(_moveRoot, landing, _jumpPower, 1, _moveDuration));
    sequence.Append(Engine::Tweens::Jump(_moveRoot, landing, _jumpPower / 6.0f, 1, _moveDuration * kBounceShare));
    sequence.Insert(kShrinkAt, Engine::Tweens::Scale(_icon, kShrink, _outMoveDuration));
    sequence.AppendInterval(_pauseDelay);
    // NOTE: the icon keeps its world placement when it moves onto the HUD; projecting it through
    // the game camera waits for the camera provider.
    Engine::RectTransform* icon = _icon;
    sequence.AppendCallback([icon, parent] {
        if (parent)
            icon->SetParent(parent, true);
    });
    sequence.Append(Engine::Tweens::Jump(_icon, targetPosition, kOutJumpPower, 1, _outMoveDuration));
    sequence.Insert(_moveDuration + _pauseDelay + _outMoveDuration * 0.5f,
                    Engine::Tweens::Scale(_icon, kShrink, _outMoveDuration * 0.5f));
    sequence.AppendCallback([this] {
        if (_showRoot)
            _showRoot->SetActive(false);
        ResetIcon();
    });
    sequence.OnKill([this] { Finish(); });
    sequence.SetId(this);
    sequence.SetLink(GetGameObject());
}

void FlyToastAnimation::Finish() {
    if (auto callback = std::exchange(_callback, nullptr))
        callback();
}

void FlyToastAnimation::OnDestroy() {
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
