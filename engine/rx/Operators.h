/*
 * Builds the per-subscription chain behind the single-source stream operators. Subscribing to an
 * OperatorObservable makes a new observer through the factory, subscribes it to the source and
 * returns its upstream slot as the handle. Items pass through the derived OnNext to `_downstream`,
 * while endings set `_done`, dispose the slot and then notify downstream. No lock guards this
 * state, so calls into one subscription must not overlap between threads.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/rx/IObservable.h"
#include "engine/rx/SingleAssignmentDisposable.h"

namespace Engine {

/// Two neighbouring items of a stream, as Pairwise hands them out.
template <typename T>
struct Pair {
    T Previous;
    T Current;
};

namespace RxDetail {

/// Base of the observer an operator puts between its source and its subscriber. It ends itself
/// once (error or completion), detaches from the source when it does, and ignores the source
/// afterwards. `_upstream` is the handle the subscriber receives.
template <typename TIn, typename TOut>
class OperatorObserver : public IObserver<TIn>, public std::enable_shared_from_this<OperatorObserver<TIn, TOut>> {
public:
    explicit OperatorObserver(std::shared_ptr<IObserver<TOut>> downstream) : _downstream(std::move(downstream)) {}

    void OnError(std::exception_ptr error) override { Fail(error); }
    void OnCompleted() override { Complete(); }

    const std::shared_ptr<SingleAssignmentDisposable>& Upstream() const { return _upstream; }

protected:
    void Fail(std::exception_ptr error) {
        if (_done)
            return;
        // Set before anything else runs, so a source call that re-enters during the detach or from
        // the downstream handler finds the observer already ended.
        _done = true;
        // Detaching releases the source's reference to this observer; keep it alive until we return.
        auto self = this->shared_from_this();
        _upstream->Dispose();
        _downstream->OnError(error);
    }

    void Complete() {
        if (_done)
            return;
        _done = true;
        auto self = this->shared_from_this();
        _upstream->Dispose();
        _downstream->OnCompleted();
    }

    std::shared_ptr<IObserver<TOut>> _downstream;
    // Exists from construction, so the observer can dispose it while the source's Subscribe is
    // still running. Disposing it from outside only detaches: `_done` stays false and downstream
    // hears no completion.
    std::shared_ptr<SingleAssignmentDisposable> _upstream = std::make_shared<SingleAssignmentDisposable>();
    bool _done = false;
};

/// Subscribes an operator observer to `source` and returns the handle that detaches it.
template <typename TIn, typename Observer>
DisposablePtr Attach(IObservable<TIn>& source, std::shared_ptr<Observer> observer) {
    auto upstream = observer->Upstream();
    // The source may send items inside this call. For example, First on a ReactiveProperty matches
    // the replayed value and disposes the still empty slot; Set then receives the source's handle
    // and disposes it at once.
    upstream->Set(source.Subscribe(observer));
    return upstream;
}

/// A stream whose subscribe step is an observer factory over one source.
template <typename TIn, typename TOut, typename MakeObserver>
class OperatorObservable final : public IObservable<TOut> {
public:
    OperatorObservable(std::shared_ptr<IObservable<TIn>> source, MakeObserver make)
        : _source(std::move(source)), _make(std::move(make)) {}

    DisposablePtr Subscribe(std::shared_ptr<IObserver<TOut>> observer) override {
        // The factory runs for each subscription, so state such as a skip counter or a previous
        // item is not shared between subscribers.
        return Attach<TIn>(*_source, _make(std::move(observer)));
    }

private:
    std::shared_ptr<IObservable<TIn>> _source;
    MakeObserver _make;
};

template <typename TIn, typename TOut, typename MakeObserver>
std::shared_ptr<IObservable<TOut>> MakeOperator(std::shared_ptr<IObservable<TIn>> source, MakeObserver make) {
    return std::make_shared<OperatorObservable<TIn, TOut, MakeObserver>>(std::move(source), std::move(make));
}

// Changes no item; it adds only the `_done` gate and the upstream slot, which Merge and Create
// rely on.
template <typename T>
class PassObserver final : public OperatorObserver<T, T> {
public:
    using OperatorObserver<T, T>::OperatorObserver;
    void OnNext(const T& value) override {
        if (!this->_done)
            this->_downstream->OnNext(value);
    }
};

template <typename T, typename Predicate>
class WhereObserver final : public OperatorObserver<T, T> {
public:
    WhereObserver(std::shared_ptr<IObserver<T>> downstream, Predicate predicate)
        : OperatorObserver<T, T>(std::move(downstream)), _predicate(std::move(predicate)) {}

    void OnNext(const T& value) override {
        if (this->_done)
            return;
        bool passes = false;
        try {
            passes = static_cast<bool>(_predicate(value));
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        // Outside the try block, so an exception from downstream is not mistaken for a failing
        // predicate and does not end the stream through Fail.
        if (passes)
            this->_downstream->OnNext(value);
    }

private:
    Predicate _predicate;
};

template <typename TIn, typename TOut, typename Selector>
class SelectObserver final : public OperatorObserver<TIn, TOut> {
public:
    SelectObserver(std::shared_ptr<IObserver<TOut>> downstream, Selector selector)
        : OperatorObserver<TIn, TOut>(std::move(downstream)), _selector(std::move(selector)) {}

    void OnNext(const TIn& value) override {
        if (this->_done)
            return;
        // The optional lets the result be built inside the try and sent after it, without needing
        // TOut to have a default constructor.
        std::optional<TOut> result;
        try {
            result.emplace(_selector(value));
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        this->_downstream->OnNext(*result);
    }

private:
    Selector _selector;
};

template <typename T>
class SkipObserver final : public OperatorObserver<T, T> {
public:
    SkipObserver(std::shared_ptr<IObserver<T>> downstream, int count)
        : OperatorObserver<T, T>(std::move(downstream)), _remaining(count) {}

    void OnNext(const T& value) override {
        if (this->_done)
            return;
        // With a count of 2, the items 5, 6, 7 take the counter from 2 to 1 to 0 and only 7 is
        // sent. A count of 0 lets everything through.
        if (_remaining > 0) {
            --_remaining;
            return;
        }
        this->_downstream->OnNext(value);
    }

private:
    int _remaining;
};

// The items 1, 2, 3 give (1, 2) and (2, 3); a stream of one item gives no pair, just its ending.
template <typename T>
class PairwiseObserver final : public OperatorObserver<T, Pair<T>> {
public:
    using OperatorObserver<T, Pair<T>>::OperatorObserver;

    void OnNext(const T& value) override {
        if (this->_done)
            return;
        if (!_previous) {
            _previous.emplace(value);
            return;
        }
        Pair<T> pair{std::move(*_previous), value};
        // Stored before the pair is sent, so an item published from within the downstream handler
        // is paired with this one and not with a moved-from value.
        _previous.emplace(value);
        this->_downstream->OnNext(pair);
    }

private:
    std::optional<T> _previous;
};

template <typename T, typename Predicate>
class FirstObserver final : public OperatorObserver<T, T> {
public:
    FirstObserver(std::shared_ptr<IObserver<T>> downstream, Predicate predicate)
        : OperatorObserver<T, T>(std::move(downstream)), _predicate(std::move(predicate)) {}

    void OnNext(const T& value) override {
        if (this->_done)
            return;
        bool matches = false;
        try {
            matches = static_cast<bool>(_predicate(value));
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        if (!matches)
            return;
        // Ends by hand because Complete would have to come after the item, leaving `_done` false
        // while the handler runs; a nested item could then match too.
        this->_done = true;
        auto self = this->shared_from_this();
        this->_upstream->Dispose();
        this->_downstream->OnNext(value);
        this->_downstream->OnCompleted();
    }

    void OnCompleted() override {
        // Reached with `_done` unset only when no item matched. After a match, Fail returns early
        // and a late completion has no effect.
        this->Fail(std::make_exception_ptr(InvalidOperationException("Sequence contains no elements.")));
    }

private:
    Predicate _predicate;
};

} // namespace RxDetail
} // namespace Engine
