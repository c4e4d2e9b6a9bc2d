#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/rx/Subject.h"
#include "engine/sdk/INetworkReachability.h"
#include "engine/sdk/MobileAnalyticsStandIn.h"
#include "engine/sdk/SdkCallLog.h"
#include "game/core/services/app/AppGlobalTimerService.h"
#include "game/core/services/app/AppInstallDateTimeService.h"
#include "game/core/services/app/AppSessionService.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/PersistentObjectJsonConverter.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/analytics/AppMetricaAnalyticsService.h"
#include "game/services/analytics/CommonPayloadAnalyticsServiceDecorator.h"
#include "game/services/analytics/MainCommonPayloadProvider.h"
#include "game/services/analytics/ads/StubInterstitialService.h"
#include "game/services/analytics/ads/StubRewardedVideoService.h"
#include "game/services/analytics/ads/WatchCountServices.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {

namespace Analytics = Services::Analytics;

/// The app-state streams raised by hand.
class FakeAppStateProvider final : public Core::IAppPauseStateProvider,
                                   public Core::IAppFocusStateProvider,
                                   public Core::IGameLoopUpdateProvider {
public:
    // Each interface reads a subject of its own, so one object can act as pause, focus and update
    // source while a test raises them separately.
    Engine::Observable<bool> AppPauseAsObservable() const override { return Pause.AsObservable(); }
    Engine::Observable<bool> AppFocusAsObservable() const override { return Focus.AsObservable(); }
    Engine::Observable<Engine::Unit> UpdatedAsObservable() const override { return Updated.AsObservable(); }

    Engine::Subject<bool> Pause;
    Engine::Subject<bool> Focus;
    Engine::Subject<Engine::Unit> Updated;
};

