/*
 * Reports application life to the analytics service in two ways. The start trackers report
 * straight from Run and hold no subscription, while the focus, pause and health trackers subscribe
 * in Run and report as events arrive. None of them sends the events buffer, unlike most advert
 * trackers.
 */
#include "game/services/analytics/app/AppStateTrackers.h"

#include "game/services/analytics/CommonAnalytics.h"
#include "game/services/analytics/DictionaryPool.h"

namespace Tarnvale::Services::Analytics {

using Events = CommonAnalytics::Events;
using Messages = CommonAnalytics::Messages;

AppStartTracker::AppStartTracker(std::shared_ptr<IAnalyticsService> analyticsService)
    : _analyticsService(std::move(analyticsService)) {}

// The Run call is itself the event, so running it again would report a second start.
void AppStartTracker::Run() { _analyticsService->ReportEvent(Events::AppStart); }

GameStartTracker::GameStartTracker(std::shared_ptr<IAnalyticsService> analyticsService)
    : _analyticsService(std::move(analyticsService)) {}

// One event per Run; it watches no scene signal, so whoever runs it decides when a game counts as
// started.
void GameStartTracker::Run() { _analyticsService->ReportEvent(Events::GameStart); }

AppFocusStateTracker::AppFocusStateTracker(std::shared_ptr<Core::IAppFocusStateProvider> appFocusStateProvider,
                                           std::shared_ptr<IAnalyticsService> analyticsService)
    : _appFocusStateProvider(std::move(appFocusStateProvider)), _analyticsService(std::move(analyticsService)) {}

void AppFocusStateTracker::Run() {
    Engine::AddTo(_appFocusStateProvider->AppFocusAsObservable().Subscribe([this](bool hasFocus) {
        // Taken anew for each change and kept until the handler ends, after ReportEvent has used
        // it.
        PooledAnalyticsMessage message;
        message->Add(Messages::IsFocused, hasFocus);
        _analyticsService->ReportEvent(Events::AppFocus, message.Get());
    }),
                  _subscriptions);
}

AppPauseStateTracker::AppPauseStateTracker(std::shared_ptr<Core::IAppPauseStateProvider> appPauseStateProvider,
                                           std::shared_ptr<IAnalyticsService> analyticsService)
    : _appPauseStateProvider(std::move(appPauseStateProvider)), _analyticsService(std::move(analyticsService)) {}

void AppPauseStateTracker::Run() {
    // Handles pause and resume alike; the flag in the message tells them apart.
    Engine::AddTo(_appPauseStateProvider->AppPauseAsObservable().Subscribe([this](bool isPaused) {
        PooledAnalyticsMessage message;
        message->Add(Messages::IsPaused, isPaused);
        _analyticsService->ReportEvent(Events::AppPause, message.Get());
    }),
                  _subscriptions);
}

HealthCheckTracker::HealthCheckTracker(std::shared_ptr<Core::AppGlobalTimerService> appGlobalTimerService,
                                       std::shared_ptr<IAnalyticsService> analyticsService,
                                       std::shared_ptr<Core::IGameLoopUpdateProvider> gameLoopUpdateProvider)
    : _appGlobalTimerService(std::move(appGlobalTimerService)), _analyticsService(std::move(analyticsService)),
      _gameLoopUpdateProvider(std::move(gameLoopUpdateProvider)) {}

void HealthCheckTracker::Run() {
    Engine::AddTo(_gameLoopUpdateProvider->UpdatedAsObservable().Subscribe([this](const Engine::Unit&) { OnUpdated(); }),
                  _subscriptions);
}

// Called on every game-loop update, so the early return is the usual path.
void HealthCheckTracker::OnUpdated() {
    const int seconds = _appGlobalTimerService->GetSecondsPassedGlobal();
    // From a last report at 0, second 59 returns and second 60 reports; the next is due at 120.
    // After a jump from 60 to 200 there is one report, not two, and the next is due at 260.
    if (seconds - _latestTrackTime < Interval)
        return;
    // Stored before the report, so a ReportEvent that throws is not tried again on the next frame.
    _latestTrackTime = seconds;
    _analyticsService->ReportEvent(Events::HealthCheck);
}

} // namespace Tarnvale::Services::Analytics
