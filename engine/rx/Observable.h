#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/rx/FrameOperators.h"
#include "engine/rx/IObservable.h"
#include "engine/rx/Operators.h"
#include "engine/rx/SourceOperators.h"

namespace Engine {

/// A typed stream handle: a shared reference to an IObservable<T> with the operators the game
/// chains on it (`x.Where(...).Select(...).Subscribe(...)`). Copying the handle shares the stream.
///
/// Operators are cold wrappers: each subscription to an operator subscribes once to its source.
/// A predicate or selector that throws ends that subscription with the error; an exception thrown
/// by the subscriber's own handler reaches whoever published the item.
///
/// Ownership: every Subscribe returns a handle that the subscriber must dispose when it no longer
/// wants items (usually by adding it to its CompositeDisposable). Dropping the handle does not end
/// the subscription; the stream ending (error or completion) does.
template <typename T>
class Observable {
public:
    using ValueType = T;

    /// A null handle; Subscribe on it throws.
    Observable() = default;
    explicit Observable(std::shared_ptr<IObservable<T>> source) : _source(std::move(source)) {}

    explicit operator bool() const { return _source != nullptr; }
    const std::shared_ptr<IObservable<T>>& Source() const { return _source; }

    DisposablePtr Subscribe(std::shared_ptr<IObserver<T>> observer) const {
        if (!_source)
            throw InvalidOperationException("Subscribe called on an empty observable.");
        if (!observer)
            throw ArgumentNullException("observer");
        return _source->Subscribe(std::move(observer));
    }
    /// Items only; an error is raised again on the publishing thread.
    DisposablePtr Subscribe(std::function<void(const T&)> onNext) const {
        return Subscribe(std::move(onNext), nullptr, nullptr);
    }
    /// Items and completion; an error is raised again on the publishing thread.
    DisposablePtr Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted) const {
        return Subscribe(std::move(onNext), nullptr, std::move(onCompleted));
    }
    DisposablePtr Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                            std::function<void()> onCompleted = nullptr) const {
        return Subscribe(std::make_shared<AnonymousObserver<T>>(std::move(onNext), std::move(onError),
                                                                std::move(onCompleted)));
    }

    /// Only the items for which `predicate(item)` holds.
    template <typename Predicate>
    Observable<T> Where(Predicate predicate) const {
        auto make = [predicate](std::shared_ptr<IObserver<T>> down) {
            return std::make_shared<RxDetail::WhereObserver<T, Predicate>>(std::move(down), predicate);
        };
        return Observable<T>(RxDetail::MakeOperator<T, T>(Checked(), std::move(make)));
    }

    /// Each item turned into `selector(item)`.
    template <typename Selector, typename TOut = std::decay_t<std::invoke_result_t<Selector&, const T&>>>
    Observable<TOut> Select(Selector selector) const {
        auto make = [selector](std::shared_ptr<IObserver<TOut>> down) {
            return std::make_shared<RxDetail::SelectObserver<T, TOut, Selector>>(std::move(down), selector);
        };
        return Observable<TOut>(RxDetail::MakeOperator<T, TOut>(Checked(), std::move(make)));
    }

    /// All items but the first `count` of each subscription.
    Observable<T> Skip(int count) const {
        if (count < 0)
            throw ArgumentOutOfRangeException("Skip count must not be negative.");
        auto make = [count](std::shared_ptr<IObserver<T>> down) {
            return std::make_shared<RxDetail::SkipObserver<T>>(std::move(down), count);
        };
        return Observable<T>(RxDetail::MakeOperator<T, T>(Checked(), std::move(make)));
    }

    /// Each item with the one before it; the first item of a subscription only primes the pair.
    Observable<Pair<T>> Pairwise() const {
        auto make = [](std::shared_ptr<IObserver<Pair<T>>> down) {
            return std::make_shared<RxDetail::PairwiseObserver<T>>(std::move(down));
        };
        return Observable<Pair<T>>(RxDetail::MakeOperator<T, Pair<T>>(Checked(), std::move(make)));
    }

    /// The first item, then completion; a source that completes first fails with
    /// InvalidOperationException. The source subscription ends at the first item.
    Observable<T> First() const {
        return First([](const T&) { return true; });
    }
    /// The first item for which `predicate` holds, then completion.
    template <typename Predicate>
    Observable<T> First(Predicate predicate) const {
        auto make = [predicate](std::shared_ptr<IObserver<T>> down) {
            return std::make_shared<RxDetail::FirstObserver<T, Predicate>>(std::move(down), predicate);
        };
        return Observable<T>(RxDetail::MakeOperator<T, T>(Checked(), std::move(make)));
    }

    /// The items of this stream and of `other` as they come.
    Observable<T> Merge(const Observable<T>& other) const { return Merge(std::vector<Observable<T>>{*this, other}); }

    /// The items of every source as they come; completes when all have completed, fails with the
    /// first error. An empty list completes at once.
    static Observable<T> Merge(const std::vector<Observable<T>>& sources) {
        std::vector<std::shared_ptr<IObservable<T>>> raw;
        raw.reserve(sources.size());
        for (const auto& source : sources)
            raw.push_back(source.Checked());
        return Observable<T>(std::make_shared<RxDetail::MergeObservable<T>>(std::move(raw)));
    }

    /// Each item, and the completion, `seconds` of scaled game time later, at the Update of `loop`
    /// (null: PlayerLoop::Current() at subscription); an error passes at once. Disposing the handle
    /// drops the items still waiting. The loop must outlive the subscription.
    Observable<T> Delay(double seconds, PlayerLoop* loop = nullptr) const {
        if (!(seconds >= 0))
            throw ArgumentOutOfRangeException("Delay must not be negative.");
        return Observable<T>(std::make_shared<RxDetail::DelayObservable<T>>(Checked(), seconds, loop));
    }

    /// A stream whose subscription runs `subscribe(observer)`; it returns what ends that subscription.
    /// Calls the function makes on the observer after an error or completion are ignored.
    template <typename SubscribeFn>
    static Observable<T> Create(SubscribeFn subscribe) {
        return Observable<T>(std::make_shared<RxDetail::CreateObservable<T, SubscribeFn>>(std::move(subscribe)));
    }

private:
    const std::shared_ptr<IObservable<T>>& Checked() const {
        if (!_source)
            throw InvalidOperationException("Operator applied to an empty observable.");
        return _source;
    }

    std::shared_ptr<IObservable<T>> _source;
};

} // namespace Engine
