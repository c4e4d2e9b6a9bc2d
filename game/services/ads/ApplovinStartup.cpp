/*
 * Brings up the ad-mediation SDK and, once it reports success, both advert wrappers. Start
 * launches the SDK, updates the saved session counters, awaits the user id and then registers the
 * callback that leads to OnInitializationEnded.
 */
#include "game/services/ads/ApplovinStartup.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"

namespace Tarnvale::Services::Ads {

ApplovinStartup::ApplovinStartup(std::shared_ptr<IApplovinService> applovinService,
                                 std::shared_ptr<IInterstitialApplovinService> interstitialApplovinService,
                                 std::shared_ptr<Consent::IOskeleService> oskeleService,
                                 std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                                 std::shared_ptr<Engine::IAdMediationSdk> sdk,
                                 std::shared_ptr<Engine::Application> application, ApplovinStartupArgs args)
    : _applovinService(std::move(applovinService)), _interstitialApplovinService(std::move(interstitialApplovinService)),
      _oskeleService(std::move(oskeleService)), _sharedPersistenceService(std::move(sharedPersistenceService)),
      _sdk(std::move(sdk)), _application(std::move(application)), _args(std::move(args)) {
    if (!_applovinService || !_interstitialApplovinService || !_oskeleService || !_sharedPersistenceService || !_sdk ||
        !_application)
        throw Engine::ArgumentNullException("ApplovinStartup needs both wrappers, the consent bridge, the shared "
                                            "storage, the SDK and the application");
}

Engine::Task<> ApplovinStartup::Start() {
    _sdk->Initialize();
    // Runs before the first await, so the session is counted whatever becomes of the user id
    // lookup.
    CountSession();
    std::string userId;
    try {
        userId = (co_await _oskeleService->GetUserId()).second;
    } catch (const std::exception& e) {
        // The adverts do not wait on identity: they start with no user id.
        Engine::Log::Warning("[{}] No user id for the SDK: {}", _args.PlatformName, e.what());
    }
    std::weak_ptr<ApplovinStartup> weak = weak_from_this();
    // The callback holds only a weak reference, so it does not keep this object alive and does
    // nothing once it is gone. This needs the object to be owned by a shared_ptr.
    _sdk->OnInitializationEnded([weak](bool success) {
        if (auto self = weak.lock())
            self->OnInitializationEnded(success);
    });
    const bool debug = _application->IsDebugBuild();
    _sdk->SetVerboseLogging(debug);
    _sdk->SetCreativeDebuggerEnabled(debug);
    _sdk->SetUserId(userId);
}

// Adds one launch to the shared saved components, which are created if absent. Sessions rises each
// time, while the skip counters rise only in their own state: with FirstTimePromo set, Sessions 4
// and SkipPromoSessions 1 become 5 and 2; without it, only Sessions moves. SkipRateUsSessions
// needs FirstShown set and HasShowed still clear.
void ApplovinStartup::CountSession() {
    using namespace Persistence::PersistenceServiceExtension;
    auto interstitial =
        GetOrAddComponent<Persistence::InterstitialPersistentComponent>(*_sharedPersistenceService, _args.InterstitialId);
    ++interstitial->Sessions;
    if (interstitial->FirstTimePromo)
        ++interstitial->SkipPromoSessions;
    auto rateUs = GetOrAddComponent<Persistence::RateUsPersistentComponent>(*_sharedPersistenceService, _args.RateUsId);
    if (!rateUs->HasShowed && rateUs->FirstShown)
        ++rateUs->SkipRateUsSessions;
}

void ApplovinStartup::OnInitializationEnded(bool success) {
    // On failure neither wrapper is initialised, so no advert is loaded and the rewarded wrapper
    // keeps answering that it is not ready.
    if (!success) {
        Engine::Log::Error("[{}] Failed to initialize SDK", _args.PlatformName);
        return;
    }
    if (_application->IsDebugBuild())
        _sdk->ShowMediationDebugger();
    _applovinService->Init();
    _interstitialApplovinService->Init();
}

} // namespace Tarnvale::Services::Ads
