#pragma once

#include <exception>
#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace Engine {

/// A stream its owner raises by hand.
///
/// Items go to the observers attached at the moment of OnNext, in subscription order. After
/// OnError or OnCompleted the subject ignores further items, and a late subscriber gets the end
/// (the error or the completion) at once. Subscribing or disposing from inside a handler is safe:
/// a new observer gets the next item, a disposed one gets nothing more.
///
/// Ownership: the owner keeps the Subject (usually a field) and hands out AsObservable(); each
/// subscriber disposes its own subscription. `Dispose` detaches everyone and refuses later use.
/// Observers live as long as the subject's shared state, which the handed-out streams share.
/// A moved-from subject must not be used.
template <typename T>
class Subject {
public:
    Subject() : _state(std::make_shared<State>()) {}
    /// A fresh subject with no observers: a copied component gets its own streams, never the
    /// original's subscribers.
    Subject(const Subject&) : Subject() {}
    Subject& operator=(const Subject&) = delete;
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&&) noexcept = default;

    /// Sends `value` to the current observers. Throws ObjectDisposedException after Dispose.
    void OnNext(const T& value) { _state->OnNext(value); }
    /// Ends the stream with an error; an observer without an error handler raises it again here.
    void OnError(std::exception_ptr error) { _state->End(error); }
    /// Ends the stream.
    void OnCompleted() { _state->End(nullptr); }
    /// Detaches every observer without ending the stream; later calls throw ObjectDisposedException.
    void Dispose() { _state->Dispose(); }

    bool HasObservers() const { return !_state->observers->Empty(); }
    bool IsDisposed() const { return _state->disposed; }

    Observable<T> AsObservable() const { return Observable<T>(_state); }

    template <typename... Args>
    DisposablePtr Subscribe(Args&&... args) const {
        return AsObservable().Subscribe(std::forward<Args>(args)...);
    }

private:
    struct State final : IObservable<T> {
        std::shared_ptr<ObserverList<T>> observers = std::make_shared<ObserverList<T>>();
        std::exception_ptr error;
        bool completed = false;
        bool disposed = false;

        void ThrowIfDisposed() const {
            if (disposed)
                throw ObjectDisposedException("Subject");
        }

        void OnNext(const T& value) {
            ThrowIfDisposed();
            if (completed)
                return;
            auto list = observers; // the subject may be destroyed by a handler
            list->ForEach([&](IObserver<T>& observer) { observer.OnNext(value); });
        }

        void End(std::exception_ptr failure) {
            ThrowIfDisposed();
            if (completed)
                return;
            completed = true;
            error = failure;
            auto list = observers;
            struct ClearOnExit {
                ObserverList<T>& list;
                ~ClearOnExit() { list.Clear(); }
            } clear{*list};
            list->ForEach([&](IObserver<T>& observer) {
                if (failure)
                    observer.OnError(failure);
                else
                    observer.OnCompleted();
            });
        }

        void Dispose() {
            if (disposed)
                return;
            disposed = true;
            observers->Clear();
        }

        DisposablePtr Subscribe(std::shared_ptr<IObserver<T>> observer) override {
            ThrowIfDisposed();
            if (completed) {
                if (error)
                    observer->OnError(error);
                else
                    observer->OnCompleted();
                return Disposable::Empty();
            }
            return observers->Add(std::move(observer));
        }
    };

    std::shared_ptr<State> _state;
};

} // namespace Engine
