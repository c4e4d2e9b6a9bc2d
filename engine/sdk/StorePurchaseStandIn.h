#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/sdk/IStorePurchaseSdk.h"

namespace Engine {

class PlayerLoop;
class SdkCallLog;

/// The store on the desktop: an obtain ends after `Seconds()` of real time with the scripted answer
/// (success, failure, or the player's cancel); a cancelled token ends it at once, failed. Each obtain
/// goes to "store.jsonl" as one line {"call": "Obtain", "args": {"product_id", "result"}}.
class StorePurchaseStandIn final : public IStorePurchaseSdk, public std::enable_shared_from_this<StorePurchaseStandIn> {
public:
    enum class Answer { Success, Failure, Cancel };

    static constexpr const char* LogName = "store";
    static constexpr const char* AnswerSetting = "StoreStandInAnswer";
    static constexpr const char* SecondsSetting = "StoreStandInSeconds";
    static constexpr double DefaultSeconds = 0.5;

    /// "success", "failure" or "cancel"; anything else is logged as an error naming the setting
    /// and read as "failure", so a mistyped setting never hands out a paid item.
    static Answer ParseAnswer(const std::string& text);
    static const char* ToString(Answer answer);
    /// Seconds of 0 or more; anything else is logged as an error and read as `DefaultSeconds`.
    static double ParseSeconds(const std::string& text);

    StorePurchaseStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<PlayerLoop> loop,
                         Answer answer = Answer::Success, double seconds = DefaultSeconds);

    Task<bool> ObtainAsync(const std::string& productId, CancellationToken ct) override;

    /// The answer of the next obtains (the debug console switches it during a run).
    Answer GetAnswer() const { return _answer; }
    void SetAnswer(Answer answer) { _answer = answer; }
    double Seconds() const { return _seconds; }
    void SetSeconds(double seconds) { _seconds = seconds; }

private:
    static Task<bool> RunAsync(std::shared_ptr<StorePurchaseStandIn> self, std::string productId, CancellationToken ct);

    std::shared_ptr<SdkCallLog> _log;
    std::shared_ptr<PlayerLoop> _loop;
    Answer _answer;
    double _seconds;
};

} // namespace Engine
