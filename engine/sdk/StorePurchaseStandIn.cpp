/*
 * Simulates a purchase by waiting a set time, then logging and returning a scripted answer.
 * ObtainAsync passes a shared owner, the product id and the token to the RunAsync coroutine, which
 * reads the delay at the start but the answer after the wait, so SetAnswer still affects an obtain
 * already waiting. ParseAnswer and ParseSeconds turn settings text into these values and fall back
 * instead of throwing.
 */
#include "engine/sdk/StorePurchaseStandIn.h"

#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

StorePurchaseStandIn::Answer StorePurchaseStandIn::ParseAnswer(const std::string& text) {
    if (text == "success")
        return Answer::Success;
    if (text == "cancel")
        return Answer::Cancel;
    if (text != "failure")
        Log::Error("[Store] {} '{}' is none of success, failure, cancel; reading failure", AnswerSetting, text);
    return Answer::Failure;
}

const char* StorePurchaseStandIn::ToString(Answer answer) {
    switch (answer) {
    case Answer::Success:
        return "success";
    case Answer::Cancel:
        return "cancel";
    case Answer::Failure:
        break;
    }
    return "failure";
}

double StorePurchaseStandIn::ParseSeconds(const std::string& text) {
    try {
        std::size_t used = 0;
        const double seconds = std::stod(text, &used);
        // std::stod stops at the first character it cannot read, so "1.5s" gives 1.5 with 3 of 4
        // characters used and is refused here. It also accepts "inf" and "nan", hence the finite
        // check.
        if (used == text.size() && std::isfinite(seconds) && seconds >= 0)
            return seconds;
    } catch (const std::exception&) {
    }
    // Reached by a failed check and also when std::stod throws, as it does for "abc".
    Log::Error("[Store] {} '{}' is no number of seconds of 0 or more; reading {}", SecondsSetting, text, DefaultSeconds);
    return DefaultSeconds;
}

StorePurchaseStandIn::StorePurchaseStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<PlayerLoop> loop,
                                           Answer answer, double seconds)
    : _log(std::move(log)), _loop(std::move(loop)), _answer(answer), _seconds(seconds) {
    if (!_log || !_loop)
        throw ArgumentNullException("StorePurchaseStandIn needs a log and a loop");
}

Task<bool> StorePurchaseStandIn::ObtainAsync(const std::string& productId, CancellationToken ct) {
    return RunAsync(shared_from_this(), productId, std::move(ct));
}

Task<bool> StorePurchaseStandIn::RunAsync(std::shared_ptr<StorePurchaseStandIn> self, std::string productId,
                                          CancellationToken ct) {
    bool cancelled = ct.IsCancellationRequested();
    if (!cancelled) {
        try {
            co_await Delay(self->_seconds, DelayType::Realtime, ct, self->_loop.get());
        } catch (const OperationCanceledException&) {
            // Cancellation becomes a flag, so a cancelled obtain is still logged and returns false
            // instead of throwing.
            cancelled = true;
        }
    }
    // The answer is read at the end, as a store answers when the player has decided.
    const char* result = cancelled ? "cancelled" : ToString(self->_answer);
    self->_log->Record("Obtain", {{"product_id", productId}, {"result", result}});
    co_return !cancelled && self->_answer == Answer::Success;
}

} // namespace Engine
