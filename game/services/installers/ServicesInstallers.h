#pragma once

#include "engine/di/IInstaller.h"

namespace Tarnvale::Services {

// The run-wide installers of the outside services. Each is registered by its class name
// (ServicesRegistration.h) so the run-wide scene can name it.

/// The SDK stand-ins of this machine under their engine interfaces, their call logs under
/// `<persistent data>/sdk/`, and the network reachability. When `RewardCodesHostAddress` is a
/// loopback address it also starts the local reward-code backend (Engine::CloudFunctionsStandIn)
/// on the reward-code host's port; a port in use is logged as a warning and the run goes on. The consent question is the window
/// dialog (Consent::ConsentDialogPrompt) when Engine::Application::HasWindow(), else answered
/// from the "ConsentStandInAnswer" setting. Needs Engine::Application and Engine::PlayerLoop
/// bound above, and Engine::ContentDatabase and Engine::SceneManager in a run with a window;
/// reads Engine::BuildSettings when bound.
class SdkInstaller final : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

/// The reward-code road: the cloud platform bridge (Cloud::FirebaseService), the token service
/// (RewardCodes::FirebaseRewardCodeAuthTokenService) and the client (RewardCodes::RewardCodeService)
/// with the project, region, domain and time-out settings, over an HttpClient that serves the
/// backend's host on `RewardCodesHostAddress` and trusts the `RewardCodesCaFile` authority. Needs
/// the SDK installer and the prefs service bound above.
class FirebaseInstaller final : public Engine::IInstaller {
public:
    static constexpr const char* HostAddressSetting = "RewardCodesHostAddress";
    static constexpr const char* CaFileSetting = "RewardCodesCaFile";
    static constexpr const char* ConnectTimeoutSetting = "RewardCodesConnectTimeoutSeconds";
    static constexpr const char* ReadTimeoutSetting = "RewardCodesReadTimeoutSeconds";
    void InstallBindings(Engine::DiContainer& container) override;
};

/// The analytics chain (IAnalyticsService = payload decorator over the mobile-analytics sink), the
/// payload providers' storage with the main provider, the activator, the watch counters, the
/// app-state trackers, AnalyticsStartup and the game-analytics service. Needs the prefs service,
/// the app-global services and the app-state providers of game/core bound above.
class AnalyticsInstaller final : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

/// The advert stubs: interstitials with the fixed result InterstitialsDisabled, rewarded videos
/// with Success.
class AdsStubsInstaller final : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

/// IOskeleService, with the consent time-out from the "ConsentFlowTimeoutSeconds" setting.
class OskelInstaller final : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

/// IAppsflyerService with its keys from the settings, and the device region.
class AppsflyerInstaller final : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

/// IFacebookService with its revenue buffer in the shared storage, under the id of the build
/// setting `FacebookIdSetting` (a GUID; saves refer to it, so it never changes). Needs
/// Persistence::SharedPersistenceService bound above; resolving the service throws
/// InvalidOperationException naming the setting when it is missing or no GUID.
class FacebookInstaller final : public Engine::IInstaller {
public:
    static constexpr const char* FacebookIdSetting = "FacebookPersistenceId";
    void InstallBindings(Engine::DiContainer& container) override;
};


} // namespace Tarnvale::Services
