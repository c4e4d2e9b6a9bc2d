#pragma once

#include <exception>
#include <memory>
#include <optional>

#include "engine/core/Exceptions.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObserverList.h"

namespace Engine {

/// A one-shot result: OnNext only remembers the latest value; OnCompleted hands that value (if
/// any) and the completion to every observer, and every later subscriber gets the same at once.
/// An error replaces the result for current and later subscribers.
///
/// Ownership: as for Subject: the owner keeps it, subscribers dispose their own subscriptions;
/// a moved-from subject must not be used.
template <typename T>
class AsyncSubject {
public:
    AsyncSubject() : _state(std::make_shared<State>()) {}
    /// A fresh, pending subject (see Subject's copy).
    AsyncSubject(const AsyncSubject&) : AsyncSubject() {}
    AsyncSubject& operator=(const AsyncSubject&) = delete;
    AsyncSubject(AsyncSubject&&) noexcept = default;
    AsyncSubject& operator=(AsyncSubject&&) noexcept = default;

    /// Remembers `value` as the result; ignored once the subject has ended.
    void OnNext(const T& value) {
        if (!_state->completed)
            _state->value = value;
    }
    void OnError(std::exception_ptr error) { _state->End(error); }
    void OnCompleted() { _state->End(nullptr); }

    bool IsCompleted() const { return _state->completed; }
    bool HasValue() const { return _state->value.has_value(); }

    Observable<T> AsObservable() const { return Observable<T>(_state); }

    template <typename... Args>
    DisposablePtr Subscribe(Args&&... args) const {
        return AsObservable().Subscribe(std::forward<Args>(args)...);
    }

private:
    struct State final : IObservable<T> {
        std::shared_ptr<ObserverList<T>> observers = std::make_shared<ObserverList<T>>();
        std::optional<T> value;
        std::exception_ptr error;
        bool completed = false;

        void Deliver(IObserver<T>& observer) const {
            if (error) {
                observer.OnError(error);
                return;
            }
            if (value)
                observer.OnNext(*value);
            observer.OnCompleted();
        }

        void End(std::exception_ptr failure) {
            if (completed)
                return;
            completed = true;
            error = failure;
            auto list = observers;
            struct ClearOnExit {
                ObserverList<T>& list;
                ~ClearOnExit() { list.Clear(); }
            } clear{*list};
            list->ForEach([&](IObserver<T>& observer) { Deliver(observer); });
        }

        DisposablePtr Subscribe(std::shared_ptr<IObserver<T>> observer) override {
            if (completed) {
                Deliver(*observer);
                return Disposable::Empty();
            }
            return observers->Add(std::move(observer));
        }
    };

    std::shared_ptr<State> _state;
};

} // namespace Engine
