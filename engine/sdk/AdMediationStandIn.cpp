/*
 * Plays the part of an ad SDK by running each request as a coroutine on the player loop.
 * Initialize, LoadAd and ShowAd record the call, change state at once and start a static
 * coroutine, which waits, locks its weak pointer and then reports to the listener of that advert
 * kind. A load succeeds only if initialisation has succeeded by the time it ends, and a show needs
 * a slot that a load made ready. Slots, listeners, the answer and the init state are shared by
 * these coroutines, which wait under one lifetime token.
 */
#include "engine/sdk/AdMediationStandIn.h"

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkCallLog.h"

namespace Engine {

const char* ToString(AdMediationAdKind kind) {
    return kind == AdMediationAdKind::Rewarded ? "rewarded" : "interstitial";
}

namespace {
struct AnswerName {
    AdMediationStandIn::Answer Answer;
    const char* Name;
};
// One table serves both directions, so the text read from the setting and the text written to the
// log stay the same. A new answer needs a row here, or it parses as an error and prints as
// "close".
constexpr AnswerName kAnswers[] = {
    {AdMediationStandIn::Answer::Reward, "reward"},
    {AdMediationStandIn::Answer::Close, "close"},
    {AdMediationStandIn::Answer::CloseThenReward, "close_then_reward"},
    {AdMediationStandIn::Answer::DisplayFail, "display_fail"},
    {AdMediationStandIn::Answer::NoFill, "no_fill"},
};

// The position in `_listeners`, which has exactly two places.
int Index(AdMediationAdKind kind) { return kind == AdMediationAdKind::Rewarded ? 0 : 1; }
} // namespace

AdMediationStandIn::Answer AdMediationStandIn::ParseAnswer(const std::string& text) {
    // The match is exact and case-sensitive: "no_fill" gives NoFill, while "No_Fill" falls through
    // to the error and Close.
    for (const auto& answer : kAnswers)
        if (text == answer.Name)
            return answer.Answer;
    Log::Error("[AdMediation] Setting {} is \"{}\"; expected reward, close, close_then_reward, display_fail or "
               "no_fill. Using close",
               AnswerSetting, text);
    return Answer::Close;
}

const char* AdMediationStandIn::ToString(Answer answer) {
    for (const auto& known : kAnswers)
        if (known.Answer == answer)
            return known.Name;
    return "close";
}

double AdMediationStandIn::ParseSeconds(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "2.5" gives 2.5, but "5s" stops at the 's' and gives the
    // default. strtod also accepts "inf" and "nan", which the finite check turns away.
    if (!text.empty() && end && *end == '\0' && std::isfinite(value) && value >= 0)
        return value;
    Log::Error("[AdMediation] Setting {} is \"{}\"; expected seconds of 0 or more. Using {}", SecondsSetting, text,
               DefaultSeconds);
    return DefaultSeconds;
}

// The object must be owned by a shared_ptr: the coroutines get `weak_from_this()`, and with an
// empty weak pointer they would end without notifying anyone.
AdMediationStandIn::AdMediationStandIn(std::shared_ptr<SdkCallLog> log, std::shared_ptr<PlayerLoop> loop,
                                       Answer answer, double seconds)
    : _log(std::move(log)), _loop(std::move(loop)), _answer(answer), _seconds(seconds) {
    if (!_log || !_loop)
        throw ArgumentNullException("AdMediationStandIn needs a log and a loop");
}

AdMediationStandIn::~AdMediationStandIn() {
    _lifetime.Cancel();
    _lifetime.Dispose();
}

void AdMediationStandIn::Initialize() {
    // A second call is only recorded, even after a failed initialisation, so the handlers run for
    // one outcome.
    if (_state != InitState::NotStarted) {
        _log->Record("Initialize", {{"ignored", "already started"}});
        return;
    }
    _state = InitState::Running;
    _log->Record("Initialize", nullptr);
    InitializeAsync(weak_from_this(), _lifetime.Token(), _loop.get()).Forget();
}

Task<> AdMediationStandIn::InitializeAsync(std::weak_ptr<AdMediationStandIn> weak, CancellationToken token,
                                           PlayerLoop* loop) {
    co_await DelayFrame(1, token, loop);
    auto self = weak.lock();
    if (!self)
        co_return;
    const bool success = !self->_initializeFails;
    // The state is set before the handlers run, so IsInitialized already gives the final answer
    // inside them, and a handler that registers another one sends it down the EndedLaterAsync
    // path.
    self->_state = success ? InitState::Succeeded : InitState::Failed;
    self->_log->Record("InitializationEnded", {{"success", success}});
    // The handlers are moved to a local list, so nothing they do to `_ended` can disturb the loop,
    // and each one is called once.
    auto ended = std::move(self->_ended);
    self->_ended.clear();
    for (auto& handler : ended)
        handler(success);
}

void AdMediationStandIn::OnInitializationEnded(std::function<void(bool success)> ended) {
    if (!ended)
        return;
    // Once the outcome is known nobody will walk `_ended` again, so a late handler gets its own
    // coroutine. It is still called a frame later, never from inside this call.
    if (_state == InitState::Succeeded || _state == InitState::Failed)
        EndedLaterAsync(weak_from_this(), std::move(ended), _lifetime.Token(), _loop.get()).Forget();
    else
        _ended.push_back(std::move(ended));
}

Task<> AdMediationStandIn::EndedLaterAsync(std::weak_ptr<AdMediationStandIn> weak, std::function<void(bool)> ended,
                                           CancellationToken token, PlayerLoop* loop) {
    co_await DelayFrame(1, token, loop);
    if (auto self = weak.lock())
        ended(self->_state == InitState::Succeeded);
}

void AdMediationStandIn::SetHasUserConsent(bool hasUserConsent) {
    _hasUserConsent = hasUserConsent;
    ++_consentSetCount;
    _log->Record("SetHasUserConsent", {{"has_user_consent", hasUserConsent}});
}

void AdMediationStandIn::SetUserId(const std::string& userId) {
    _log->Record("SetUserId", {{"user_id_given", !userId.empty()}});
}

void AdMediationStandIn::SetVerboseLogging(bool enabled) {
    _log->Record("SetVerboseLogging", {{"enabled", enabled}});
}

void AdMediationStandIn::SetCreativeDebuggerEnabled(bool enabled) {
    _log->Record("SetCreativeDebuggerEnabled", {{"enabled", enabled}});
}

void AdMediationStandIn::ShowMediationDebugger() { _log->Record("ShowMediationDebugger", nullptr); }

void AdMediationStandIn::SetAnswer(Answer answer) {
    _answer = answer;
    _log->Record("SetAnswer", {{"answer", ToString(answer)}});
}

// One listener per kind: a new one replaces the old. Only a weak pointer is kept, so the caller
// must keep the listener alive, and events for one that has gone are dropped.
void AdMediationStandIn::SetAdListener(AdMediationAdKind kind, std::weak_ptr<IAdMediationAdListener> listener) {
    _listeners[Index(kind)] = std::move(listener);
}

std::shared_ptr<IAdMediationAdListener> AdMediationStandIn::Listener(AdMediationAdKind kind) const {
    return _listeners[Index(kind)].lock();
}

AdMediationAdInfo AdMediationStandIn::MakeInfo(AdMediationAdKind kind, const std::string& adUnitId) const {
    const bool rewarded = kind == AdMediationAdKind::Rewarded;
    AdMediationAdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.AdFormat = rewarded ? "REWARDED" : "INTER";
    info.NetworkName = NetworkName;
    info.Revenue = rewarded ? 0.012 : 0.004;
    // `Engine::` is needed because the class's own ToString(Answer) hides the one for the advert
    // kind. A rewarded advert gives "Waterfall 'rewarded': StandInNetwork filled in 1000 ms".
    info.WaterfallInfo = std::string("Waterfall '") + Engine::ToString(kind) + "': " + NetworkName + " filled in " +
                         std::to_string(static_cast<int>(LoadSeconds * 1000)) + " ms";
    return info;
}

void AdMediationStandIn::LoadAd(AdMediationAdKind kind, const std::string& adUnitId) {
    Slot& slot = _slots[{kind, adUnitId}];
    // One load at a time and one advert in stock for each kind and unit; a repeated request is
    // recorded but brings no notification of its own.
    if (slot.Loading || slot.Ready) {
        _log->Record("LoadAd", {{"kind", Engine::ToString(kind)}, {"ignored", slot.Ready ? "ready" : "loading"}});
        return;
    }
    _log->Record("LoadAd", {{"kind", Engine::ToString(kind)}});
    slot.Loading = true;
    LoadAsync(weak_from_this(), kind, adUnitId, _lifetime.Token(), _loop.get()).Forget();
}

Task<> AdMediationStandIn::LoadAsync(std::weak_ptr<AdMediationStandIn> weak, AdMediationAdKind kind,
                                     std::string adUnitId, CancellationToken token, PlayerLoop* loop) {
    co_await Delay(LoadSeconds, DelayType::UnscaledDeltaTime, token, loop);
    auto self = weak.lock();
    if (!self)
        co_return;
    Slot& slot = self->_slots[{kind, adUnitId}];
    // Cleared before the listener is told, so it can ask for a new load from inside
    // OnAdLoadFailed.
    slot.Loading = false;
    AdMediationErrorInfo error;
    // State and answer are read when the load ends, not when it was asked for, so a load started
    // during initialisation can still succeed.
    if (self->_state != InitState::Succeeded) {
        error = {AdMediationErrorInfo::NotInitialized, "The SDK is not initialized", ""};
    } else if (self->_failLoads > 0 || self->_answer == Answer::NoFill) {
        // A forced failure is used up even when the answer is NoFill, but not by a load that
        // failed for want of initialisation.
        if (self->_failLoads > 0)
            --self->_failLoads;
        error = {AdMediationErrorInfo::NoFill, "No fill", std::string("Waterfall '") + Engine::ToString(kind) + "'"};
    }
    auto listener = self->Listener(kind);
    // Code 0 means that no error was set above.
    if (error.Code != 0) {
        self->_log->Record("AdLoadFailed",
                           {{"kind", Engine::ToString(kind)}, {"code", error.Code}, {"message", error.Message}});
        if (listener)
            listener->OnAdLoadFailed(adUnitId, error);
        co_return;
    }
    slot.Ready = true;
    self->_log->Record("AdLoaded", {{"kind", Engine::ToString(kind)}});
    if (listener)
        listener->OnAdLoaded(adUnitId, self->MakeInfo(kind, adUnitId));
}

bool AdMediationStandIn::IsAdReady(AdMediationAdKind kind, const std::string& adUnitId) const {
    // Uses find, so asking about an unknown unit gives false and adds no slot.
    auto slot = _slots.find(std::pair<AdMediationAdKind, std::string_view>(kind, adUnitId));
    return slot != _slots.end() && slot->second.Ready;
}

void AdMediationStandIn::ShowAd(AdMediationAdKind kind, const std::string& adUnitId, const std::string& placement) {
    auto slot = _slots.find({kind, adUnitId});
    const bool ready = slot != _slots.end() && slot->second.Ready;
    _log->Record("ShowAd", {{"kind", Engine::ToString(kind)}, {"placement", placement}, {"ready", ready},
                            {"answer", ToString(_answer)}});
    // The advert is spent at the call, not when it is displayed: a second show in the same frame
    // finds none ready, and the next load can start while this one plays.
    if (ready)
        slot->second.Ready = false;
    // The answer is passed by value, so a later SetAnswer does not change a show already under
    // way.
    ShowAsync(weak_from_this(), kind, adUnitId, placement, _answer, ready, _lifetime.Token(), _loop.get()).Forget();
}

Task<> AdMediationStandIn::ShowAsync(std::weak_ptr<AdMediationStandIn> weak, AdMediationAdKind kind,
                                     std::string adUnitId, std::string placement, Answer answer, bool ready,
                                     CancellationToken token, PlayerLoop* loop) {
    co_await DelayFrame(1, token, loop);
    double seconds = 0;
    std::shared_ptr<IAdMediationStandInScreen> screen;
    AdMediationAdInfo info;
    {
        auto self = weak.lock();
        if (!self)
            co_return;
        info = self->MakeInfo(kind, adUnitId);
        // A missing advert takes precedence over the scripted failure, so the code is then
        // AdNotReady. Neither case reaches `_showing`, so there is no close to balance.
        if (!ready || answer == Answer::DisplayFail) {
            const AdMediationErrorInfo error =
                ready ? AdMediationErrorInfo{AdMediationErrorInfo::DisplayFailed, "The advert could not be displayed", ""}
                      : AdMediationErrorInfo{AdMediationErrorInfo::AdNotReady, "No advert is loaded", ""};
            self->_log->Record("AdDisplayFailed",
                               {{"kind", Engine::ToString(kind)}, {"code", error.Code}, {"message", error.Message}});
            if (auto listener = self->Listener(kind))
                listener->OnAdDisplayFailed(adUnitId, error, info);
            co_return;
        }
        ++self->_showing;
        self->_log->Record("AdDisplayed", {{"kind", Engine::ToString(kind)}});
        if (auto listener = self->Listener(kind))
            listener->OnAdDisplayed(adUnitId, info);
        seconds = self->_seconds;
        screen = self->_screen;
    }
    if (screen) {
        // 0: still up; 1: closed before the countdown ended; 2: after it.
        auto closed = std::make_shared<int>(0);
        const bool playerCloses = screen->PlayerCloses();
        screen->Show(kind, placement, seconds, [closed](bool countdownEnded) { *closed = countdownEnded ? 2 : 1; });
        auto gone = [closed] { return *closed != 0; };
        co_await WaitUntil(gone, token, PlayerLoopTiming::Update, loop);
        // A player's close overrides the script: with CloseThenReward set, closing before the
        // countdown ends still pays nothing, and closing after it pays before the close.
        if (playerCloses)
            answer = *closed == 2 ? Answer::Reward : Answer::Close;
        screen.reset();
    } else {
        co_await Delay(seconds, DelayType::UnscaledDeltaTime, token, loop);
    }
    if (answer != Answer::Close && answer != Answer::CloseThenReward)
        if (!co_await PayAsync(weak, kind, adUnitId, info, token, loop))
            co_return;
    {
        auto self = weak.lock();
        if (!self)
            co_return;
        // Lowered before OnAdHidden, so the listener no longer finds this advert in ShowingCount.
        --self->_showing;
        self->_log->Record("AdHidden", {{"kind", Engine::ToString(kind)}});
        if (auto listener = self->Listener(kind))
            listener->OnAdHidden(adUnitId, info);
    }
    if (answer == Answer::CloseThenReward) {
        // Puts the payout in a later frame than the close. Its result is not needed, as nothing
        // follows.
        co_await DelayFrame(1, token, loop);
        co_await PayAsync(weak, kind, adUnitId, info, token, loop);
    }
}

Task<bool> AdMediationStandIn::PayAsync(std::weak_ptr<AdMediationStandIn> weak, AdMediationAdKind kind,
                                        std::string adUnitId, AdMediationAdInfo info, CancellationToken token,
                                        PlayerLoop* loop) {
    std::shared_ptr<IAdMediationAdListener> listener;
    {
        auto self = weak.lock();
        if (!self)
            co_return false;
        listener = self->Listener(kind);
        // A reward is delivered on the main thread without another wait, so the close follows it
        // in the same frame.
        if (kind == AdMediationAdKind::Rewarded) {
            self->_log->Record("AdReceivedReward", {{"kind", Engine::ToString(kind)}});
            if (listener)
                listener->OnAdReceivedReward(adUnitId, info);
            co_return true;
        }
        self->_log->Record("AdRevenuePaid", {{"kind", Engine::ToString(kind)}, {"revenue", info.Revenue}});
    }
    // With no listener there is nothing to deliver, so the trip to the thread pool and the extra
    // frame are skipped.
    if (!listener)
        co_return true;
    // The phone SDK pays interstitial revenue on its own thread; what the listener posts from there
    // runs before the close, which follows a frame after the return.
    co_await SwitchToThreadPool();
    // Runs off the main thread, so the listener must not touch main-thread state here. The local
    // shared pointer keeps it alive during the call.
    listener->OnAdRevenuePaid(adUnitId, info);
    co_await SwitchToMainThread(token, loop);
    // Let go after the return to the main thread, so if this was the last reference the listener
    // is destroyed there and not on a pool thread.
    listener.reset();
    co_await DelayFrame(1, token, loop);
    co_return true;
}

} // namespace Engine
