#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/core/services/app/AppGlobalServicesStartup.h"
#include "game/core/services/configs/RemoteConfigsService.h"
#include "game/persistence/PersistenceStartup.h"
#include "game/startup/levels/LevelsLoadService.h"
#include "game/startup/project/LoadingScreen.h"
#include "game/startup/project/ProjectConfig.h"
#include "game/startup/project/ProjectCultureInfo.h"
#include "game/services/analytics/AppMetricaActivator.h"
#include "game/services/analytics/app/AnalyticsStartup.h"
#include "game/services/analytics/app/AppStateTrackers.h"
#include "game/services/attribution/AppsflyerService.h"
#include "game/services/consent/IOskeleService.h"
#include "game/services/ads/IApplovinStartup.h"
#include "game/localization/ILocalizationService.h"
#include "game/services/notifications/IPushNotificationService.h"

namespace Engine {
class Application;
class DebugOptionContainer;
} // namespace Engine

namespace Tarnvale::Startup {

/// Brings the application from launch to the first playable level, once per run. The run-wide
/// container calls Initialize after it is built and Dispose at the end of the run.
class ProjectStartup : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<ProjectConfig, Persistence::PersistenceStartup, LoadingScreen, Core::RemoteConfigsService,
                                  LevelsLoadService, Services::Analytics::AnalyticsStartup, Core::AppGlobalServicesStartup,
                                  Services::Analytics::AppStartTracker, Services::Notifications::IPushNotificationService, Services::Consent::IOskeleService,
                                  Services::Attribution::IAppsflyerService, Services::Ads::IApplovinStartup, Localization::ILocalizationService,
                                  Services::Analytics::AppMetricaActivator, Engine::Application>;
    ProjectStartup(std::shared_ptr<ProjectConfig> projectConfig,
                   std::shared_ptr<Persistence::PersistenceStartup> persistenceStartup,
                   std::shared_ptr<LoadingScreen> loadingScreen,
                   std::shared_ptr<Core::RemoteConfigsService> remoteConfigsService,
                   std::shared_ptr<LevelsLoadService> levelsLoadService,
                   std::shared_ptr<Services::Analytics::AnalyticsStartup> analyticsStartup,
                   std::shared_ptr<Core::AppGlobalServicesStartup> appGlobalServicesStartup,
                   std::shared_ptr<Services::Analytics::AppStartTracker> appStartTracker,
                   std::shared_ptr<Services::Notifications::IPushNotificationService> pushNotificationService,
                   std::shared_ptr<Services::Consent::IOskeleService> oskeleService,
                   std::shared_ptr<Services::Attribution::IAppsflyerService> appsflyerService,
                   std::shared_ptr<Services::Ads::IApplovinStartup> applovinStartup,
                   std::shared_ptr<Localization::ILocalizationService> localizationService,
                   std::shared_ptr<Services::Analytics::AppMetricaActivator> appMetricaActivator,
                   std::shared_ptr<Engine::Application> application);
    ~ProjectStartup() override;

    /// Runs the app-global services, then starts the start-up sequence without awaiting it.
    void Initialize() override;
    /// Cancels the start-up sequence (a step waiting on the token ends it with a cancellation).
    void Dispose() override;

    /// The invariant culture with the percent sign directly after the number.
    static ProjectCultureInfo CreateProjectCultureInfo();

    /// True once the first level load has ended successfully.
    bool IsCompleted() const { return _completed; }
    /// True when a step failed (the failure is in the log); no later step ran.
    bool IsFailed() const { return _failed; }
    /// What the failed step threw; empty while nothing failed.
    const std::string& FailureReason() const { return _failureReason; }

private:
    Engine::Task<> InitializeAsync(Engine::CancellationToken ct);
    Engine::Task<> RunInitializeAsync(Engine::CancellationToken ct);
    Engine::Task<std::string> GetUserIdAsync();

    std::unique_ptr<Engine::CancellationTokenSource> _disposeCts;
    std::shared_ptr<ProjectConfig> _projectConfig;
    std::shared_ptr<Persistence::PersistenceStartup> _persistenceStartup;
    std::shared_ptr<LoadingScreen> _loadingScreen;
    std::shared_ptr<Core::RemoteConfigsService> _remoteConfigsService;
    std::shared_ptr<LevelsLoadService> _levelsLoadService;
    std::shared_ptr<Services::Analytics::AnalyticsStartup> _analyticsStartup;
    std::shared_ptr<Core::AppGlobalServicesStartup> _appGlobalServicesStartup;
    std::shared_ptr<Services::Analytics::AppStartTracker> _appStartTracker;
    std::shared_ptr<Services::Notifications::IPushNotificationService> _pushNotificationService;
    std::shared_ptr<Services::Consent::IOskeleService> _oskeleService;
    std::shared_ptr<Services::Attribution::IAppsflyerService> _appsflyerService;
    std::shared_ptr<Services::Ads::IApplovinStartup> _applovinStartup;
    std::shared_ptr<Localization::ILocalizationService> _localizationService;
    std::shared_ptr<Services::Analytics::AppMetricaActivator> _appMetricaActivator;
    std::shared_ptr<Engine::Application> _application;
    /// The panel's container this run handed the application's debug options.
    std::shared_ptr<Engine::DebugOptionContainer> _cheatOptions;
    // Shared with the running sequence, which may outlive this object by a frame.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    bool _completed = false;
    bool _failed = false;
    std::string _failureReason;
};

} // namespace Tarnvale::Startup
