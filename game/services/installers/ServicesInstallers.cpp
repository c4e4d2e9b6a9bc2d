/*
 * Binds the outside services and the local SDK implementations they run on. The factories given to
 * FromMethod read the build settings and resolve their dependencies when the container calls them,
 * so a bad setting shows when a service is made and not while the installers run. The helpers at
 * the top turn settings into values. The local reward-code backend, the reward-code client and the
 * default connection probe share them, and so agree on host, port and CA file.
 */
#include "game/services/installers/ServicesInstallers.h"

#include "engine/async/PlayerLoop.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/IUtcClock.h"
#include "engine/sdk/AdMediationStandIn.h"
#include "engine/sdk/StorePurchaseStandIn.h"
#include "engine/sdk/AttributionStandIn.h"
#include "engine/sdk/CloudFunctionsStandIn.h"
#include "engine/sdk/CloudPlatformStandIn.h"
#include "engine/sdk/ConsentManagerStandIn.h"
#include "engine/sdk/GameAnalyticsStandIn.h"
#include "engine/sdk/IdentityStandIn.h"
#include "engine/sdk/LocalNotificationsStandIn.h"
#include "engine/sdk/MobileAnalyticsStandIn.h"
#include "engine/sdk/SdkCallLogs.h"
#include "engine/sdk/SettingConsentPrompt.h"
#include "engine/sdk/SocialStandIn.h"
#include "engine/sdk/StorePageStandIn.h"
#include "game/core/ids/Guid.h"
#include "game/core/services/prefs/PrefsKeys.h"
#include "game/services/ads/AdvertOverlayScreen.h"
#include "engine/sdk/INetworkReachability.h"
#include "game/services/analytics/AppMetricaActivator.h"
#include "game/services/analytics/ConnectionHelper.h"
#include "game/services/analytics/AppMetricaAnalyticsService.h"
#include "game/services/analytics/CommonPayloadAnalyticsServiceDecorator.h"
#include "game/services/analytics/MainCommonPayloadProvider.h"
#include "game/services/analytics/ads/StubInterstitialService.h"
#include "game/services/analytics/ads/StubRewardedVideoService.h"
#include "game/services/analytics/app/AnalyticsStartup.h"
#include "game/services/analytics/app/GameAnalyticsService.h"
#include "game/services/attribution/AppsflyerService.h"
#include "game/services/cloud/FirebaseService.h"
#include "game/services/consent/ConsentDialogPrompt.h"
#include "game/services/consent/OskelService.h"
#include "game/services/rewardcodes/FirebaseRewardCodeAuthTokenService.h"
#include "game/services/rewardcodes/RewardCodeService.h"
#include "game/services/social/FacebookService.h"

