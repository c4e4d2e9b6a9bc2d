/*
 * Runs the start-up of the game as one coroutine, from engine settings and saved data through
 * consent and the outside services to the first level load. Initialize launches it without
 * waiting; RunInitializeAsync wraps the real sequence in InitializeAsync and records its outcome
 * as completed or failed. Dispose cancels the token that the sequence hands to its steps. The
 * shared _alive flag tells the wrapper, after a wait, whether the object's members may still be
 * touched.
 */
#include "game/startup/project/ProjectStartup.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/cheats/CheatOptions.h"

namespace Tarnvale::Startup {

ProjectStartup::ProjectStartup(std::shared_ptr<ProjectConfig> projectConfig,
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
                               std::shared_ptr<Engine::Application> application)
    : _disposeCts(std::make_unique<Engine::CancellationTokenSource>()), _projectConfig(std::move(projectConfig)),
      _persistenceStartup(std::move(persistenceStartup)), _loadingScreen(std::move(loadingScreen)),
      _remoteConfigsService(std::move(remoteConfigsService)), _levelsLoadService(std::move(levelsLoadService)),
      _analyticsStartup(std::move(analyticsStartup)), _appGlobalServicesStartup(std::move(appGlobalServicesStartup)),
      _appStartTracker(std::move(appStartTracker)), _pushNotificationService(std::move(pushNotificationService)),
      _oskeleService(std::move(oskeleService)), _appsflyerService(std::move(appsflyerService)),
      _applovinStartup(std::move(applovinStartup)), _localizationService(std::move(localizationService)),
      _appMetricaActivator(std::move(appMetricaActivator)),
      _application(std::move(application)) {}

// The coroutine holds its own pointer to this flag, so it can still read the false once the object
// is gone.
ProjectStartup::~ProjectStartup() {
    *_alive = false;
}

// Pattern 1 puts the percent sign directly after the number: 0.5 gives "50%", where the invariant
// culture gives "50 %".
ProjectCultureInfo ProjectStartup::CreateProjectCultureInfo() {
    ProjectCultureInfo culture = ProjectCultureInfo::Invariant();
    culture.PercentPositivePattern = 1;
    return culture;
}

void ProjectStartup::Initialize() {
    // Comes before the coroutine is launched, so the app-global services run ahead of every step
    // in InitializeAsync.
    _appGlobalServicesStartup->Run();
    // Nobody awaits this task; RunInitializeAsync therefore handles errors itself and lets only
    // cancellation through.
    RunInitializeAsync(_disposeCts->Token()).Forget();
}

void ProjectStartup::Dispose() {
    // The source is reset at the end, so a second Dispose does nothing.
    if (!_disposeCts)
        return;
    // Still null when the run ends before InitializeAsync has set it; then there is nothing to
    // remove.
    if (_cheatOptions)
        _application->DebugOptions().Remove(*_cheatOptions);
    _disposeCts->Cancel();
    _disposeCts->Dispose();
    _disposeCts.reset();
}

Engine::Task<> ProjectStartup::RunInitializeAsync(Engine::CancellationToken ct) {
    // Copied into the coroutine before the first wait, because reading _alive through a destroyed
    // object would be invalid.
    auto alive = _alive;
    try {
        co_await InitializeAsync(ct);
        if (*alive)
            _completed = true;
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is not a failure: nothing is logged, and _completed and _failed both stay
        // as they were.
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error("[ProjectStartup] Start-up failed: {}", e.what());
        // The log line needs no members and is written either way; the failure is stored only
        // while the object exists.
        if (*alive) {
            _failed = true;
            _failureReason = e.what();
        }
    }
}

// A successful request gives its id, a refused or throwing one gives an empty string, and
// cancellation passes on to the caller.
Engine::Task<std::string> ProjectStartup::GetUserIdAsync() {
    // A request that throws counts as a failed one: the empty id, and the start-up goes on.
    try {
        auto [success, userId] = co_await _oskeleService->GetUserId();
        if (!success)
            Engine::Log::Warning("[ProjectStartup] The user id request failed; going on without one");
        co_return success ? userId : std::string();
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Warning("[ProjectStartup] The user id request failed: {}; going on without one", e.what());
    }
    co_return std::string();
}

// The order matters, and a step that throws ends the sequence: if the remote configs fail, for
// example, no level is loaded and the wrapper records the failure.
Engine::Task<> ProjectStartup::InitializeAsync(Engine::CancellationToken ct) {
    _application->SetTargetFrameRate(_projectConfig->TargetFps());
    Engine::Log::SetEnabled(_projectConfig->IsLogEnabled());
    _application->SetMultiTouchEnabled(false);
    ProjectCultureInfo::SetCurrent(CreateProjectCultureInfo());
    // Every build holds the panel's container; only a debug window run draws the console.
    _cheatOptions = Project::Cheats::CheatOptions::Current();
    _application->DebugOptions().Add(_cheatOptions);
    // Must come before the level service's Init further down, which needs the shared storage to
    // have been read.
    _persistenceStartup->Run();
    // The first point where the sequence can pause; the steps above run in one go.
    co_await Engine::Yield(ct);
    co_await _remoteConfigsService->InitializeAsync(ct);
    // Awaited, so analytics, ads and attribution start only after the consent flow has ended.
    co_await _oskeleService->UserConsentManagerStartFlow(ct);
    // May be empty; the same value goes to both Activate and the attribution service's Init.
    const std::string userId = co_await GetUserIdAsync();
    _appMetricaActivator->Activate(userId);
    // Not awaited, so a slow ads start does not hold up the first level.
    _applovinStartup->Start().Forget();
    _appStartTracker->Run();
    _analyticsStartup->Run();
    _appsflyerService->Init(userId);
    _pushNotificationService->Init(ct);
    _localizationService->Run();
    // Init creates or finds the saved level values that LoadLevelAsync reads, so it has to come
    // first.
    _levelsLoadService->Init(_loadingScreen.get());
    // Awaited, so _completed turns true only after the first level has loaded, and a load error is
    // recorded as a failed start-up.
    co_await _levelsLoadService->LoadLevelAsync();
}

} // namespace Tarnvale::Startup
