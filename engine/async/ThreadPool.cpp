/*
 * Runs queued items on a fixed set of threads. Post appends to an intrusive list and wakes a
 * worker; WorkerMain takes the head under the same mutex and runs it unlocked. That mutex also
 * guards the running count and the stop and hold flags, so idleness is read from one consistent
 * state.
 */
#include "engine/async/ThreadPool.h"

#include "engine/core/Exceptions.h"

namespace Engine {

ThreadPool::ThreadPool(int workerCount) {
    if (workerCount < 1)
        throw ArgumentOutOfRangeException("A thread pool needs at least one worker.");
    _workers.reserve(static_cast<std::size_t>(workerCount));
    for (int i = 0; i < workerCount; ++i)
        _workers.emplace_back([this] { WorkerMain(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& worker : _workers)
        worker.join();
}

ThreadPool& ThreadPool::Shared() {
    static ThreadPool pool(2);
    return pool;
}

void ThreadPool::Post(ThreadPoolItem* item) noexcept {
    {
        std::lock_guard lock(_mutex);
        // A worker leaves the link set when it takes an item, so an item queued again would
        // otherwise drag an old chain behind it.
        item->_next = nullptr;
        if (_tail)
            _tail->_next = item;
        else
            _head = item;
        _tail = item;
    }
    _wake.notify_one();
}

void ThreadPool::SetHeld(bool held) {
    {
        std::lock_guard lock(_mutex);
        _held = held;
    }
    if (!held)
        _wake.notify_all();
}

bool ThreadPool::IsWorkerThread() const noexcept {
    auto id = std::this_thread::get_id();
    for (const auto& worker : _workers)
        if (worker.get_id() == id)
            return true;
    return false;
}

bool ThreadPool::IsIdle() const noexcept {
    std::lock_guard lock(_mutex);
    return !_head && _running == 0;
}

bool ThreadPool::WaitIdle(std::chrono::milliseconds timeout) const {
    if (IsWorkerThread())
        throw InvalidOperationException("A thread pool's worker cannot wait for the pool to be idle.");
    std::unique_lock lock(_mutex);
    return _idle.wait_for(lock, timeout, [this] { return !_head && _running == 0; });
}

void ThreadPool::WorkerMain() {
    while (true) {
        ThreadPoolItem* item = nullptr;
        {
            std::unique_lock lock(_mutex);
            // Stopping overrides a hold, so the destructor still drains a held queue; a worker
            // leaves only once the queue is empty.
            _wake.wait(lock, [this] { return (_head && !_held) || _stopping; });
            if (!_head)
                return;
            item = _head;
            _head = item->_next;
            if (!_head)
                _tail = nullptr;
            // Counted before the lock is released, so WaitIdle never sees the item as neither
            // queued nor running.
            ++_running;
        }
        if (const long long delay = _itemDelayMicros.load(); delay > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
        item->Run();
        // The item is not touched after Run, since its owner may free it from then on.
        std::lock_guard lock(_mutex);
        if (--_running == 0 && !_head)
            _idle.notify_all();
    }
}
} // namespace Engine
