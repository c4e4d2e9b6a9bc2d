#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/core/services/app/AppStateProviders.h"

namespace Engine {
class PlayerLoop;
}

namespace Tarnvale::Core {

class IPrefsService;

/// Total whole seconds of game time played over all runs. The count is flushed to the prefs when
/// the app is paused or loses focus; the fraction of a second left at a flush is dropped.
class AppGlobalTimerService final : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<IPrefsService, IAppPauseStateProvider, IAppFocusStateProvider, Engine::PlayerLoop>;

    /// `flushedSecondsPassedGlobalPrefsKey`: "SecondsPassedGlobal" in the game.
    AppGlobalTimerService(std::shared_ptr<IPrefsService> prefs, std::shared_ptr<IAppPauseStateProvider> pause,
                          std::shared_ptr<IAppFocusStateProvider> focus, std::shared_ptr<Engine::PlayerLoop> loop,
                          std::string flushedSecondsPassedGlobalPrefsKey);

    /// Subscribes to pause and focus.
    void Run();
    /// The stored seconds plus the whole seconds of game time since the last flush.
    int GetSecondsPassedGlobal() const;
    void Dispose() override;

private:
    void Flush();
    double GameTime() const;

    std::shared_ptr<IPrefsService> _prefs;
    std::shared_ptr<IAppPauseStateProvider> _pause;
    std::shared_ptr<IAppFocusStateProvider> _focus;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    std::string _key;
    double _flushGameTime;
    Engine::CompositeDisposable _disposables;
};

} // namespace Tarnvale::Core
