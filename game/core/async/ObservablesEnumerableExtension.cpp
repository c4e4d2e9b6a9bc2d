/*
 * Combines a list of int or float streams into one stream of running sums. Each subscription
 * builds one shared state; the callbacks given to the sources write into it by list position, and
 * it alone talks to the downstream observer. The sources, the subscribe loop and the returned
 * handle share its done flag, and source callbacks that come after it is set are ignored.
 */
#include "game/core/async/ObservablesEnumerableExtension.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "game/core/utils/collections/ListExtension.h"

namespace Tarnvale::Utils::ObservablesEnumerableExtension {
namespace {

template <typename T>
struct LatestSumState : std::enable_shared_from_this<LatestSumState<T>> {
    LatestSumState(std::shared_ptr<Engine::IObserver<T>> downstream, std::size_t count)
        : downstream(std::move(downstream)), latest(count, T{}), seen(count, false), active(count) {}

    std::shared_ptr<Engine::IObserver<T>> downstream;
    std::vector<T> latest;
    // Tells a stream whose latest value really is 0 from one that has produced nothing yet.
    std::vector<bool> seen;
    std::size_t seenCount = 0;
    std::size_t active;
    bool done = false;
    Engine::CompositeDisposable subscriptions;

    void OnNext(std::size_t index, const T& value) {
        if (done)
            return;
        latest[index] = value;
        if (!seen[index]) {
            seen[index] = true;
            ++seenCount;
        }
        // With streams at 2, 5 and nothing, seenCount is 2 of 3 and no sum goes out. A first 1
        // from the third gives 8.
        if (seenCount == latest.size())
            downstream->OnNext(ListExtension::SumNonAlloc(latest));
    }
    void OnError(std::exception_ptr error) {
        if (done)
            return;
        // Set before the disposal and the downstream call, so a callback that re-enters finds the
        // sum already ended.
        done = true;
        auto self = this->shared_from_this(); // the subscriptions hold the last references
        subscriptions.Dispose();
        downstream->OnError(error);
    }
    void OnCompleted() {
        // A completed stream's last value stays in the sums. With two streams, the first
        // completion lowers active to 1 and returns; the second ends the sum.
        if (done || --active > 0)
            return;
        done = true;
        auto self = this->shared_from_this();
        subscriptions.Dispose();
        downstream->OnCompleted();
    }
};

template <typename T>
Engine::Observable<T> LatestSum(const std::vector<Engine::Observable<T>>& observables) {
    for (const auto& observable : observables)
        if (!observable)
            throw Engine::ArgumentNullException("observables");
    // The lambda keeps its own copy of the list, so a later subscription does not need the
    // caller's vector.
    return Engine::Observable<T>::Create(
        [observables](std::shared_ptr<Engine::IObserver<T>> observer) -> Engine::DisposablePtr {
            auto state = std::make_shared<LatestSumState<T>>(std::move(observer), observables.size());
            if (observables.empty()) {
                state->done = true;
                state->downstream->OnCompleted();
                return Engine::Disposable::Empty();
            }
            // Strong references, as Merge keeps them: the sum runs on when the subscriber drops its
            // handle. The cycle through the sources' observer lists is cut when the sum ends.
            for (std::size_t i = 0; i < observables.size() && !state->done; ++i) {
                // A source may fail inside its own Subscribe call; the loop condition then leaves
                // the remaining sources unsubscribed.
                state->subscriptions.Add(observables[i].Subscribe(
                    [state, i](const T& value) { state->OnNext(i, value); },
                    [state](std::exception_ptr error) { state->OnError(error); },
                    [state] { state->OnCompleted(); }));
            }
            return Engine::Disposable::Create([state] {
                state->done = true;
                state->subscriptions.Dispose();
            });
        });
}

} // namespace

Engine::Observable<int> LatestSumNonAlloc(const std::vector<Engine::Observable<int>>& observables) {
    return LatestSum(observables);
}

Engine::Observable<float> LatestSumNonAlloc(const std::vector<Engine::Observable<float>>& observables) {
    return LatestSum(observables);
}

} // namespace Tarnvale::Utils::ObservablesEnumerableExtension
