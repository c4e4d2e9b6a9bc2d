#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/presentation/ui/IScreenPresenter.h"
#include "game/presentation/ui/ScreenActionInfo.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/ScreenParameters.h"

namespace Tarnvale::Gameplay::Ui {

/// The run and stop of a screen over a pooled view of type T. A presenter can run, stop and run
/// again any number of times; its streams live as long as the presenter.
///
/// Run: take a view, Show, OnRun (the subclass fills the view), publish it as shown, forward its
/// actions, then wait for its close button ("close" is published, then Stop). Cancelling the
/// run's token closes the screen. A failure of OnRun stops the screen and leaves RunAsync with
/// the error. Stop: OnStop once per run (however often Stop is called), await Hide, give the view
/// back, then publish the stop.
///
/// The view is a scene object and may be destroyed before its presenter stops (a scene torn down
/// in any order, a run cancelled from a destructor): from then on Screen() is null, OnStop still
/// runs for what the presenter holds beside the view, and the stop neither hides the view nor gives
/// it back to the pool. An OnStop touches the view only through a non-null Screen().
///
/// Ownership: the factory outlives the presenter, and the presenter outlives its runs and stops
/// (they refer to it). Subclasses keep their own bag for what OnRun subscribes, created in OnRun
/// and disposed in OnStop.
template <typename T>
class ScreenPresenterBase : public IScreenPresenter<T> {
public:
    explicit ScreenPresenterBase(ScreenFactory& factory) : _factory(factory) {}
    /// A run or stop still pending (a popup's hide) ends without touching the presenter.
    ~ScreenPresenterBase() override {
        *_alive = false;
        if (_disposable)
            _disposable->Dispose();
    }
    ScreenPresenterBase(const ScreenPresenterBase&) = delete;
    ScreenPresenterBase& operator=(const ScreenPresenterBase&) = delete;

    T* Screen() const override { return _screen && !_screenObject.IsDestroyed() ? _screen : nullptr; }
    bool IsRunning() const override { return _screen != nullptr; }

    Engine::Task<> RunAsync(ScreenOpenType openType, Engine::CancellationToken ct) override {
        if (IsRunning())
            co_return;
        const std::uint64_t run = ++_run;
        const std::shared_ptr<bool> alive = _alive;
        try {
            _screen = _factory.template Create<T>();
            _screenObject = _screen->GetGameObject()->GetHandle();
            _stopping = false;
            _screen->Show(openType);
            OnRun(ct);
            // OnRun may stop its own run (nothing left to show): there is no view to publish then.
            if (!IsCurrentRun(run))
                co_return;
            _showSubject.OnNext(_screen);
            RunObservables();
            // A stop from anywhere ends the wait for the close button, so the run ends with its
            // screen and its coroutines do not outlive it.
            _runStop = std::make_shared<Engine::CancellationTokenSource>();
            Engine::CancellationTokenSource closeWait =
                Engine::CancellationTokenSource::CreateLinkedTokenSource(ct, _runStop->Token());
            try {
                co_await RunCloseButtonAsync(run, closeWait.Token());
            } catch (...) {
                closeWait.Dispose();
                throw;
            }
            closeWait.Dispose();
        } catch (const Engine::OperationCanceledException&) {
            // A token left over from an earlier run must not close a later one.
            if (*alive && run == _run)
                Stop();
            co_return;
        } catch (...) {
            if (*alive && run == _run)
                Stop();
            throw;
        }
    }

    void Stop() override {
        if (!IsRunning() || _stopping)
            return;
        _stopping = true;
        // Taken out first: a stop handler may start the next run, with a source of its own.
        std::shared_ptr<Engine::CancellationTokenSource> runStop = std::move(_runStop);
        StopAsync(_run).Forget();
        if (runStop) {
            runStop->Cancel();
            runStop->Dispose();
        }
    }

    Engine::Observable<Engine::Unit> OnStopAsObservable() const override { return _stopSubject.AsObservable(); }
    /// Every action of the running view, and the framework's "close".
    Engine::Observable<ScreenActionInfo> OnActionAsObservable() const { return _actionSubject.AsObservable(); }
    /// The view, each time a run has shown it.
    Engine::Observable<T*> OnShownAsObservable() const { return _showSubject.AsObservable(); }

protected:
    /// Fills the view of a new run; `ct` is the run's token.
    virtual void OnRun(Engine::CancellationToken ct) { (void)ct; }
    /// Releases what OnRun took; runs once per run, before the view hides.
    virtual void OnStop() {}

    ScreenFactory& Factory() const { return _factory; }

private:
    void RunObservables() {
        _disposable = std::make_shared<Engine::CompositeDisposable>();
        _disposable->Add(
            _screen->OnScreenActionAsObservable().Subscribe([this](const ScreenActionInfo& info) { _actionSubject.OnNext(info); }));
    }

    bool IsCurrentRun(std::uint64_t run) const { return run == _run && IsRunning() && !_stopping; }

    Engine::Task<> RunCloseButtonAsync(std::uint64_t run, Engine::CancellationToken ct) {
        // The loop ends once the run is stopping: a press during a popup's hide closes nothing more.
        const std::shared_ptr<bool> alive = _alive;
        while (IsCurrentRun(run)) {
            T* view = Screen();
            if (!view || !view->CloseButton())
                co_return;
            co_await Engine::FirstAsync(view->OnCloseButtonClickAsObservable(), ct);
            if (!*alive || !IsCurrentRun(run))
                co_return;
            _actionSubject.OnNext(ScreenActionInfo(std::string(ScreenParameters::Close), view));
            Stop();
        }
    }

    Engine::Task<> StopAsync(std::uint64_t run) {
        const std::shared_ptr<bool> alive = _alive;
        OnStop();
        if (T* view = Screen()) {
            try {
                co_await view->Hide();
            } catch (const Engine::OperationCanceledException&) {
                // A popup destroyed during its hide cancels the wait; the stop ends without it.
                if (*alive && Screen() == view)
                    throw;
            }
            if (!*alive || !IsRunning() || run != _run)
                co_return;
            // A view destroyed during its hide does not go back to the pool.
            if (Screen() == view)
                _factory.Destroy(view);
        }
        _screen = nullptr;
        _screenObject = {};
        _stopping = false;
        // The bag goes before the stop is published: a stop handler may start the next run,
        // whose forwarding must survive.
        if (auto bag = std::move(_disposable))
            bag->Dispose();
        _stopSubject.OnNext(Engine::Unit{});
    }

    ScreenFactory& _factory;
    T* _screen = nullptr;
    /// Tells whether the view went with its scene before the stop.
    Engine::Handle<Engine::GameObject> _screenObject;
    Engine::Subject<ScreenActionInfo> _actionSubject;
    Engine::Subject<T*> _showSubject;
    Engine::Subject<Engine::Unit> _stopSubject;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    /// Cancelled by Stop: ends the current run's wait for its close button.
    std::shared_ptr<Engine::CancellationTokenSource> _runStop;
    std::uint64_t _run = 0;
    bool _stopping = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Gameplay::Ui
