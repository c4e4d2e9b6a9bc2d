/*
 * Runs an arrow's hide as a wait on its animator. HideAsync sets the trigger and awaits a
 * completion source, which the clip's end event completes through OnAnimationEvent. Cancelling the
 * token ends the same wait with an exception.
 */
#include "game/presentation/indicators/ArrowView.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Gameplay::Indicators {

const Engine::FieldList<ArrowView>& ArrowView::Fields() {
    static const Engine::FieldList<ArrowView> fields = Engine::FieldList<ArrowView>("ArrowView")
                                                           .Field("_animator", &ArrowView::_animator)
                                                           .Field("_showRoot", &ArrowView::_showRoot);
    return fields;
}

void ArrowView::Show() {
    if (_showRoot)
        _showRoot->SetActive(true);
}

Engine::Task<> ArrowView::HideAsync(Engine::CancellationToken ct) {
    // A second hide during a running one joins its source, so one clip end, or one caller's
    // cancellation, ends both waits.
    if (!_hiddenTcs)
        _hiddenTcs = std::make_shared<Engine::TaskCompletionSource<>>();
    // A local copy, because the clip's end empties the field before this coroutine resumes.
    std::shared_ptr<Engine::TaskCompletionSource<>> hidden = _hiddenTcs;
    if (_animator)
        _animator->SetTrigger(kHideTrigger);
    Engine::CancellationTokenRegistration registration = ct.Register([hidden] { hidden->TrySetCanceled(); });
    try {
        co_await hidden->Task();
    } catch (const Engine::OperationCanceledException&) {
        // The next hide waits on a fresh source.
        if (_hiddenTcs == hidden)
            _hiddenTcs.reset();
        // Rethrown so that the caller's code after the await, such as the return to the pool, does
        // not run.
        throw;
    }
}

void ArrowView::HideImmediately() {
    if (_showRoot)
        _showRoot->SetActive(false);
}

void ArrowView::Animator_Internal_OnHidden() {
    std::shared_ptr<Engine::TaskCompletionSource<>> hidden = std::move(_hiddenTcs);
    _hiddenTcs.reset();
    HideImmediately();
    // Last: the waiting hide resumes here and may push this arrow back into its pool.
    if (hidden)
        hidden->TrySetResult();
}

void ArrowView::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName == kHiddenEvent)
        Animator_Internal_OnHidden();
}

} // namespace Tarnvale::Gameplay::Indicators
