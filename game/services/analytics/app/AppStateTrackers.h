#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "game/core/services/app/AppGlobalTimerService.h"
#include "game/core/services/app/AppStateProviders.h"
#include "game/services/analytics/IAnalyticsService.h"

namespace Tarnvale::Services::Analytics {

/// A run-wide listener that reports the life of the application; listens from Run to Dispose.
class IAppStateTracker : public Engine::IDisposable {
public:
    virtual void Run() = 0;
};

/// Reports "app_start" once per run, when start-up runs it.
class AppStartTracker final : public IAppStateTracker {
public:
    using Inject = Engine::Inject<IAnalyticsService>;
    explicit AppStartTracker(std::shared_ptr<IAnalyticsService> analyticsService);
    void Run() override;
    void Dispose() override {}

private:
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

/// Reports "game_start" each time a level scene starts.
class GameStartTracker final : public IAppStateTracker {
public:
    using Inject = Engine::Inject<IAnalyticsService>;
    explicit GameStartTracker(std::shared_ptr<IAnalyticsService> analyticsService);
    void Run() override;
    void Dispose() override {}

private:
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

/// Reports "application_focus" with "is_focused" on every focus change.
class AppFocusStateTracker final : public IAppStateTracker {
public:
    using Inject = Engine::Inject<Core::IAppFocusStateProvider, IAnalyticsService>;
    using Interfaces = Engine::Interfaces<IAppStateTracker>;
    AppFocusStateTracker(std::shared_ptr<Core::IAppFocusStateProvider> appFocusStateProvider,
                         std::shared_ptr<IAnalyticsService> analyticsService);
    ~AppFocusStateTracker() override { Dispose(); }
    void Run() override;
    void Dispose() override { _subscriptions.Clear(); }

private:
    std::shared_ptr<Core::IAppFocusStateProvider> _appFocusStateProvider;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    Engine::CompositeDisposable _subscriptions;
};

/// Reports "application_pause" with "is_paused" on every pause change. No scope binds it.
class AppPauseStateTracker final : public IAppStateTracker {
public:
    using Inject = Engine::Inject<Core::IAppPauseStateProvider, IAnalyticsService>;
    using Interfaces = Engine::Interfaces<IAppStateTracker>;
    AppPauseStateTracker(std::shared_ptr<Core::IAppPauseStateProvider> appPauseStateProvider,
                         std::shared_ptr<IAnalyticsService> analyticsService);
    ~AppPauseStateTracker() override { Dispose(); }
    void Run() override;
    void Dispose() override { _subscriptions.Clear(); }

private:
    std::shared_ptr<Core::IAppPauseStateProvider> _appPauseStateProvider;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    Engine::CompositeDisposable _subscriptions;
};

/// Reports "healthcheck" on the first frame at which the total seconds played are at least
/// `Interval` past the last report (0 at the start of every run, so a player with a minute or more
/// behind them gets one on the first frame). Per frame it only compares; it allocates only to report.
class HealthCheckTracker final : public IAppStateTracker {
public:
    using Inject = Engine::Inject<Core::AppGlobalTimerService, IAnalyticsService, Core::IGameLoopUpdateProvider>;
    using Interfaces = Engine::Interfaces<IAppStateTracker>;
    static constexpr int Interval = 60;

    HealthCheckTracker(std::shared_ptr<Core::AppGlobalTimerService> appGlobalTimerService,
                       std::shared_ptr<IAnalyticsService> analyticsService,
                       std::shared_ptr<Core::IGameLoopUpdateProvider> gameLoopUpdateProvider);
    ~HealthCheckTracker() override { Dispose(); }
    void Run() override;
    void Dispose() override { _subscriptions.Clear(); }

private:
    void OnUpdated();

    std::shared_ptr<Core::AppGlobalTimerService> _appGlobalTimerService;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    std::shared_ptr<Core::IGameLoopUpdateProvider> _gameLoopUpdateProvider;
    int _latestTrackTime = 0;
    Engine::CompositeDisposable _subscriptions;
};

} // namespace Tarnvale::Services::Analytics
