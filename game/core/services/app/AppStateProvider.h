/*
 * Declares one object that serves four small provider interfaces, so a consumer can ask for just
 * the stream it needs. The public getters expose private subjects as Observables, which lets
 * consumers subscribe but not publish; the values come from the handlers registered in the
 * constructor.
 */
#pragma once

#include <memory>

#include "engine/async/PlayerLoop.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Subject.h"
#include "game/core/services/app/AppStateProviders.h"

namespace Engine {
class Application;
}

namespace Tarnvale::Core {

/// Turns the application's pause, focus and quit callbacks and the frame loop's Update into the
/// four provider streams. Lives for the whole run; listens from construction to Dispose.
class AppStateProvider final : public IAppPauseStateProvider,
                               public IAppFocusStateProvider,
                               public IAppQuitProvider,
                               public IGameLoopUpdateProvider,
                               public Engine::IDisposable,
                               private Engine::IPlayerLoopSystem {
public:
    using Inject = Engine::Inject<Engine::Application, Engine::PlayerLoop>;
    using Interfaces =
        Engine::Interfaces<IAppPauseStateProvider, IAppFocusStateProvider, IAppQuitProvider, IGameLoopUpdateProvider>;

    // Registers with both arguments straight away, so neither may be null.
    AppStateProvider(std::shared_ptr<Engine::Application> application, std::shared_ptr<Engine::PlayerLoop> loop);
    ~AppStateProvider() override;

    Engine::Observable<bool> AppPauseAsObservable() const override { return _appPause.AsObservable(); }
    Engine::Observable<bool> AppFocusAsObservable() const override { return _appFocus.AsObservable(); }
    // Fires just before AppQuitAsObservable, within the same quit callback.
    Engine::Observable<Engine::Unit> AppPreQuitAsObservable() const override { return _appPreQuit.AsObservable(); }
    Engine::Observable<Engine::Unit> AppQuitAsObservable() const override { return _appQuit.AsObservable(); }
    Engine::Observable<Engine::Unit> UpdatedAsObservable() const override { return _updated.AsObservable(); }

    /// Stops listening to the application and the frame loop.
    void Dispose() override;

private:
    // The loop calls this through the privately inherited IPlayerLoopSystem; it emits one Unit per
    // Update call while `_updated` has observers.
    void OnPlayerLoop(Engine::PlayerLoop& loop, Engine::PlayerLoopTiming timing) override;

    // Shared ownership keeps both sources alive until Dispose has unregistered from them.
    std::shared_ptr<Engine::Application> _application;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    Engine::Subject<bool> _appPause;
    Engine::Subject<bool> _appFocus;
    Engine::Subject<Engine::Unit> _appPreQuit;
    Engine::Subject<Engine::Unit> _appQuit;
    Engine::Subject<Engine::Unit> _updated;
    // Ids returned by Add on the callback lists; Dispose passes them back to Remove.
    int _pauseHandler = 0;
    int _focusHandler = 0;
    int _quitHandler = 0;
    // Set by the first Dispose, so that later calls do nothing.
    bool _disposed = false;
};

} // namespace Tarnvale::Core
