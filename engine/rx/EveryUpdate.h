#pragma once

#include <cstdint>

#include "engine/rx/Observable.h"

namespace Engine {

/// One item per frame at Update (0, 1, 2, ...), from the frame after the subscription, on `loop`
/// (null: PlayerLoop::Current() at subscription). Never completes: the subscriber disposes its
/// handle, and the loop must outlive the subscription. Allocates only when subscribed.
inline Observable<std::int64_t> EveryUpdate(PlayerLoop* loop = nullptr) {
    return Observable<std::int64_t>::Create([loop](std::shared_ptr<IObserver<std::int64_t>> observer) -> DisposablePtr {
        auto& target = RxDetail::LoopOrCurrent(loop);
        auto subscription = std::make_shared<RxDetail::EveryUpdateSubscription>(std::move(observer));
        subscription->Start(target);
        return subscription;
    });
}

} // namespace Engine
