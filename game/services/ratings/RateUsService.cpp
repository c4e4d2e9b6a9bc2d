/*
 * Decides when the rate-us screen opens and keeps the player's answer in a saved component. Run
 * checks the saved state, waits until enough clock time has passed, and hands the service to the
 * screen opener. The answer comes back through RequestReview, WasShown or Later, which change the
 * same component and ask for it to be saved. State fetches that component on first use, and the
 * next Run fetches it afresh.
 */
#include "game/services/ratings/RateUsService.h"

#include <cctype>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/IStorePage.h"
#include "game/consumables/ConsumablesData.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"
#include "game/services/ads/InterstitialConfig.h"

namespace Tarnvale::Services::Ratings {

// Storage is not touched here; the component is looked up at the first State call.
RateUsService::RateUsService(std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                             RateUsArgs args, std::shared_ptr<IRateUsScreenOpener> opener,
                             std::shared_ptr<Ads::IInterstitialRateUs> interstitialRateUs,
                             std::shared_ptr<Engine::IStorePage> storePage, std::shared_ptr<Engine::IUtcClock> clock,
                             std::shared_ptr<Engine::PlayerLoop> loop, StorePageAddress address)
    : _sharedPersistenceService(std::move(sharedPersistenceService)), _persistenceId(std::move(args.RateUsId)),
      _opener(std::move(opener)), _interstitialRateUs(std::move(interstitialRateUs)), _storePage(std::move(storePage)),
      _clock(std::move(clock)), _loop(std::move(loop)), _address(std::move(address)) {
    if (!_sharedPersistenceService || !_opener || !_interstitialRateUs || !_storePage || !_clock)
        throw Engine::ArgumentNullException(
            "RateUsService needs the shared storage, a screen opener, the interstitial, the store page and a clock");
}

Persistence::RateUsPersistentComponent& RateUsService::State() {
    if (!_rateUsPersistent)
        _rateUsPersistent = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::RateUsPersistentComponent>(
            *_sharedPersistenceService, _persistenceId);
    return *_rateUsPersistent;
}

// The condition groups as (sessions > 1 || FirstShown): in session 1 with nothing shown yet the
// first-time delay applies, in session 2 the second-time one. Run asks again on each pass, so a
// change during the wait takes effect.
double RateUsService::RequiredSeconds() {
    const auto& config = _interstitialRateUs->RateUsConfig();
    return _interstitialRateUs->Sessions() > 1 || State().FirstShown ? config.SecondTimeRateUs : config.FirstTimeRateUs;
}

// Accepts 1 to 255 letters, digits, dots and underscores, so the identifier cannot bring a slash,
// space or '&' into the store address. "com.example.game" passes, "com.example-game" does not. The
// cast is needed because isalnum is undefined for negative char values.
bool RateUsService::IsValidApplicationIdentifier(const std::string& identifier) {
    if (identifier.empty() || identifier.size() > 255)
        return false;
    for (const char c : identifier)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_')
            return false;
    return true;
}

// Only reports: the rewards stay as configured, and a name listed twice is counted twice.
int RateUsService::ReportUnknownRewards(const Ads::InterstitialConfig& config, const Consumables::ConsumablesData& catalogue) {
    int unknown = 0;
    for (std::size_t i = 0; i < config.RateUsRewards.size(); ++i) {
        const std::string& name = config.RateUsRewards[i].Name;
        if (catalogue.Contains(name))
            continue;
        Engine::Log::Error("[RateUs] InterstitialConfig: RateUsRewards[{}] names '{}', which the level's catalogue lacks", i, name);
        ++unknown;
    }
    return unknown;
}

Engine::Task<> RateUsService::Run(Engine::CancellationToken ct) {
    if (_catalogue)
        ReportUnknownRewards(_interstitialRateUs->RateUsConfig(), *_catalogue);
    // Drops the component cached by an earlier Run, so the checks below read what the storage
    // holds now.
    _rateUsPersistent.reset();
    auto& state = State();
    if (state.HasShowed)
        co_return;
    // Applies only once the screen has been shown. With ShowRateUsOnSession at 3, counts 0, 1 and
    // 2 end the run and 3 lets it go on.
    if (state.FirstShown && state.SkipRateUsSessions < _interstitialRateUs->RateUsConfig().ShowRateUsOnSession)
        co_return;
    // Marks the start of this wait. Elapsed time comes from the clock, not from adding up delays,
    // so the delay below only sets how often it is checked.
    _lastShowedTime = _clock->UtcNow();
    while (!ct.IsCancellationRequested()) {
        const double waited = std::chrono::duration<double>(_clock->UtcNow() - _lastShowedTime).count();
        if (waited >= RequiredSeconds()) {
            // Recorded before the screen opens, so the showing counts even if the player never
            // answers.
            State().FirstShown = true;
            State().RequestSave();
            _opener->ShowRateUs(*this);
            co_return;
        }
        co_await Engine::Delay(kUpdateIntervalSeconds, Engine::DelayType::DeltaTime, ct, _loop.get());
    }
}

// The web page is tried only if the deep link does not open. An identifier that fails the check
// opens neither, yet the prompt still ends as shown.
void RateUsService::RequestReview(Engine::CancellationToken) {
    Engine::Log::Info("#rateUs Requesting review");
    // The addresses are the settings' prefixes and the build's identifier only: nothing from
    // outside the build reaches them, and the page refuses anything but what it may open.
    if (IsValidApplicationIdentifier(_address.ApplicationIdentifier) && !_storePage->Open(DeepLinkAddress()))
        _storePage->Open(WebAddress());
    WasShown();
}

// Run tests HasShowed ahead of the session count, so this ends every later Run early.
void RateUsService::WasShown() {
    auto& state = State();
    state.HasShowed = true;
    state.SkipRateUsSessions = 0;
    // The shared storage writes only the types asked to save: unasked, a quit would lose the answer.
    state.RequestSave();
}

// Restarts the count that Run compares with ShowRateUsOnSession. HasShowed stays as it is, so the
// prompt can return.
void RateUsService::Later() {
    State().SkipRateUsSessions = 0;
    State().RequestSave();
}

const Ads::InterstitialConfig& RateUsService::RateUsConfig() const { return _interstitialRateUs->RateUsConfig(); }

// Skips the checks in Run and leaves FirstShown alone, but the screen gets the real service, so an
// answer given there changes the saved state.
void RateUsService::TestShow() { _opener->ShowRateUs(*this); }

} // namespace Tarnvale::Services::Ratings
