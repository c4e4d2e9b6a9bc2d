/*
 * Counts free slots for coroutines and queues those that find none, in a state that waiting
 * coroutines co-own, so it can outlive the semaphore. WaitAsync takes a slot synchronously or
 * queues a waiter whose coroutine polls a flag on the frame loop. A release sets that flag on the
 * front waiter instead of raising the count, so the count stays 0 while anyone is queued.
 */
#include "engine/async/AsyncSemaphore.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"

namespace Engine {

AsyncSemaphore::AsyncSemaphore(int initialCount, int maxCount, PlayerLoop* loop) : _state(std::make_shared<State>()) {
    if (maxCount < 1 || initialCount < 0 || initialCount > maxCount)
        throw ArgumentOutOfRangeException("A semaphore needs 0 <= initialCount <= maxCount and maxCount >= 1");
    _state->count = initialCount;
    _state->max = maxCount;
    _state->loop = loop;
}

AsyncSemaphore::~AsyncSemaphore() { Dispose(); }

Task<> AsyncSemaphore::WaitAsync(CancellationToken ct) {
    if (_state->disposed)
        throw ObjectDisposedException("AsyncSemaphore");
    ct.ThrowIfCancellationRequested();
    if (_state->count > 0 && _state->queue.empty()) {
        --_state->count;
        return CompletedTask();
    }
    auto waiter = std::make_shared<Waiter>();
    _state->queue.push_back(waiter);
    return WaitQueuedAsync(_state, std::move(waiter), std::move(ct));
}

Task<> AsyncSemaphore::WaitQueuedAsync(std::shared_ptr<State> state, std::shared_ptr<Waiter> waiter,
                                       CancellationToken ct) {
    // Disposal is tested too, because Dispose empties the queue without granting anything and a
    // waiter would otherwise poll on.
    auto handed = [state, waiter] { return waiter->granted || state->disposed; };
    try {
        co_await WaitUntil(handed, ct, PlayerLoopTiming::Update, state->loop);
    } catch (const OperationCanceledException&) {
        if (waiter->granted && !state->disposed)
            ReleaseState(*state); // handed over in the frame it gave up: pass it on
        else
            state->queue.erase(std::remove(state->queue.begin(), state->queue.end(), waiter), state->queue.end());
        throw;
    }
    // A grant made before the disposal still completes normally; waking without one means the
    // semaphore was disposed.
    if (!waiter->granted)
        throw ObjectDisposedException("AsyncSemaphore");
}

void AsyncSemaphore::ReleaseState(State& state) {
    if (!state.queue.empty()) {
        state.queue.front()->granted = true;
        state.queue.pop_front();
        return;
    }
    // With max 1 and count 1, another release throws, so count never exceeds max.
    if (state.count >= state.max)
        throw InvalidOperationException("The semaphore has no slot taken to release");
    ++state.count;
}

void AsyncSemaphore::Release() {
    if (_state->disposed)
        throw ObjectDisposedException("AsyncSemaphore");
    ReleaseState(*_state);
}

void AsyncSemaphore::Dispose() {
    if (_state->disposed)
        return;
    _state->disposed = true;
    _state->queue.clear();
}

} // namespace Engine
