/*
 * Forwards application callbacks and the frame tick into the subjects behind the provider streams.
 * Everything is registered in the constructor and taken back in Dispose.
 */
#include "game/core/services/app/AppStateProvider.h"

#include "engine/platform/Application.h"

namespace Tarnvale::Core {

AppStateProvider::AppStateProvider(std::shared_ptr<Engine::Application> application,
                                   std::shared_ptr<Engine::PlayerLoop> loop)
    : _application(std::move(application)), _loop(std::move(loop)) {
    // A provider has no Init: it must hear the first pause even if it comes before any service runs.
    _pauseHandler = _application->PauseCallbacks().Add([this](bool paused) {
        if (_appPause.HasObservers())
            _appPause.OnNext(paused);
    });
    _focusHandler = _application->FocusCallbacks().Add([this](bool focus) {
        if (_appFocus.HasObservers())
            _appFocus.OnNext(focus);
    });
    // Pre-quit goes out first, so its observers can act before the quit observers are told.
    _quitHandler = _application->QuitCallbacks().Add([this] {
        _appPreQuit.OnNext(Engine::Unit{});
        _appQuit.OnNext(Engine::Unit{});
    });
    _loop->AddSystem(Engine::PlayerLoopTiming::Update, Engine::PlayerLoopOrder::Scripts, this);
}

// The callbacks and the loop entry hold a raw `this`, so they must be gone before the object is.
AppStateProvider::~AppStateProvider() { Dispose(); }

void AppStateProvider::OnPlayerLoop(Engine::PlayerLoop&, Engine::PlayerLoopTiming) {
    if (_updated.HasObservers())
        _updated.OnNext(Engine::Unit{});
}

void AppStateProvider::Dispose() {
    // The destructor calls this again after an explicit Dispose; the handlers are removed only
    // once.
    if (_disposed)
        return;
    _disposed = true;
    _application->PauseCallbacks().Remove(_pauseHandler);
    _application->FocusCallbacks().Remove(_focusHandler);
    _application->QuitCallbacks().Remove(_quitHandler);
    _loop->RemoveSystem(Engine::PlayerLoopTiming::Update, this);
}

} // namespace Tarnvale::Core
