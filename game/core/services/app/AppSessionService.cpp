/*
 * Numbers play sessions and times the active one. A session starts on Run, on the first query if
 * that comes earlier, or on resume from a long enough pause; each start writes the count to the
 * prefs and replaces the active definition. Pause length is measured in UTC time, session length
 * in game time.
 */
#include "game/core/services/app/AppSessionService.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/async/PlayerLoop.h"
#include "game/core/services/prefs/IPrefsService.h"

namespace Tarnvale::Core {

AppSessionService::AppSessionService(std::shared_ptr<IPrefsService> prefs,
                                     std::shared_ptr<IAppPauseStateProvider> pause,
                                     std::shared_ptr<Engine::PlayerLoop> loop,
                                     std::shared_ptr<Engine::IUtcClock> utcClock, std::string sessionCountPrefsKey,
                                     double sessionBumpAppPauseMinutes)
    : _prefs(std::move(prefs)), _pause(std::move(pause)), _loop(std::move(loop)), _utcClock(std::move(utcClock)),
      _key(std::move(sessionCountPrefsKey)), _sessionBumpAppPauseMinutes(sessionBumpAppPauseMinutes) {}

double AppSessionService::GameTime() const { return _loop->Time(); }

void AppSessionService::StartNewSession(double gameTime) {
    int stored = _prefs->GetInt(_key, 0);
    // At the int maximum the count stays put instead of overflowing.
    int number = stored == std::numeric_limits<int>::max() ? stored : stored + 1;
    _prefs->SetInt(_key, number);
    _activeSessionDef = AppSessionDef{number, gameTime};
}

void AppSessionService::Run() {
    // A query before Run may already have started the session; starting another would use two
    // numbers for one launch.
    if (!_activeSessionDef)
        StartNewSession(GameTime());
    Engine::AddTo(_pause->AppPauseAsObservable().Subscribe([this](const bool& paused) { OnAppPause(paused); }),
                  _disposables);
}

int AppSessionService::GetSessionNumber() {
    if (!_activeSessionDef)
        StartNewSession(GameTime());
    return _activeSessionDef->Number;
}

int AppSessionService::GetSecondsPassedSession() {
    double now = GameTime();
    if (!_activeSessionDef)
        StartNewSession(now);
    double seconds = std::floor(now - _activeSessionDef->StartGameTime);
    if (!(seconds > 0))
        return 0;
    return seconds >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(seconds);
}

void AppSessionService::OnAppPause(bool paused) {
    if (paused) {
        // A repeated pause signal keeps the first moment, so the whole pause is measured.
        if (!_activeSessionPauseContext)
            _activeSessionPauseContext = AppSessionPauseContext{GameTime(), _utcClock->UtcNow()};
        return;
    }
    if (!_activeSessionPauseContext)
        return;
    double minutes =
        std::chrono::duration<double, std::ratio<60>>(_utcClock->UtcNow() - _activeSessionPauseContext->DateTimeOffsetUtc)
            .count();
    // With a limit of 5, a pause of 4 min 59 s keeps the session and exactly 5 min starts a new
    // one. The new session is dated from the game time of the pause, not of the resume.
    if (minutes >= _sessionBumpAppPauseMinutes)
        StartNewSession(_activeSessionPauseContext->GameTime);
    _activeSessionPauseContext.reset();
}

void AppSessionService::Dispose() { _disposables.Dispose(); }

} // namespace Tarnvale::Core
