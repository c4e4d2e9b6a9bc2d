#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Tarnvale::Gameplay::Ui {

class ScreenBase;

template <typename T>
class IScreenPresenter;

/// A presenter seen through its view's base type: what the world-popup registry keeps of any
/// presenter. Every `IScreenPresenter<T>` is one.
template <>
class IScreenPresenter<ScreenBase> {
public:
    virtual ~IScreenPresenter() = default;
    /// The running view; null while stopped.
    virtual ScreenBase* Screen() const = 0;
    /// Takes a view from the pool, shows and fills it, then waits for its close button. Returns at
    /// once when already running. Cancelling `ct` closes the screen.
    virtual Engine::Task<> RunAsync(ScreenOpenType openType, Engine::CancellationToken ct) = 0;
    /// True from the take of the view until it is back in the pool.
    virtual bool IsRunning() const = 0;
    /// Starts closing a running screen; does nothing when stopped or already stopping.
    virtual void Stop() = 0;
    /// Emits once each time a run has ended (view hidden and back in the pool).
    virtual Engine::Observable<Engine::Unit> OnStopAsObservable() const = 0;
};

/// A presenter over a view type T derived from ScreenBase.
template <typename T>
class IScreenPresenter : public IScreenPresenter<ScreenBase> {
public:
    /// The running view; null while stopped.
    T* Screen() const override = 0;
};

} // namespace Tarnvale::Gameplay::Ui
