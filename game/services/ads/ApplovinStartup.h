#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/platform/Application.h"
#include "engine/sdk/IAdMediationSdk.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/ads/IApplovinService.h"
#include "game/services/ads/IApplovinStartup.h"
#include "game/services/consent/IOskeleService.h"

namespace Tarnvale::Services::Ads {

/// What the start-up is told by its installer.
struct ApplovinStartupArgs {
    /// The shared saved objects of the timed interstitial and the rate-us prompt.
    Persistence::PersistenceId InterstitialId;
    Persistence::PersistenceId RateUsId;
    /// The ad-mediation platform's name, the prefix of its start-up error.
    std::string PlatformName;
};

/// Starts the ad-mediation SDK, counts the session for the interstitial and rate-us, gives the SDK
/// the user id and the debug switches, and initialises both wrappers once the SDK started well.
/// The user's consent stays as the consent flow set it.
class ApplovinStartup final : public IApplovinStartup, public std::enable_shared_from_this<ApplovinStartup> {
public:
    using Inject = Engine::Inject<IApplovinService, IInterstitialApplovinService, Consent::IOskeleService,
                                  Persistence::SharedPersistenceService, Engine::IAdMediationSdk, Engine::Application>;
    using Interfaces = Engine::Interfaces<IApplovinStartup>;

    ApplovinStartup(std::shared_ptr<IApplovinService> applovinService,
                    std::shared_ptr<IInterstitialApplovinService> interstitialApplovinService,
                    std::shared_ptr<Consent::IOskeleService> oskeleService,
                    std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                    std::shared_ptr<Engine::IAdMediationSdk> sdk, std::shared_ptr<Engine::Application> application,
                    ApplovinStartupArgs args);

    Engine::Task<> Start() override;

private:
    void CountSession();
    void OnInitializationEnded(bool success);

    std::shared_ptr<IApplovinService> _applovinService;
    std::shared_ptr<IInterstitialApplovinService> _interstitialApplovinService;
    std::shared_ptr<Consent::IOskeleService> _oskeleService;
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<Engine::IAdMediationSdk> _sdk;
    std::shared_ptr<Engine::Application> _application;
    ApplovinStartupArgs _args;
};

} // namespace Tarnvale::Services::Ads
