/*
 * Runs the consent question against a time-out, and supplies a user id that is requested once and
 * then read from the preferences. A consent flow is a race: the SDK's callback, the timer and the
 * clean-up after the wait all try to complete one shared completion source, and the first to do so
 * settles it. The callback holds shared pointers and not the service itself, so an answer can
 * arrive after the wait has ended and still reach the ad-mediation flag.
 */
#include "game/services/consent/OskelService.h"

#include <cmath>
#include <cstdlib>

#include "engine/async/Awaiters.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/sdk/Tasks.h"

namespace Tarnvale::Services::Consent {

namespace {
// Tells the waiting code who completed the shared source; TimedOut also closes the source once the
// wait is over, when its value is no longer read.
enum class FlowEnd { Answered, TimedOut };

// The caller forgets this task, so the pointers are taken by value: the coroutine frame itself has
// to keep the source, the flow and the loop alive through the delay.
Engine::Task<> TimeOutAsync(std::shared_ptr<Engine::TaskCompletionSource<FlowEnd>> end,
                            std::shared_ptr<Engine::CancellationTokenSource> flow, double seconds,
                            Engine::CancellationToken token, std::shared_ptr<Engine::PlayerLoop> loop) {
    co_await Engine::Delay(seconds, Engine::DelayType::Realtime, token, loop.get());
    // Set before the flow is cancelled: if cancelling makes the SDK call back at once, its
    // Answered comes too late to replace the time-out.
    end->TrySetResult(FlowEnd::TimedOut);
    // The question leaves the screen: start-up goes on, and nobody answered it.
    flow->Cancel();
}
} // namespace

OskelService::OskelService(std::shared_ptr<Engine::IConsentManagerSdk> consentManager,
                           std::shared_ptr<Engine::IIdentitySdk> identity,
                           std::shared_ptr<Engine::IAdMediationSdk> adMediationPrivacy,
                           std::shared_ptr<Engine::PlayerPrefs> prefs, std::shared_ptr<Engine::PlayerLoop> loop,
                           double consentTimeoutSeconds)
    : _consentManager(std::move(consentManager)), _identity(std::move(identity)),
      _adMediationPrivacy(std::move(adMediationPrivacy)), _prefs(std::move(prefs)), _loop(std::move(loop)),
      _consentTimeoutSeconds(consentTimeoutSeconds) {
    // Tests the members, because the parameters have already been moved from and are empty here.
    if (!_consentManager || !_identity || !_adMediationPrivacy || !_prefs || !_loop)
        throw Engine::ArgumentNullException("OskelService needs the consent manager, identity, ad privacy, prefs and loop");
}

double OskelService::ParseTimeout(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The text must be used up to its end: "30" passes, while "30s" stops at the "s". Empty text
    // needs its own test, since there the end pointer also stands on the terminator. strtod also
    // accepts "inf" and "nan", which isfinite turns away.
    if (!text.empty() && end && *end == '\0' && std::isfinite(value) && value > 0)
        return value;
    Engine::Log::Error("[Oskel] Setting {} is \"{}\"; expected a positive number of seconds. Using {}",
                       ConsentTimeoutSetting, text, DefaultConsentTimeoutSeconds);
    return DefaultConsentTimeoutSeconds;
}

Engine::Task<> OskelService::UserConsentManagerStartFlow(Engine::CancellationToken ct) {
    // Shared by the callback, the timer and this coroutine, because the callback may outlive the
    // other two.
    auto end = std::make_shared<Engine::TaskCompletionSource<FlowEnd>>();
    auto privacy = _adMediationPrivacy;
    auto flow = std::make_shared<Engine::CancellationTokenSource>();
    _consentManager->StartFlow(
        [end, privacy](bool consentGiven) {
            // The user's own answer, also one that comes after our caller stopped waiting.
            privacy->SetHasUserConsent(consentGiven);
            end->TrySetResult(FlowEnd::Answered);
        },
        flow->Token());
    Engine::CancellationTokenSource timer;
    TimeOutAsync(end, flow, _consentTimeoutSeconds, timer.Token(), _loop).Forget();
    std::exception_ptr failure;
    FlowEnd how = FlowEnd::Answered;
    try {
        how = co_await Engine::Tasks::WithCancellation(end->Task(), ct);
    } catch (...) {
        // Kept for later, so that the timer is stopped and the source completed before the caller
        // sees the cancellation or the failure.
        failure = std::current_exception();
    }
    // Stopped on every way out of the wait. A timer left running would close the question of a
    // flow whose caller has merely stopped waiting.
    timer.Cancel();
    timer.Dispose();
    // Ends our own watchers of an unanswered flow; a later answer still reaches the consent flag.
    end->TrySetResult(FlowEnd::TimedOut);
    if (failure)
        std::rethrow_exception(failure);
    if (how == FlowEnd::TimedOut) {
        Engine::Log::Warning("[Oskel] The consent flow did not finish within {} s; going on without consent",
                             _consentTimeoutSeconds);
        // Reached only by a time-out: a cancelled or failed wait was rethrown above, and an answer
        // has set the flag in the callback.
        _adMediationPrivacy->SetHasUserConsent(false);
    }
}

Engine::Task<std::pair<bool, std::string>> OskelService::GetUserId() {
    std::string cached = _prefs->GetString(USER_ID_KEY, "");
    // An empty stored id counts as none and leads to a new request.
    if (!cached.empty())
        co_return std::pair<bool, std::string>(true, std::move(cached));
    std::string id;
    bool success = false;
    try {
        auto result = co_await _identity->RequestUserIdAsync();
        success = result.IsSuccess();
        if (success)
            id = result.Result();
        else
            Engine::Log::Warning("[Oskel] The user id request failed: {}", result.Message());
    } catch (const std::exception& e) {
        Engine::Log::Error("[Oskel] The user id request threw: {}", e.what());
        success = false;
    } catch (...) {
        Engine::Log::Error("[Oskel] The user id request threw");
        success = false;
    }
    // Returns before anything is written, so a failed request leaves no id behind and the next
    // call asks again.
    if (!success)
        co_return std::pair<bool, std::string>(false, "");
    _prefs->SetString(USER_ID_KEY, id);
    // A failed save does not fail the call: the id is already in hand and is still returned as a
    // success.
    try {
        _prefs->Save();
    } catch (const std::exception& e) {
        Engine::Log::Error("[Oskel] Can not save the preferences: {}", e.what());
    }
    co_return std::pair<bool, std::string>(true, std::move(id));
}

bool OskelService::IsShouldShowPrivacyPolicySettings() { return _consentManager->IsPrivacySettingsButtonNeeded(); }

void OskelService::ShowCmpFromSettings() { _consentManager->ShowPrivacySettings(); }

void OskelService::ShowGDPRFromSettings() { _consentManager->ShowConsentFromSettingsAsync().Forget(); }

} // namespace Tarnvale::Services::Consent
