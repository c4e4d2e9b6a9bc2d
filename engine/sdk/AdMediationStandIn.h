#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/sdk/IAdMediationSdk.h"

namespace Engine {

class PlayerLoop;
class SdkCallLog;

/// The ad-mediation SDK on the desktop. Initialisation ends a frame after it starts (tests can make
/// it fail); a load takes a second of real time; a shown advert is displayed a frame later and
/// closes itself after `Seconds()` of real time with the scripted answer:
///  - Reward: the payout (reward, or revenue of an interstitial), then the close;
///  - Close: the close alone, nothing paid;
///  - CloseThenReward: the close, then the payout a frame later;
///  - DisplayFail: the display fails, nothing else follows;
///  - NoFill: every load fails with no fill (an advert already loaded still plays and pays).
/// Notifications come on the main thread a frame or more after the call, except interstitial revenue,
/// which comes on the thread pool (the close follows only once it was delivered). Calls go to
/// "ad_mediation.jsonl"; ad unit ids and the user id are never recorded.
class AdMediationStandIn final : public IAdMediationSdk, public std::enable_shared_from_this<AdMediationStandIn> {
public:
    enum class Answer { Reward, Close, CloseThenReward, DisplayFail, NoFill };

    static constexpr const char* LogName = "ad_mediation";
    /// The settings that hold the answer and the seconds an advert stays on screen.
    static constexpr const char* AnswerSetting = "AdMediationStandInAnswer";
    static constexpr const char* SecondsSetting = "AdMediationStandInSeconds";
    static constexpr double DefaultSeconds = 5;
    static constexpr double LoadSeconds = 1;
    static constexpr const char* NetworkName = "StandInNetwork";

    /// "reward", "close", "close_then_reward", "display_fail" or "no_fill"; anything else is logged
    /// as an error naming the setting and read as "close", so a mistyped setting pays nothing.
    static Answer ParseAnswer(const std::string& text);
    static const char* ToString(Answer answer);
    /// Seconds of 0 or more; anything else is logged as an error and read as `DefaultSeconds`.
    static double ParseSeconds(const std::string& text);

    AdMediationStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<PlayerLoop> loop,
                       Answer answer = Answer::Reward, double seconds = DefaultSeconds);
    /// Ends every pending load, show and notification.
    ~AdMediationStandIn() override;

    void Initialize() override;
    void OnInitializationEnded(std::function<void(bool success)> ended) override;
    bool IsInitialized() const override { return _state == InitState::Succeeded; }

    void SetHasUserConsent(bool hasUserConsent) override;
    bool HasUserConsent() const override { return _hasUserConsent; }
    void SetUserId(const std::string& userId) override;
    void SetVerboseLogging(bool enabled) override;
    void SetCreativeDebuggerEnabled(bool enabled) override;
    void ShowMediationDebugger() override;

    void SetAdListener(AdMediationAdKind kind, std::weak_ptr<IAdMediationAdListener> listener) override;
    void LoadAd(AdMediationAdKind kind, const std::string& adUnitId) override;
    bool IsAdReady(AdMediationAdKind kind, const std::string& adUnitId) const override;
    void ShowAd(AdMediationAdKind kind, const std::string& adUnitId, const std::string& placement = "") override;
    /// Where displayed adverts are drawn; none (the default) keeps them off screen. With a screen a
    /// player closes, a close after the countdown pays and one before it does not; a screen that
    /// closes itself ends with the scripted answer.
    void SetScreen(std::shared_ptr<IAdMediationStandInScreen> screen) { _screen = std::move(screen); }

    /// The answer of the next shows and loads (the debug console switches it during a run).
    Answer GetAnswer() const { return _answer; }
    void SetAnswer(Answer answer);
    double Seconds() const { return _seconds; }
    void SetSeconds(double seconds) { _seconds = seconds; }

    /// Tests: whether the next initialisation fails.
    void SetInitializeFails(bool fails) { _initializeFails = fails; }
    /// Tests: the next `count` loads fail with no fill, whatever the answer.
    void FailNextLoads(int count) { _failLoads = count; }
    /// How often the consent flag was set (tests).
    int ConsentSetCount() const { return _consentSetCount; }
    /// Adverts on screen now (displayed and not yet closed).
    int ShowingCount() const { return _showing; }

private:
    enum class InitState { NotStarted, Running, Succeeded, Failed };
    struct Slot {
        bool Loading = false;
        bool Ready = false;
    };
    using SlotKey = std::pair<AdMediationAdKind, std::string>;
    /// Orders as the pair does, and finds by a string view too: the ready checks the game makes
    /// every second copy no ad unit id.
    struct SlotLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            if (a.first != b.first)
                return a.first < b.first;
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };

    AdMediationAdInfo MakeInfo(AdMediationAdKind kind, const std::string& adUnitId) const;
    std::shared_ptr<IAdMediationAdListener> Listener(AdMediationAdKind kind) const;

    // Each step holds the stand-in weakly and waits under `_lifetime`, so a stand-in that goes
    // (the run ends) leaves nothing waiting in the loop once it stepped again.
    static Task<> InitializeAsync(std::weak_ptr<AdMediationStandIn> weak, CancellationToken token, PlayerLoop* loop);
    static Task<> EndedLaterAsync(std::weak_ptr<AdMediationStandIn> weak, std::function<void(bool)> ended,
                                  CancellationToken token, PlayerLoop* loop);
    static Task<> LoadAsync(std::weak_ptr<AdMediationStandIn> weak, AdMediationAdKind kind, std::string adUnitId,
                            CancellationToken token, PlayerLoop* loop);
    static Task<> ShowAsync(std::weak_ptr<AdMediationStandIn> weak, AdMediationAdKind kind, std::string adUnitId,
                            std::string placement, Answer answer, bool ready, CancellationToken token, PlayerLoop* loop);
    /// The payout of a shown advert; false when the stand-in went meanwhile.
    static Task<bool> PayAsync(std::weak_ptr<AdMediationStandIn> weak, AdMediationAdKind kind, std::string adUnitId,
                               AdMediationAdInfo info, CancellationToken token, PlayerLoop* loop);

    std::shared_ptr<SdkCallLog> _log;
    std::shared_ptr<PlayerLoop> _loop;
    Answer _answer;
    double _seconds;
    InitState _state = InitState::NotStarted;
    std::vector<std::function<void(bool)>> _ended;
    bool _initializeFails = false;
    int _failLoads = 0;
    bool _hasUserConsent = false;
    int _consentSetCount = 0;
    int _showing = 0;
    std::weak_ptr<IAdMediationAdListener> _listeners[2];
    std::map<SlotKey, Slot, SlotLess> _slots;
    std::shared_ptr<IAdMediationStandInScreen> _screen;
    CancellationTokenSource _lifetime;
};

} // namespace Engine
