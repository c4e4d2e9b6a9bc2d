#pragma once

#include <deque>
#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {

class PlayerLoop;

/// A counting semaphore for tasks of the main thread (not thread-safe). Waiters queue in the order
/// they asked; Release hands the slot to the first of them, which goes on at the loop's next
/// Update. A waiter whose token fires leaves the queue and ends with OperationCanceledException;
/// a slot it was handed meanwhile passes to the next one.
class AsyncSemaphore {
public:
    /// `initialCount` free slots of at most `maxCount`; ArgumentOutOfRangeException otherwise.
    explicit AsyncSemaphore(int initialCount = 1, int maxCount = 1, PlayerLoop* loop = nullptr);
    ~AsyncSemaphore();
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    /// Takes a slot: at once when one is free and nobody waits, else after the waiters before it.
    /// Throws ObjectDisposedException once disposed (also to tasks still waiting then).
    Task<> WaitAsync(CancellationToken ct = {});

    /// Frees a slot (or hands it to the first waiter). InvalidOperationException when every slot
    /// is already free; ObjectDisposedException once disposed.
    void Release();

    int CurrentCount() const { return _state->count; }
    int WaitingCount() const { return static_cast<int>(_state->queue.size()); }

    /// Ends the semaphore: waiting tasks end with ObjectDisposedException. A second call does nothing.
    void Dispose();
    bool IsDisposed() const { return _state->disposed; }

private:
    struct Waiter {
        bool granted = false;
    };
    struct State {
        int count = 0;
        int max = 1;
        bool disposed = false;
        std::deque<std::shared_ptr<Waiter>> queue;
        PlayerLoop* loop = nullptr;
    };

    static Task<> WaitQueuedAsync(std::shared_ptr<State> state, std::shared_ptr<Waiter> waiter, CancellationToken ct);
    static void ReleaseState(State& state);

    std::shared_ptr<State> _state;
};

} // namespace Engine