namespace Tarnvale::Services {

using namespace Analytics;
using Engine::DiContainer;

namespace {
/// The build settings bound above, or none (environment overrides still apply).
Engine::BuildSettings Settings(DiContainer& c) {
    // TryResolve keeps the settings optional: without a binding the caller gets a
    // default-constructed object instead of an exception.
    if (auto settings = c.TryResolve<Engine::BuildSettings>())
        return *settings;
    return Engine::BuildSettings();
}

// The fallback applies only when the lookup yields nothing; text that is present is passed on
// unchecked, so each caller validates its own value.
std::string Setting(DiContainer& c, const char* name, const std::string& fallback = "") {
    return Settings(c).TryGet(name).value_or(fallback);
}

/// The shipped values of the reward-code settings (content/settings/BuildSettings.json has the same).
constexpr const char* kDefaultProjectId = "tarnvale-local";
constexpr const char* kDefaultRegion = "local";
constexpr const char* kDefaultFunctionsDomain = ".functions.tarnvale.test:18443";
// Relative, so RewardCodesCaFile places it under the persistent data folder.
constexpr const char* kDefaultCaFile = "sdk/cloud_functions_ca.pem";

// Carries only the domain and the default region. The project and the chosen region are handed
// over separately, to BaseUrl or to RewardCodeService.
RewardCodes::RewardCodeEndpoint Endpoint(DiContainer& c) {
    using RewardCodes::RewardCodeEndpoint;
    return {Setting(c, RewardCodeEndpoint::FunctionsDomainSetting, kDefaultFunctionsDomain),
            Setting(c, RewardCodeEndpoint::DefaultRegionSetting, kDefaultRegion)};
}

// The one source of the reward-code address: the backend takes its host and port from it, the
// client its host override, and the default probe its "/ping" address. The region has no fallback
// here; when it is not set, BaseUrl gets empty text, and the endpoint holds the default region.
std::string RewardCodesBaseUrl(DiContainer& c) {
    using RewardCodes::RewardCodeEndpoint;
    return Endpoint(c).BaseUrl(Setting(c, RewardCodeEndpoint::ProjectIdSetting, kDefaultProjectId),
                               Setting(c, RewardCodeEndpoint::RegionSetting));
}

/// The CA file setting, under the data folder when relative.
std::filesystem::path RewardCodesCaFile(DiContainer& c) {
    std::filesystem::path file = Setting(c, FirebaseInstaller::CaFileSetting, kDefaultCaFile);
    // An empty path is returned as it is, because joining it to the data folder would name the
    // folder itself instead of no file.
    if (file.empty() || file.is_absolute())
        return file;
    return c.Resolve<Engine::Application>()->PersistentDataPath() / file;
}

// Stricter than the consent time-out: an absent setting gives the fallback, but a present one that
// is malformed or out of range throws, which stops the service from being made.
double Seconds(DiContainer& c, const char* name, double fallback) {
    const auto text = Settings(c).TryGet(name);
    if (!text)
        return fallback;
    try {
        std::size_t used = 0;
        const double value = std::stod(*text, &used);
        // The whole text must be a number: for "10s" stod reads 2 of the 3 characters, so the
        // value is refused. "600" is the largest accepted value and "0" is refused; "nan" fails
        // both comparisons.
        if (used == text->size() && value > 0 && value <= 600)
            return value;
    } catch (const std::exception&) {
    }
    // Reached from a failed range check and also when stod throws on text that is no number or
    // overflows, so each case gives the same message with the setting's name.
    throw Engine::InvalidOperationException(std::string("The build setting ") + name +
                                            " must be a number of seconds above 0 and at most 600.");
}

// Decides by the text alone and resolves no names. The result tells SdkInstaller whether to start
// the local backend.
bool IsLoopback(const std::string& address) {
    return address == "::1" || address == "localhost" || address.rfind("127.", 0) == 0;
}

/// A client of the reward-code backend's host: its address on this machine and its authority.
Engine::HttpClientOptions RewardCodesClientOptions(DiContainer& c) {
    Engine::HttpClientOptions options;
    options.CaFile = RewardCodesCaFile(c).string();
    // The override is keyed by the host of the base address, so requests keep that host name while
    // the connection goes to the configured machine, by default 127.0.0.1. If the address can not
    // be parsed, no override is added.
    if (const auto address = Engine::HttpClient::ParseUrl(RewardCodesBaseUrl(c)))
        options.HostAddresses[address->Host] = Setting(c, FirebaseInstaller::HostAddressSetting, "127.0.0.1");
    return options;
}

// For the SDK classes whose constructor takes nothing but a call log; those that also need the
// loop, a clock or a state file are built in their own factories.
template <typename T>
std::shared_ptr<T> StandIn(DiContainer& c, const char* logName) {
    return std::make_shared<T>(c.Resolve<Engine::SdkCallLogs>()->Open(logName));
}
} // namespace

// Most SDKs are bound under the engine interface and the concrete class together, so the services
// can depend on the interface while other code can still ask for the class. Nothing is built in
// this method itself; the factories run when their type is resolved, except for the backend at the
// end, which is marked NonLazy.
void SdkInstaller::InstallBindings(DiContainer& container) {
    using namespace Engine;
    // The factories below open their call logs here by name, and several also keep their state
    // file in its folder.
    container.Bind<SdkCallLogs>().FromMethod(
        [](DiContainer& c) { return std::make_shared<SdkCallLogs>(c.Resolve<Application>()); });
    container.Bind<IMobileAnalyticsSdk, MobileAnalyticsStandIn>().FromMethod(
        [](DiContainer& c) { return StandIn<MobileAnalyticsStandIn>(c, MobileAnalyticsStandIn::LogName); });
    container.Bind<IGameAnalyticsSdk, GameAnalyticsStandIn>().FromMethod(
        [](DiContainer& c) { return StandIn<GameAnalyticsStandIn>(c, GameAnalyticsStandIn::LogName); });
    container.Bind<IAttributionSdk, AttributionStandIn>().FromMethod(
        [](DiContainer& c) { return StandIn<AttributionStandIn>(c, AttributionStandIn::LogName); });
    container.Bind<IAdMediationSdk, AdMediationStandIn>().FromMethod([](DiContainer& c) {
        // Without settings, an advert ends with the "reward" answer and is given 5 seconds.
        auto standIn = std::make_shared<AdMediationStandIn>(
            c.Resolve<SdkCallLogs>()->Open(AdMediationStandIn::LogName), c.Resolve<PlayerLoop>(),
            AdMediationStandIn::ParseAnswer(Setting(c, AdMediationStandIn::AnswerSetting, "reward")),
            AdMediationStandIn::ParseSeconds(Setting(c, AdMediationStandIn::SecondsSetting, "5")));
        // A run that draws shows its adverts; only a player in front of a window closes them.
        auto application = c.Resolve<Application>();
        // The content database and the scene manager are resolved only inside this branch, so a
        // run that draws nothing does not need them bound.
        if (application->DrawsFrames())
            standIn->SetScreen(std::make_shared<Ads::AdvertOverlayScreen>(c.Resolve<ContentDatabase>(), c.Resolve<SceneManager>(),
                                                                          c.Resolve<PlayerLoop>(), application->HasWindow()));
        return standIn;
    });
    container.Bind<IStorePurchaseSdk, StorePurchaseStandIn>().FromMethod([](DiContainer& c) {
        // Without settings, a purchase ends with "success" and is given 0.5 seconds. Both settings
        // are text and go through the class's own parsers.
        return std::make_shared<StorePurchaseStandIn>(
            c.Resolve<SdkCallLogs>()->Open(StorePurchaseStandIn::LogName), c.Resolve<PlayerLoop>(),
            StorePurchaseStandIn::ParseAnswer(Setting(c, StorePurchaseStandIn::AnswerSetting, "success")),
            StorePurchaseStandIn::ParseSeconds(Setting(c, StorePurchaseStandIn::SecondsSetting, "0.5")));
    });
    container.Bind<ISocialSdk, SocialStandIn>().FromMethod([](DiContainer& c) {
        return std::make_shared<SocialStandIn>(c.Resolve<SdkCallLogs>()->Open(SocialStandIn::LogName),
                                               c.Resolve<PlayerLoop>());
    });
    // A player in front of a window answers the dialog; a headless run answers from the
    // "ConsentStandInAnswer" setting, so it never waits on a question nobody sees.
    container.Bind<IConsentPrompt>().FromMethod([](DiContainer& c) -> std::shared_ptr<IConsentPrompt> {
        // The dialog's dependencies are resolved only when there is a window, so a headless run
        // can do without them. The choice is made once for each prompt that is built, not for each
        // question.
        if (c.Resolve<Application>()->HasWindow())
            return std::make_shared<Consent::ConsentDialogPrompt>(c.Resolve<ContentDatabase>(), c.Resolve<SceneManager>());
        auto answer = SettingConsentPrompt::ParseAnswer(Setting(c, SettingConsentPrompt::SettingName, "given"));
        return std::make_shared<SettingConsentPrompt>(answer, c.Resolve<PlayerLoop>());
    });
    container.Bind<IConsentManagerSdk, ConsentManagerStandIn>().FromMethod([](DiContainer& c) {
        auto logs = c.Resolve<SdkCallLogs>();
        // Takes the prompt through its interface, so the consent manager does not know whether a
        // player or a setting answers. Its state file lies beside the call logs.
        return std::make_shared<ConsentManagerStandIn>(logs->Open(ConsentManagerStandIn::LogName),
                                                       c.Resolve<IConsentPrompt>(), c.Resolve<PlayerLoop>(),
                                                       logs->Folder() / ConsentManagerStandIn::StateFileName);
    });
    container.Bind<IIdentitySdk, IdentityStandIn>().FromMethod([](DiContainer& c) {
        auto logs = c.Resolve<SdkCallLogs>();
        return std::make_shared<IdentityStandIn>(logs->Open(IdentityStandIn::LogName), c.Resolve<PlayerLoop>(),
                                                 logs->Folder() / IdentityStandIn::StateFileName);
    });
    container.Bind<ILocalNotificationsSdk, LocalNotificationsStandIn>().FromMethod([](DiContainer& c) {
        auto logs = c.Resolve<SdkCallLogs>();
        return std::make_shared<LocalNotificationsStandIn>(logs->Open(LocalNotificationsStandIn::LogName),
                                                           logs->Folder() / LocalNotificationsStandIn::StateFileName);
    });
    container.Bind<IStorePage>().FromMethod(
        [](DiContainer& c) { return StandIn<StorePageStandIn>(c, StorePageStandIn::LogName); });
    container.Bind<INetworkReachability>().FromMethod(
        [](DiContainer&) { return std::make_shared<NetworkReachabilityStandIn>(); });
    container.Bind<ICloudPlatformSdk, CloudPlatformStandIn>().FromMethod([](DiContainer& c) {
        auto logs = c.Resolve<SdkCallLogs>();
        // The secret has no fallback: when it is not set, an empty string is passed. The local
        // backend below reads the same setting.
        return std::make_shared<CloudPlatformStandIn>(logs->Open(CloudPlatformStandIn::LogName), c.Resolve<PlayerLoop>(),
                                                      c.Resolve<IUtcClock>(),
                                                      logs->Folder() / CloudPlatformStandIn::StateFileName,
                                                      Setting(c, CloudPlatformStandIn::SecretSetting));
    });
    // The local backend answers for the reward-code host when the client is sent to this machine.
    container.Bind<CloudFunctionsStandIn>()
        .FromMethod([](DiContainer& c) {
            auto logs = c.Resolve<SdkCallLogs>();
            const auto address = HttpClient::ParseUrl(RewardCodesBaseUrl(c));
            // When the base address can not be parsed, the host stays empty and the port 0. The
            // object is still built with these values, but the check below returns before Start.
            CloudFunctionsStandInOptions options;
            options.Host = address ? address->Host : "";
            options.Port = address ? address->Port : 0;
            options.CaFile = RewardCodesCaFile(c);
            options.SeedFile = c.Resolve<Application>()->ContentRoot() / "settings" / "RewardCodesStandIn.json";
            options.StateFile = logs->Folder() / CloudFunctionsStandIn::StateFileName;
            // Must come from the same setting as the secret of the cloud platform SDK above, so
            // that both sides work with one value.
            options.Secret = Setting(c, CloudPlatformStandIn::SecretSetting);
            auto backend = std::make_shared<CloudFunctionsStandIn>(std::move(options), c.Resolve<IUtcClock>(),
                                                                   logs->Open(CloudFunctionsStandIn::LogName));
            // A host address on another machine means that the reward codes are served there. The
            // binding must still yield an object, so the backend is returned without being
            // started.
            if (!IsLoopback(Setting(c, FirebaseInstaller::HostAddressSetting, "127.0.0.1")))
                return backend;
            // Tested after the loopback check, so the error is logged only in a run that would
            // have started the local backend.
            if (!address) {
                Log::Error("[CloudFunctions] the RewardCodes* settings make no https://host[:port] address; "
                           "the local reward-code backend does not run");
                return backend;
            }
            // A start that fails, for example on a port already in use, costs only the local
            // backend. This factory runs at start, so an exception let through here would end
            // start-up.
            try {
                backend->Start();
            } catch (const std::exception& error) {
                Log::Warning("[CloudFunctions] the local reward-code backend does not run: {}", error.what());
            }
            return backend;
        })
        .NonLazy();
}

// The bridge and the token service are left for the container to construct. The client needs a
// factory, because its project, region, time-outs and HTTP options come from settings.
void FirebaseInstaller::InstallBindings(DiContainer& container) {
    using namespace RewardCodes;
    container.BindInterfacesAndSelfTo<Cloud::FirebaseService>();
    // Made at start, so the player is signed in before the first code is typed.
    container.BindInterfacesAndSelfTo<FirebaseRewardCodeAuthTokenService>().NonLazy();
    container.Bind<IRewardCodeService, RewardCodeService>().FromMethod([](DiContainer& c) {
        Engine::HttpClientOptions options = RewardCodesClientOptions(c);
        // The time-outs are added to the shared options here and not in the helper, so the
        // connection probe, which uses the same helper, does not get them. Absent settings give 10
        // seconds to connect and 20 to read; a bad value throws when the reward-code service is
        // resolved.
        options.ConnectTimeoutSeconds = Seconds(c, ConnectTimeoutSetting, 10);
        options.ReadTimeoutSeconds = Seconds(c, ReadTimeoutSetting, 20);
        // Project, region and endpoint are read just as in RewardCodesBaseUrl, with the same
        // fallbacks. Changing one place alone would send the client to another address than the
        // one the local backend listens on.
        return std::make_shared<RewardCodeService>(Setting(c, RewardCodeEndpoint::ProjectIdSetting, kDefaultProjectId),
                                                   Setting(c, RewardCodeEndpoint::RegionSetting),
                                                   c.Resolve<IRewardCodeAuthTokenProvider>(),
                                                   std::make_shared<Engine::HttpClient>(std::move(options)), Endpoint(c));
    });
}

// Sets up the event chain, the trackers that feed it and the connection probe. Classes with plain
// dependencies are bound directly; a factory or WithArguments is used where a value comes from a
// setting or a preferences key.
void AnalyticsInstaller::InstallBindings(DiContainer& container) {
    container.Bind<IAnalyticsService>().FromMethod([](DiContainer& c) {
        // The sink is made inside the factory and is not bound by itself, so whoever resolves
        // IAnalyticsService gets the decorated service and can not send events past the common
        // payload by accident.
        std::shared_ptr<IAnalyticsService> sink =
            std::make_shared<AppMetricaAnalyticsService>(c.Resolve<Engine::IMobileAnalyticsSdk>());
        return c.Instantiate<CommonPayloadAnalyticsServiceDecorator>(sink);
    });
    container.Bind<CommonPayloadProvidersStorage>().FromMethod([](DiContainer& c) {
        auto storage = std::make_shared<CommonPayloadProvidersStorage>();
        // The main provider is added before the storage is handed out, so no user of the storage
        // finds it without the main payload.
        storage->AddPayloadProvider(c.Instantiate<MainCommonPayloadProvider>());
        return storage;
    });
    container.Bind<AppMetricaActivator>().FromMethod([](DiContainer& c) {
        // The key is passed as an explicit argument; when the setting is absent it is empty text,
        // and nothing is checked here.
        return c.Instantiate<AppMetricaActivator>(Setting(c, AppMetricaActivator::ApiKeySetting));
    });
    container.Bind<AnalyticsStartup>().To<AnalyticsStartup>();
    container.Bind<AppStartTracker, Engine::IDisposable>().To<AppStartTracker>();
    container.Bind<GameStartTracker, Engine::IDisposable>().To<GameStartTracker>();
    container.BindInterfacesAndSelfTo<AppFocusStateTracker>();
    container.BindInterfacesAndSelfTo<HealthCheckTracker>();
    // The read and the write service are separate classes that meet only in this preferences key.
    // Both must be given the same one, or the reader would not see the count that the writer
    // stores.
    container.Bind<InterstitialsWatchCountReadService>().WithArguments(std::string(Core::PrefsKeys::InterstitialsWatchCount));
    container.Bind<InterstitialsWatchCountWriteService, Engine::IDisposable>()
        .To<InterstitialsWatchCountWriteService>()
        .WithArguments(std::string(Core::PrefsKeys::InterstitialsWatchCount));
    // Rewarded videos have a single service and a key of their own, so the two kinds of advert are
    // counted apart.
    container.Bind<RewardedVideosWatchCountService, Engine::IDisposable>()
        .To<RewardedVideosWatchCountService>()
        .WithArguments(std::string(Core::PrefsKeys::RewardedVideosWatchCount));
    container.BindInterfacesAndSelfTo<GameAnalyticsService>();
    // Made at start, so a mistyped probe address is reported before any level asks.
    container.Bind<IConnectionHelper, ConnectionHelper, Engine::IDisposable>()
        .FromMethod([](DiContainer& c) {
            // Blank, as shipped: the reward-code backend's "/ping", so no run leaves this machine.
            const std::string url = Setting(c, ConnectionHelper::UrlSetting);
            Engine::HttpClientOptions options;
            // The CA file and the host override belong to the reward-code host, so they are used
            // only for the default address. A probe address from the settings gets default client
            // options.
            if (url.empty())
                options = RewardCodesClientOptions(c);
            // An address from the settings is used exactly as written; "/ping" is added only to
            // the reward-code base address.
            return std::make_shared<ConnectionHelper>(url.empty() ? RewardCodesBaseUrl(c) + "/ping" : url,
                                                      c.Resolve<Engine::INetworkReachability>(),
                                                      c.Resolve<Engine::IUtcClock>(), std::move(options));
        })
        .NonLazy();
}

// BindInterfacesTo leaves out the concrete classes, so callers see only the interfaces and do not
// come to depend on the stubs. The argument is the result each stub is built with.
void AdsStubsInstaller::InstallBindings(DiContainer& container) {
    container.BindInterfacesTo<StubInterstitialService>().WithArguments(InterstitialStartResult::InterstitialsDisabled);
    container.BindInterfacesTo<StubRewardedVideoService>().WithArguments(RewardedVideoStartResult::Success);
}

void OskelInstaller::InstallBindings(DiContainer& container) {
    container.Bind<Consent::IOskeleService>().FromMethod([](DiContainer& c) {
        // Looked up with TryGet and not with Setting, so that an absent value quietly gives the
        // default. Empty text handed to ParseTimeout would be logged as an error.
        const auto timeout = Settings(c).TryGet(Consent::OskelService::ConsentTimeoutSetting);
        const double seconds =
            timeout ? Consent::OskelService::ParseTimeout(*timeout) : Consent::OskelService::DefaultConsentTimeoutSeconds;
        // Only the number is passed by hand; the five pointers before it in the constructor are
        // the types listed in OskelService::Inject, which the container supplies.
        return c.Instantiate<Consent::OskelService>(seconds);
    });
}

void AppsflyerInstaller::InstallBindings(DiContainer& container) {
    container.Bind<Attribution::IDeviceRegion>().FromMethod(
        [](DiContainer&) { return std::make_shared<Attribution::EnvironmentDeviceRegion>(); });
    container.Bind<Attribution::IAppsflyerService>().FromMethod([](DiContainer& c) {
        // Both keys may be empty when their settings are absent. They are passed on unchecked, so
        // a missing key does not stop the service from being made.
        Attribution::AttributionKeys keys{Setting(c, Attribution::AttributionKeys::DevKeySetting),
                                          Setting(c, Attribution::AttributionKeys::AppStoreIdSetting)};
        return c.Instantiate<Attribution::AppsflyerService>(keys);
    });
}

void FacebookInstaller::InstallBindings(DiContainer& container) {
    container.Bind<Social::IFacebookService>().FromMethod([](DiContainer& c) {
        const std::string text = Setting(c, FacebookIdSetting);
        const auto guid = Core::Guid::TryParse(text);
        // An id can not be replaced by a default: with another GUID the service would look for its
        // data under another saved object. The throw sits in the factory, so it comes when the
        // service is resolved and not when the installer runs.
        if (!guid)
            throw Engine::InvalidOperationException(std::string("The build setting ") + FacebookIdSetting +
                                                    " must be the GUID of the social bridge's saved object.");
        Social::FacebookArgs args{Persistence::PersistenceId::CreateWithGuid(*guid, Persistence::PersistenceType::Default)};
        return c.Instantiate<Social::FacebookService>(args);
    });
}

} // namespace Tarnvale::Services
