#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Operators.h"

namespace Engine {

namespace RxDetail {

inline PlayerLoop& LoopOrCurrent(PlayerLoop* loop) {
    if (!loop)
        loop = PlayerLoop::Current();
    if (!loop)
        throw InvalidOperationException("No frame loop is running.");
    return *loop;
}

/// The frame loop holds systems by raw pointer, so a running frame subscription keeps itself alive
/// (`_self`) until it stops: at its end, on an error, or when its handle is disposed.
class FrameSubscription : public IPlayerLoopSystem {
protected:
    void StartOn(PlayerLoop& loop, std::shared_ptr<void> self) {
        _loop = &loop;
        _self = std::move(self);
        loop.AddSystem(PlayerLoopTiming::Update, PlayerLoopOrder::Scripts, this);
    }
    void StopFrames() {
        if (!_self)
            return;
        _loop->RemoveSystem(PlayerLoopTiming::Update, this);
        auto self = std::move(_self); // released last: this may be the final reference
        _self.reset();
    }
    PlayerLoop* _loop = nullptr;

private:
    std::shared_ptr<void> _self;
};

/// EveryUpdate: 0, 1, 2, ... one item per Update, from the frame after the subscription.
class EveryUpdateSubscription final : public FrameSubscription,
                                      public IDisposable,
                                      public std::enable_shared_from_this<EveryUpdateSubscription> {
public:
    explicit EveryUpdateSubscription(std::shared_ptr<IObserver<std::int64_t>> observer)
        : _observer(std::move(observer)) {}

    void Start(PlayerLoop& loop) { StartOn(loop, shared_from_this()); }
    void Dispose() override {
        StopFrames();
        _observer.reset();
    }
    void OnPlayerLoop(PlayerLoop&, PlayerLoopTiming) override {
        auto keep = shared_from_this();
        if (auto observer = _observer)
            observer->OnNext(_count++);
    }

private:
    std::shared_ptr<IObserver<std::int64_t>> _observer;
    std::int64_t _count = 0;
};

/// Delay: each item (and the completion) is passed on at the first Update whose scaled game time
/// is `seconds` past the moment it arrived; an error is passed on at once and drops what waits.
template <typename T>
class DelayObserver final : public OperatorObserver<T, T>, public FrameSubscription {
public:
    DelayObserver(std::shared_ptr<IObserver<T>> downstream, double seconds)
        : OperatorObserver<T, T>(std::move(downstream)), _seconds(seconds) {}

    void Start(PlayerLoop& loop) { StartOn(loop, this->shared_from_this()); }

    /// The subscriber's handle: detaches from the source and drops what waits.
    DisposablePtr Handle() {
        std::weak_ptr<OperatorObserver<T, T>> weak = this->shared_from_this();
        return Disposable::Create([weak] {
            if (auto self = weak.lock())
                static_cast<DelayObserver&>(*self).Stop();
        });
    }

    void OnNext(const T& value) override {
        if (!this->_done)
            _pending.push_back({_loop->Time() + _seconds, value});
    }
    void OnError(std::exception_ptr error) override {
        if (this->_done)
            return;
        auto keep = this->shared_from_this();
        Stop();
        this->_downstream->OnError(error);
    }
    void OnCompleted() override {
        if (this->_done)
            return;
        this->_done = true;
        _pending.push_back({_loop->Time() + _seconds, std::nullopt});
    }

    void OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming) override {
        auto keep = this->shared_from_this();
        // A tiny slack absorbs the float steps the clock adds up.
        const double now = loop.Time() + 1e-6;
        while (!_pending.empty() && _pending.front().due <= now && Running()) {
            auto item = std::move(_pending.front());
            _pending.pop_front();
            if (item.value) {
                this->_downstream->OnNext(*item.value);
            } else {
                Stop();
                this->_downstream->OnCompleted();
            }
        }
    }

private:
    struct Pending {
        double due;
        std::optional<T> value; // none: the completion
    };

    bool Running() const { return !_stopped; }

    void Stop() {
        if (_stopped)
            return;
        _stopped = true;
        this->_done = true;
        _pending.clear();
        this->_upstream->Dispose();
        StopFrames();
    }

    double _seconds;
    std::deque<Pending> _pending;
    bool _stopped = false;
};

template <typename T>
class DelayObservable final : public IObservable<T> {
public:
    DelayObservable(std::shared_ptr<IObservable<T>> source, double seconds, PlayerLoop* loop)
        : _source(std::move(source)), _seconds(seconds), _loop(loop) {}

    DisposablePtr Subscribe(std::shared_ptr<IObserver<T>> observer) override {
        auto& loop = LoopOrCurrent(_loop);
        auto delay = std::make_shared<DelayObserver<T>>(std::move(observer), _seconds);
        delay->Start(loop);
        auto handle = delay->Handle();
        delay->Upstream()->Set(_source->Subscribe(delay));
        return handle;
    }

private:
    std::shared_ptr<IObservable<T>> _source;
    double _seconds;
    PlayerLoop* _loop;
};

} // namespace RxDetail

} // namespace Engine
