/*
 * Answers a consent question with a preset value after a number of frames, or not at all.
 */
#include "engine/sdk/SettingConsentPrompt.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// Takes its arguments by value and never touches the prompt, so it can outlive both Ask and the
// prompt. Cancelling close does not shorten the wait; it is read once, when the frames have
// passed.
Task<> AnswerLaterAsync(std::shared_ptr<PlayerLoop> loop, int frames, bool given,
                        std::function<void(bool)> answered, CancellationToken close) {
    co_await DelayFrame(frames, {}, loop.get());
    if (!close.IsCancellationRequested())
        answered(given);
}
} // namespace

SettingConsentPrompt::SettingConsentPrompt(Answer answer, std::shared_ptr<PlayerLoop> loop, int delayFrames)
    : _answer(answer), _loop(std::move(loop)), _delayFrames(delayFrames) {
    if (!_loop)
        throw ArgumentNullException("loop");
}

SettingConsentPrompt::Answer SettingConsentPrompt::ParseAnswer(const std::string& text) {
    if (text == "given")
        return Answer::Given;
    if (text == "denied")
        return Answer::Denied;
    if (text == "never")
        return Answer::Never;
    // The match is exact: "Given" with a capital ends here too.
    Log::Error("[Consent] Setting {} is \"{}\"; expected \"given\", \"denied\" or \"never\". Answering denied",
               SettingName, text);
    return Answer::Denied;
}

void SettingConsentPrompt::Ask(std::function<void(bool consentGiven)> answered, CancellationToken close) {
    ++_askCount;
    // The question counts as asked, but the callback is dropped without a call.
    if (_answer == Answer::Never)
        return;
    AnswerLaterAsync(_loop, _delayFrames, _answer == Answer::Given, std::move(answered), std::move(close)).Forget();
}

} // namespace Engine
