#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace Tarnvale::Core {

// The application's events as streams. Services never take the application callbacks
// themselves; they subscribe here and dispose their subscriptions in their Dispose.
// Every event is raised on the main thread.

/// Raised with true when the app goes to the background, false when it comes back.
class IAppPauseStateProvider {
public:
    virtual ~IAppPauseStateProvider() = default;
    virtual Engine::Observable<bool> AppPauseAsObservable() const = 0;
};

/// Raised with false when the app loses focus, true when it gets it back.
class IAppFocusStateProvider {
public:
    virtual ~IAppFocusStateProvider() = default;
    virtual Engine::Observable<bool> AppFocusAsObservable() const = 0;
};

/// Raised once when the app quits: pre-quit, then quit.
class IAppQuitProvider {
public:
    virtual ~IAppQuitProvider() = default;
    virtual Engine::Observable<Engine::Unit> AppPreQuitAsObservable() const = 0;
    virtual Engine::Observable<Engine::Unit> AppQuitAsObservable() const = 0;
};

/// Raised once per frame, in the frame loop's Update.
class IGameLoopUpdateProvider {
public:
    virtual ~IGameLoopUpdateProvider() = default;
    virtual Engine::Observable<Engine::Unit> UpdatedAsObservable() const = 0;
};

} // namespace Tarnvale::Core
