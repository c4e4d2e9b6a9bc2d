/*
 * Plays a bubble as one tween sequence: fade in, hold, fade out, then a closing callback. The
 * sequence carries this component as its id, and both a new Show and the component's destruction
 * use that id to kill it.
 */
#include "game/presentation/popups/SpeechScreenAnimation.h"

#include <algorithm>
#include <utility>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<SpeechScreenAnimation>& SpeechScreenAnimation::Fields() {
    static const Engine::FieldList<SpeechScreenAnimation> fields =
        Engine::FieldList<SpeechScreenAnimation>("SpeechScreenAnimation")
            .Field("_showRoot", &SpeechScreenAnimation::_showRoot)
            .Field("_canvasGroup", &SpeechScreenAnimation::_canvasGroup)
            .Field("_fadeDuration", &SpeechScreenAnimation::_fadeDuration)
            .Field("_fadeEase", &SpeechScreenAnimation::_fadeEase);
    return fields;
}

void SpeechScreenAnimation::Show(float time, std::function<void()> callback) {
    Engine::Tweens::Kill(this);
    Engine::CanvasGroup* group = _canvasGroup;
    Engine::GameObject* showRoot = _showRoot;
    if (group)
        group->SetAlpha(0.0f);
    if (showRoot)
        showRoot->SetActive(true);

    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    // The interval gives the sequence its length, so the closing callback waits the full time even
    // without a canvas group.
    sequence.AppendInterval(time);
    if (group) {
        const auto getAlpha = [group] { return group->Alpha(); };
        const auto setAlpha = [group](float alpha) { group->SetAlpha(alpha); };
        sequence.Insert(0.0f, Engine::Tweens::Fade(group, getAlpha, setAlpha, 1.0f, _fadeDuration).SetEase(_fadeEase));
        // With time 2 and a fade of 0.25, the fade out runs from 1.75 to 2. A time shorter than
        // the fade would give a negative start, so it is held at 0.
        sequence.Insert(std::max(0.0f, time - _fadeDuration),
                        Engine::Tweens::Fade(group, getAlpha, setAlpha, 0.0f, _fadeDuration).SetEase(_fadeEase));
    }
    sequence.AppendCallback([showRoot, callback = std::move(callback)] {
        // The root goes off before the callback runs, so a callback that shows a new bubble
        // doesn't have it hidden again.
        if (showRoot)
            showRoot->SetActive(false);
        if (callback)
            callback();
    });
    sequence.SetId(this);
    // The fades end with the group's object (the sequence holds them).
    sequence.SetLink(group ? group->GetGameObject() : GetGameObject());
}

void SpeechScreenAnimation::OnDestroy() {
    // Teardown can reach this point with no current tween manager, and then the kill is skipped.
    if (Engine::TweenManager::TryCurrent())
        Engine::Tweens::Kill(this);
}

} // namespace Tarnvale::Gameplay::Ui
