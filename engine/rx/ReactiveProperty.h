#pragma once

#include <memory>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ObserverList.h"

namespace Engine {

/// A value that tells its observers when it changes.
///
/// Subscribe sends the current value at once, then every change. `SetValue` notifies only when the
/// new value differs (operator==) from the current one. Setting from inside a handler is allowed:
/// the nested change reaches every observer, and the observers the outer notification had not
/// reached yet get only the newer value.
///
/// Ownership: the owner keeps the property and hands out `const IReadOnlyReactiveProperty<T>&`
/// or AsObservable(); subscribers dispose their own subscriptions. `Dispose` completes the
/// current observers; a later subscriber gets only the completion, and later values are stored
/// but not sent.
template <typename T>
class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : _state(std::make_shared<State>(std::move(initial))) {}
    /// A fresh property holding the same value and no observers (a copied component's own state).
    ReactiveProperty(const ReactiveProperty& other) : ReactiveProperty(other.Value()) {}
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const override { return _state->value; }

    /// Stores `value`; notifies when it differs from the current value.
    void SetValue(const T& value) {
        // A local reference: a handler may destroy this property while it is notified.
        auto state = _state;
        if (state->value == value)
            return;
        state->value = value;
        const unsigned version = ++state->version;
        if (state->disposed)
            return;
        // A handler that sets the value again has already sent the newer value to everyone; the
        // rest of this walk would only hand out a stale one.
        state->observers->ForEach([&](IObserver<T>& observer) {
            if (state->version == version)
                observer.OnNext(state->value);
        });
    }

    void Dispose() {
        auto state = _state;
        if (state->disposed)
            return;
        state->disposed = true;
        auto list = state->observers;
        struct ClearOnExit {
            ObserverList<T>& list;
            ~ClearOnExit() { list.Clear(); }
        } clear{*list};
        list->ForEach([](IObserver<T>& observer) { observer.OnCompleted(); });
    }

    bool HasObservers() const { return !_state->observers->Empty(); }

    Observable<T> AsObservable() const override { return Observable<T>(_state); }

private:
    struct State final : IObservable<T> {
        explicit State(T initial) : value(std::move(initial)) {}
        T value;
        std::shared_ptr<ObserverList<T>> observers = std::make_shared<ObserverList<T>>();
        unsigned version = 0;
        bool disposed = false;

        DisposablePtr Subscribe(std::shared_ptr<IObserver<T>> observer) override {
            if (disposed) {
                observer->OnCompleted();
                return Disposable::Empty();
            }
            // Attached before the replay, so the observer may dispose itself from the replayed value.
            auto subscription = observers->Add(observer);
            observer->OnNext(value);
            return subscription;
        }
    };

    std::shared_ptr<State> _state;
};

} // namespace Engine