/// A shared_ptr that does not own (for objects the fixture keeps by value).
template <typename T>
std::shared_ptr<T> Borrow(T& object) {
    // Uses the aliasing constructor with an empty owner: get() gives the object, use_count() is 0
    // and no deleter ever runs. The object must outlive every copy, and a weak_ptr made from one
    // counts as expired at once.
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

/// A storage of every save type in `folder`, initialised (files "save<postfix>_<Type>.json"),
/// that reads and writes the saved components of the catalogue.
template <typename TService>
std::shared_ptr<TService> TempStorage(const std::filesystem::path& folder, const std::string& postfix) {
    // Filled once per TService, at the first call, because each instantiation of the template has
    // its own static. Registration needs a mutable registry; after that it is shared as const, so
    // the storages that use it cannot add to it.
    static const auto registry = [] {
        auto r = std::make_shared<Persistence::PersistentComponentRegistry>();
        Persistence::RegisterPersistentComponents(*r);
        return std::shared_ptr<const Persistence::PersistentComponentRegistry>(r);
    }();
    // One entry for each save type, so the layout leaves none out.
    std::vector<Persistence::PersistenceDataInfo> infos;
    for (auto type : Persistence::kAllPersistenceTypes)
        infos.push_back({type, false});
    auto layout = std::make_shared<Persistence::PersistenceData>(
        "save", "json", Persistence::PersistentComponentRegistry::kGameNamespace, infos);
    auto storage = std::make_shared<Persistence::LocalPersistenceStorageService>(
        layout, folder, Persistence::PersistentObjectJsonConverter::Modules{registry});
    // The postfix is set before Init, so the storage is initialised with its final file names. Two
    // storages with different postfixes can share a folder without touching each other's files.
    storage->SetFileNamePostfix(postfix);
    storage->Init();
    return std::make_shared<TService>(storage);
}

/// The shared storage in `folder` (files "save_shared_<Type>.json").
inline std::shared_ptr<Persistence::SharedPersistenceService> TempSharedStorage(const std::filesystem::path& folder) {
    // The postfix brings its own underscore because the name pattern puts none before it: "save" +
    // "_shared" + "_<Type>.json".
    return TempStorage<Persistence::SharedPersistenceService>(folder, "_shared");
}

/// The run-wide analytics chain over real core services, a fake clock installed on 5 March 2025,
/// and the mobile-analytics stand-in recording into a temporary folder.
class AnalyticsFixture : public ::testing::Test {
protected:
    // This is 20152 whole days of 86400 seconds, so exactly midnight; a test can advance the clock
    // by anything under 24 hours and stay on the install date.
    static constexpr std::int64_t InstallUnixSeconds = 1741132800; // 2025-03-05 00:00:00 UTC

    AnalyticsFixture() {
        playerPrefs = std::make_shared<Engine::PlayerPrefs>(temp / "prefs.json");
        prefs = std::make_shared<Core::EnginePrefsService>(playerPrefs);
        // Stored before AppInstallDateTimeService is built and under the key it is given, so the
        // service can find an existing install date.
        prefs->SetLong("AppInstallTimestamp", InstallUnixSeconds);
        // The clock starts at the install moment, so the time since install is zero until a test
        // advances it.
        clock->SetUnixSeconds(static_cast<double>(InstallUnixSeconds));
        installDate = std::make_shared<Core::AppInstallDateTimeService>(prefs, clock, "AppInstallTimestamp");
        // `appState` is passed twice because the one fake fills both the pause and the focus role.
        globalTimer = std::make_shared<Core::AppGlobalTimerService>(prefs, appState, appState, Borrow(loop.Loop()),
                                                                    "SecondsPassedGlobal");
        session = std::make_shared<Core::AppSessionService>(prefs, appState, Borrow(loop.Loop()), clock, "SessionCount", 5.0);
        interstitials = std::make_shared<Analytics::StubInterstitialService>(Analytics::InterstitialStartResult::InterstitialsDisabled);
        rewarded = std::make_shared<Analytics::StubRewardedVideoService>(Analytics::RewardedVideoStartResult::Success);
        // Built from prefs alone, with no link to `interstitials`, whereas the rewarded counter
        // below also receives the service whose videos it counts.
        interstitialCount = std::make_shared<Analytics::InterstitialsWatchCountReadService>(prefs, "InterstitialsWatchCount");
        rewardedCount = std::make_shared<Analytics::RewardedVideosWatchCountService>(prefs, rewarded, "RewardedVideosWatchCount");
        mainProvider = std::make_shared<Analytics::MainCommonPayloadProvider>(installDate, session, globalTimer,
                                                                              interstitialCount, rewardedCount, clock,
                                                                              reachability);
        storage = std::make_shared<Analytics::CommonPayloadProvidersStorage>();
        // The decorator is given this storage and not the provider, so a provider has to be added
        // here to take part in the payload.
        storage->AddPayloadProvider(mainProvider);
        sdkLog = std::make_shared<Engine::SdkCallLog>(temp / "sdk" / "mobile_analytics.jsonl");
        sdk = std::make_shared<Engine::MobileAnalyticsStandIn>(sdkLog);
        analytics = std::make_shared<Analytics::CommonPayloadAnalyticsServiceDecorator>(
            storage, std::make_shared<Analytics::AppMetricaAnalyticsService>(sdk));
    }

    // Separate from the constructor, which lets a test change prefs or the clock before the
    // services run. The order is the one used by the start-up test of the installers.
    void StartRun() {
        installDate->Run();
        globalTimer->Run();
        session->Run();
    }

    int EventCount() const { return static_cast<int>(sdk->Events().size()); }
    const std::string& LastName() const { return sdk->Events().back().first; }
    const std::string& LastJson() const { return sdk->Events().back().second; }
    // Parses the text again on each call and throws if it is not valid JSON.
    nlohmann::json LastParsed() const { return nlohmann::json::parse(LastJson()); }

    // Declared first and so destroyed last: the services below use files in this folder and
    // borrowed pointers to the loop, and both must still exist while those services go away.
    TempDir temp;
    LoopStepper loop;
    std::shared_ptr<Engine::PlayerPrefs> playerPrefs;
    std::shared_ptr<Core::EnginePrefsService> prefs;
    std::shared_ptr<Engine::FakeUtcClock> clock = std::make_shared<Engine::FakeUtcClock>();
    std::shared_ptr<FakeAppStateProvider> appState = std::make_shared<FakeAppStateProvider>();
    std::shared_ptr<Engine::NetworkReachabilityStandIn> reachability = std::make_shared<Engine::NetworkReachabilityStandIn>();
    std::shared_ptr<Core::AppInstallDateTimeService> installDate;
    std::shared_ptr<Core::AppGlobalTimerService> globalTimer;
    std::shared_ptr<Core::AppSessionService> session;
    std::shared_ptr<Analytics::StubInterstitialService> interstitials;
    std::shared_ptr<Analytics::StubRewardedVideoService> rewarded;
    std::shared_ptr<Analytics::InterstitialsWatchCountReadService> interstitialCount;
    std::shared_ptr<Analytics::RewardedVideosWatchCountService> rewardedCount;
    std::shared_ptr<Analytics::MainCommonPayloadProvider> mainProvider;
    std::shared_ptr<Analytics::CommonPayloadProvidersStorage> storage;
    std::shared_ptr<Engine::SdkCallLog> sdkLog;
    std::shared_ptr<Engine::MobileAnalyticsStandIn> sdk;
    // The outer end of the chain. Reporting here, and not to the AppMetrica service inside it, is
    // what adds the common payload.
    std::shared_ptr<Analytics::IAnalyticsService> analytics;
};

} // namespace Tarnvale::Testing
