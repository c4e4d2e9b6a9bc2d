#pragma once

// Operators that combine or create sources (used by Observable.h).

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Operators.h"

namespace Engine {
namespace RxDetail {

/// Merge: one subscription per source; ends with the first error or after the last completion.
template <typename T>
class MergeObservable final : public IObservable<T> {
public:
    explicit MergeObservable(std::vector<std::shared_ptr<IObservable<T>>> sources) : _sources(std::move(sources)) {}

    DisposablePtr Subscribe(std::shared_ptr<IObserver<T>> observer) override {
        auto state = std::make_shared<State>(std::move(observer), _sources.size());
        auto handle = std::make_shared<Handle>(state);
        if (_sources.empty()) {
            state->downstream->OnCompleted();
            return handle;
        }
        for (const auto& source : _sources) {
            if (state->done)
                break;
            auto inner = std::make_shared<PassObserver<T>>(std::make_shared<Inner>(state));
            state->inner.Add(Attach<T>(*source, inner));
        }
        return handle;
    }

private:
    struct State {
        State(std::shared_ptr<IObserver<T>> downstream, std::size_t active)
            : downstream(std::move(downstream)), active(active) {}
        std::shared_ptr<IObserver<T>> downstream;
        CompositeDisposable inner;
        std::size_t active;
        bool done = false;

        void End() {
            done = true;
            inner.Dispose();
        }
    };

    struct Inner final : IObserver<T> {
        // Strong: the merged stream runs on when the subscriber drops its handle. The cycle through
        // the sources' observer lists is cut when the merge ends or a source goes away.
        explicit Inner(std::shared_ptr<State> state) : state(std::move(state)) {}
        std::shared_ptr<State> state;

        void OnNext(const T& value) override {
            if (!state->done)
                state->downstream->OnNext(value);
        }
        void OnError(std::exception_ptr error) override {
            auto s = state;
            if (s->done)
                return;
            s->End();
            s->downstream->OnError(error);
        }
        void OnCompleted() override {
            auto s = state;
            if (s->done || --s->active > 0)
                return;
            s->End();
            s->downstream->OnCompleted();
        }
    };

    struct Handle final : IDisposable {
        explicit Handle(std::shared_ptr<State> state) : state(std::move(state)) {}
        std::shared_ptr<State> state;
        void Dispose() override {
            if (!state)
                return;
            auto s = std::move(state);
            state.reset();
            s->End();
        }
    };

    std::vector<std::shared_ptr<IObservable<T>>> _sources;
};

/// A stream made from a subscribe function; the observer it is given keeps the stream contract
/// (nothing after the end) even if the function does not.
template <typename T, typename SubscribeFn>
class CreateObservable final : public IObservable<T> {
public:
    explicit CreateObservable(SubscribeFn subscribe) : _subscribe(std::move(subscribe)) {}

    DisposablePtr Subscribe(std::shared_ptr<IObserver<T>> observer) override {
        auto guarded = std::make_shared<PassObserver<T>>(std::move(observer));
        auto upstream = guarded->Upstream();
        upstream->Set(_subscribe(std::static_pointer_cast<IObserver<T>>(guarded)));
        return upstream;
    }

private:
    SubscribeFn _subscribe;
};

} // namespace RxDetail
} // namespace Engine
