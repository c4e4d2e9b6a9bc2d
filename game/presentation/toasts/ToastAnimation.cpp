/*
 * Plays a toast's rise and fade as one tween sequence, tagged with the component's own address so
 * that a later show or the destruction can find and kill it. Awake records where the move root
 * rests, and Show starts from that record and not from the current position, so replays do not
 * drift upwards. Awake therefore has to run before the first Show.
 */
#include "game/presentation/toasts/ToastAnimation.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Tarnvale::Gameplay::Toasts {

const Engine::FieldList<ToastAnimation>& ToastAnimation::Fields() {
    static const Engine::FieldList<ToastAnimation> fields = Engine::FieldList<ToastAnimation>("ToastAnimation")
                                                                .Field("_showRoot", &ToastAnimation::_showRoot)
                                                                .Field("_moveDuration", &ToastAnimation::_moveDuration)
                                                                .Field("_moveRoot", &ToastAnimation::_moveRoot)
                                                                .Field("_moveHeight", &ToastAnimation::_moveHeight)
                                                                .Field("_moveEase", &ToastAnimation::_moveEase)
                                                                .Field("_canvasGroup", &ToastAnimation::_canvasGroup)
                                                                .Field("_fadeDuration", &ToastAnimation::_fadeDuration)
                                                                .Field("_fadeEase", &ToastAnimation::_fadeEase);
    return fields;
}

void ToastAnimation::SetParts(Engine::GameObject* showRoot, Engine::RectTransform* moveRoot, Engine::CanvasGroup* group) {
    _showRoot = showRoot;
    _moveRoot = moveRoot;
    _canvasGroup = group;
}

// Until this runs the recorded position is the zero vector, and a show would move the root there.
void ToastAnimation::Awake() {
    if (_moveRoot)
        _moveRootLocalPositionBackup = _moveRoot->LocalPosition();
    if (_showRoot)
        _showRoot->SetActive(false);
}

void ToastAnimation::Show() {
    // Without this, a sequence still playing would go on moving the root and switch the show root
    // off in the middle of the new play.
    Engine::Tweens::Kill(this);
    if (_canvasGroup)
        _canvasGroup->SetAlpha(1.0f);
    if (_moveRoot)
        _moveRoot->SetLocalPosition(_moveRootLocalPositionBackup);
    if (_showRoot)
        _showRoot->SetActive(true);
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    // The end height is absolute: a root resting at y 0.5 with the default height of 1 ends at 1.5
    // on each play.
    if (_moveRoot)
        sequence.Append(
            Engine::Tweens::LocalMoveY(_moveRoot, _moveRootLocalPositionBackup.y + _moveHeight, _moveDuration).SetEase(_moveEase));
    if (_canvasGroup) {
        Engine::CanvasGroup* group = _canvasGroup;
        // The fade is timed to end with the move: with the defaults it starts at 1.0 - 0.4 = 0.6
        // seconds. A fade longer than the move would give a negative start, so it begins at 0.
        sequence.Insert(std::max(0.0f, _moveDuration - _fadeDuration),
                        Engine::Tweens::Fade(group, [group] { return group->Alpha(); },
                                             [group](float alpha) { group->SetAlpha(alpha); }, 0.0f, _fadeDuration)
                            .SetEase(_fadeEase));
    }
    Engine::GameObject* showRoot = _showRoot;
    sequence.AppendCallback([showRoot] {
        if (showRoot)
            showRoot->SetActive(false);
    });
    sequence.SetId(this);
    sequence.SetLink(GetGameObject());
}

void ToastAnimation::Prewarm() {
    if (_moveRoot)
        _moveRoot->GetHandle();
    if (_canvasGroup)
        _canvasGroup->GetHandle();
    GetGameObject()->GetHandle();
}

void ToastAnimation::OnDestroy() {
    // The tween manager may already be gone at this point, and then there is nothing to kill.
    if (Engine::TweenManager::TryCurrent())
        Engine::Tweens::Kill(this);
}

} // namespace Tarnvale::Gameplay::Toasts
