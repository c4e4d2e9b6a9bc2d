#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

/// One unit of work queued on the pool; the caller owns it and keeps it alive until Run() is called.
class ThreadPoolItem {
public:
    virtual ~ThreadPoolItem() = default;
    /// Runs on a worker thread.
    virtual void Run() noexcept = 0;

private:
    friend class ThreadPool;
    ThreadPoolItem* _next = nullptr;
};

/// The engine's small worker pool (save writes, config parsing). Items run in the order queued, on any
/// worker. Destroying the pool finishes the items already queued, then joins the workers.
class ThreadPool {
public:
    explicit ThreadPool(int workerCount);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// The process-wide pool (two workers), started on first use.
    static ThreadPool& Shared();

    /// Queues `item` (thread-safe, allocation-free).
    void Post(ThreadPoolItem* item) noexcept;

    /// True on one of this pool's workers.
    bool IsWorkerThread() const noexcept;

    /// True while no item is queued or running. A snapshot: an item may be posted right after.
    bool IsIdle() const noexcept;
    /// Blocks until no item is queued or running, at most `timeout`; true when idle. Items that running
    /// ones post count too, so a chain of work is waited for whole. Not from a worker (it would wait on itself).
    bool WaitIdle(std::chrono::milliseconds timeout) const;

    /// While held, queued items wait and new ones queue behind them; releasing lets the workers take
    /// them again. A scripted run holds its pools during each frame, so work a frame posts never ends
    /// in the middle of that frame (where the frame may or may not see it, as the machine's speed
    /// decides). Nothing may block on the pool's items while it is held.
    void SetHeld(bool held);

    /// A test hook: every item starts this much later on its worker, as on a slow device.
    void SetItemDelay(std::chrono::microseconds delay) noexcept { _itemDelayMicros.store(delay.count()); }

private:
    void WorkerMain();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    mutable std::condition_variable _idle;
    ThreadPoolItem* _head = nullptr;
    ThreadPoolItem* _tail = nullptr;
    int _running = 0;
    std::atomic<long long> _itemDelayMicros{0};
    bool _stopping = false;
    bool _held = false;
    std::vector<std::thread> _workers;
};

} // namespace Engine
