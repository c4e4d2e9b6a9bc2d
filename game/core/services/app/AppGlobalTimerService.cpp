/*
 * Adds the game seconds of this run to a total kept in the prefs. Pause and focus loss both lead
 * to Flush, which writes the total and moves the baseline `_flushGameTime`; reads add the
 * unflushed time to the stored total without writing. These flushes happen only once Run has
 * subscribed.
 */
#include "game/core/services/app/AppGlobalTimerService.h"

#include <cmath>
#include <limits>

#include "engine/async/PlayerLoop.h"
#include "game/core/services/prefs/IPrefsService.h"

namespace Tarnvale::Core {
namespace {

int WholeSeconds(double seconds) {
    // The negated test also sends NaN to 0, which the cast below could not take.
    if (!(seconds > 0))
        return 0;
    double whole = std::floor(seconds);
    return whole >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(whole);
}

int SaturatingAdd(int a, int b) {
    // Compares before adding, as the sum itself could overflow; this needs b >= 0, which
    // WholeSeconds ensures.
    return a > std::numeric_limits<int>::max() - b ? std::numeric_limits<int>::max() : a + b;
}

} // namespace

// `_flushGameTime` is initialised through GameTime(), so `_loop` must stay declared before it.
AppGlobalTimerService::AppGlobalTimerService(std::shared_ptr<IPrefsService> prefs,
                                             std::shared_ptr<IAppPauseStateProvider> pause,
                                             std::shared_ptr<IAppFocusStateProvider> focus,
                                             std::shared_ptr<Engine::PlayerLoop> loop,
                                             std::string flushedSecondsPassedGlobalPrefsKey)
    : _prefs(std::move(prefs)), _pause(std::move(pause)), _focus(std::move(focus)), _loop(std::move(loop)),
      _key(std::move(flushedSecondsPassedGlobalPrefsKey)), _flushGameTime(GameTime()) {}

double AppGlobalTimerService::GameTime() const { return _loop->Time(); }

void AppGlobalTimerService::Run() {
    Engine::AddTo(_pause->AppPauseAsObservable().Subscribe([this](const bool& paused) {
        if (paused)
            Flush();
    }),
                  _disposables);
    Engine::AddTo(_focus->AppFocusAsObservable().Subscribe([this](const bool& hasFocus) {
        if (!hasFocus)
            Flush();
    }),
                  _disposables);
}

int AppGlobalTimerService::GetSecondsPassedGlobal() const {
    return SaturatingAdd(_prefs->GetInt(_key, 0), WholeSeconds(GameTime() - _flushGameTime));
}

void AppGlobalTimerService::Flush() {
    double now = GameTime();
    int stored = _prefs->GetInt(_key, 0);
    int total = SaturatingAdd(stored, WholeSeconds(now - _flushGameTime));
    // Below one whole second the baseline stays, so short stretches add up: from a baseline of 0,
    // a flush at 0.6 s stores nothing and one at 1.2 s adds 1.
    if (total > stored) {
        _prefs->SetInt(_key, total);
        _flushGameTime = now;
    }
}

void AppGlobalTimerService::Dispose() { _disposables.Dispose(); }

} // namespace Tarnvale::Core
