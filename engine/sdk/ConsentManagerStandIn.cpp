/*
 * Answers consent flows from a stored yes or no, and puts the question to a prompt when there is
 * none. The constructor loads the answer from the state file, and each answer from the prompt
 * passes through Remember, which updates memory, the call log and the file. Prompt callbacks hold
 * the manager weakly, because it shares ownership of the prompt.
 */
#include "engine/sdk/ConsentManagerStandIn.h"

#include <nlohmann/json.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

ConsentManagerStandIn::ConsentManagerStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<IConsentPrompt> prompt,
                                             std::shared_ptr<PlayerLoop> loop, std::filesystem::path stateFile)
    : _log(std::move(log)), _prompt(std::move(prompt)), _loop(std::move(loop)), _stateFile(std::move(stateFile)) {
    if (!_log || !_prompt || !_loop)
        throw ArgumentNullException("ConsentManagerStandIn needs a log, a prompt and a loop");
    LoadState();
}

void ConsentManagerStandIn::LoadState() {
    std::optional<std::string> text;
    try {
        text = AtomicFile::Read(_stateFile);
    } catch (const std::exception& e) {
        Log::Error("[Consent] Can not read '{}': {}; asking again", _stateFile.string(), e.what());
        return;
    }
    if (!text)
        return;
    // With exceptions off, malformed text parses to a discarded value, which fails is_object.
    // {"consent_given": 1} is refused too, since 1 is not a boolean, and _answer stays empty.
    auto state = nlohmann::json::parse(*text, nullptr, false);
    if (state.is_object() && state.contains("consent_given") && state["consent_given"].is_boolean()) {
        _answer = state["consent_given"].get<bool>();
        return;
    }
    Log::Error("[Consent] '{}' is not an object with the boolean \"consent_given\"; asking again",
               _stateFile.string());
}

void ConsentManagerStandIn::Remember(bool consentGiven) {
    // Memory is set first, so when the write fails the new answer still holds for this run.
    _answer = consentGiven;
    _log->Record("Answered", {{"consent_given", consentGiven}});
    try {
        AtomicFile::Write(_stateFile, nlohmann::json{{"consent_given", consentGiven}}.dump());
    } catch (const std::exception& e) {
        Log::Error("[Consent] Can not remember the answer: {}", e.what());
    }
}

void ConsentManagerStandIn::ForgetAnswer() {
    _answer.reset();
    std::error_code error;
    std::filesystem::remove(_stateFile, error);
}

Task<> ConsentManagerStandIn::FinishLaterAsync(std::shared_ptr<PlayerLoop> loop, bool given,
                                               std::function<void(bool)> finished, CancellationToken abandon) {
    // The token is tested only after the wait, so a flow cancelled during that frame ends without
    // calling `finished`. Taking `loop` by value keeps it alive until then.
    co_await DelayFrame(1, {}, loop.get());
    if (!abandon.IsCancellationRequested())
        finished(given);
}

void ConsentManagerStandIn::StartFlow(std::function<void(bool consentGiven)> finished, CancellationToken abandon) {
    // Tested before the answer, so a scripted failure reports false even when true is remembered;
    // _answer is not changed.
    if (_failFlow) {
        _log->Record("StartFlow", {{"failed", true}});
        FinishLaterAsync(_loop, false, std::move(finished), std::move(abandon)).Forget();
        return;
    }
    if (_answer) {
        _log->Record("StartFlow", {{"remembered", *_answer}});
        FinishLaterAsync(_loop, *_answer, std::move(finished), std::move(abandon)).Forget();
        return;
    }
    _log->Record("StartFlow", {{"asking", true}});
    std::weak_ptr<ConsentManagerStandIn> weak = weak_from_this();
    // The _answer test keeps a cancellation that comes after the answer from being logged as an
    // abandoned flow.
    abandon.Register([weak] {
        if (auto self = weak.lock(); self && !self->_answer)
            self->_log->Record("FlowAbandoned", nullptr);
    });
    _prompt->Ask(
        [weak, finished = std::move(finished)](bool given) {
            // Remember runs before `finished`, so the callback already sees the new answer; with
            // the manager gone, `finished` still runs.
            if (auto self = weak.lock())
                self->Remember(given);
            finished(given);
        },
        std::move(abandon));
}

bool ConsentManagerStandIn::IsPrivacySettingsButtonNeeded() const {
    // The user can only revisit an answer once there is one.
    return _answer.has_value();
}

void ConsentManagerStandIn::ShowPrivacySettings() {
    _log->Record("ShowPrivacySettings", nullptr);
    std::weak_ptr<ConsentManagerStandIn> weak = weak_from_this();
    // Until a new answer comes, the old one stays in force.
    _prompt->Ask(
        [weak](bool given) {
            if (auto self = weak.lock())
                self->Remember(given);
        },
        {});
}

Task<> ConsentManagerStandIn::ShowConsentFromSettingsAsync() {
    _log->Record("ShowConsentFromSettings", nullptr);
    auto closed = std::make_shared<TaskCompletionSource<>>();
    std::weak_ptr<ConsentManagerStandIn> weak = weak_from_this();
    _prompt->Ask(
        [weak, closed](bool given) {
            if (auto self = weak.lock())
                self->Remember(given);
            // Completed after Remember, so whoever awaits the task finds the new answer in place.
            closed->TrySetResult();
        },
        {});
    co_await closed->Task();
}

} // namespace Engine
