#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/di/Inject.h"
#include "engine/platform/IUtcClock.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/core/services/app/AppStateProviders.h"

namespace Engine {
class PlayerLoop;
}

namespace Tarnvale::Core {

class IPrefsService;

/// One session of play: its number and the game time it started at.
struct AppSessionDef {
    int Number = 0;
    double StartGameTime = 0;
};

/// Where a pause found the active session.
struct AppSessionPauseContext {
    double GameTime = 0;
    Engine::IUtcClock::TimePoint DateTimeOffsetUtc;
};

/// Counts sessions: every launch starts one, and so does a resume after at least
/// `sessionBumpAppPauseMinutes` of UTC time in the background. The count lives in the prefs.
class AppSessionService final : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<IPrefsService, IAppPauseStateProvider, Engine::PlayerLoop, Engine::IUtcClock>;

    /// `sessionCountPrefsKey`: "SessionCount"; `sessionBumpAppPauseMinutes`: 5.0 in the game.
    AppSessionService(std::shared_ptr<IPrefsService> prefs, std::shared_ptr<IAppPauseStateProvider> pause,
                      std::shared_ptr<Engine::PlayerLoop> loop, std::shared_ptr<Engine::IUtcClock> utcClock,
                      std::string sessionCountPrefsKey, double sessionBumpAppPauseMinutes);

    /// Starts this run's first session unless one is active; subscribes to pause.
    void Run();
    int GetSessionNumber();
    /// Whole seconds of game time since the active session started.
    int GetSecondsPassedSession();
    void Dispose() override;

private:
    void StartNewSession(double gameTime);
    void OnAppPause(bool paused);
    double GameTime() const;

    std::shared_ptr<IPrefsService> _prefs;
    std::shared_ptr<IAppPauseStateProvider> _pause;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    std::shared_ptr<Engine::IUtcClock> _utcClock;
    std::string _key;
    double _sessionBumpAppPauseMinutes;
    std::optional<AppSessionDef> _activeSessionDef;
    std::optional<AppSessionPauseContext> _activeSessionPauseContext;
    Engine::CompositeDisposable _disposables;
};

} // namespace Tarnvale::Core
