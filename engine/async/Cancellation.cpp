/*
 * Implements cancellation around one shared state per source, holding two atomic flags and a
 * mutex-guarded list of callbacks. Tokens add callbacks to that list, registrations remove them by
 * id, and cancelling drains it front to back on the calling thread. The mutex makes registering
 * and cancelling exclude each other, so a callback is either listed before the drain or run
 * directly by Register. Linked sources are ordinary sources whose cancel is registered as a
 * callback on two parent tokens.
 */
#include "engine/async/Cancellation.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace Detail {

void ThrowOperationCanceled() {
    throw OperationCanceledException();
}

class CancellationState : public CancellationStateBase {
public:
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    std::uint64_t nextId = 1;

    /// Marks the state cancelled and runs the callbacks one by one, so that a callback disposing a
    /// later registration keeps that one from running.
    void Cancel() {
        {
            // The flag flips under the mutex that Register holds while testing it, so nothing can
            // be added once the drain starts and the list only shrinks.
            std::lock_guard lock(mutex);
            if (canceled.exchange(true, std::memory_order_acq_rel))
                return;
        }
        std::exception_ptr firstError;
        while (true) {
            std::function<void()> callback;
            {
                std::lock_guard lock(mutex);
                if (callbacks.empty())
                    break;
                // The callback is taken out under the lock but called without it, so it may itself
                // register or dispose on this state without deadlocking.
                callback = std::move(callbacks.front().second);
                callbacks.erase(callbacks.begin());
            }
            try {
                callback();
            } catch (...) {
                if (!firstError)
                    firstError = std::current_exception();
            }
        }
        if (firstError)
            std::rethrow_exception(firstError);
    }

    // The cast holds only for states created by a source. The shared no-source state is a plain
    // base object, so callers rule it out first.
    static CancellationState& Of(const std::shared_ptr<CancellationStateBase>& base) {
        return static_cast<CancellationState&>(*base);
    }

    // An id that has already run or been removed is not found, and nothing happens.
    void Remove(std::uint64_t id) {
        std::lock_guard lock(mutex);
        for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
            if (it->first == id) {
                callbacks.erase(it);
                return;
            }
        }
    }
};

} // namespace Detail

void CancellationTokenRegistration::Dispose() {
    // The registration holds a weak pointer, so a state that is already gone leaves nothing to
    // remove.
    if (auto state = _state.lock())
        Detail::CancellationState::Of(state).Remove(_id);
    _state.reset();
}

bool CancellationToken::CanBeCanceled() const noexcept {
    return !HasNoSource() && (_state->canceled.load(std::memory_order_acquire) ||
                              !_state->disposed.load(std::memory_order_acquire));
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (HasNoSource() || !callback)
        return {};
    auto& state = Detail::CancellationState::Of(_state);
    {
        std::lock_guard lock(state.mutex);
        if (!state.canceled.load(std::memory_order_acquire)) {
            // Dispose sets this flag before it takes the mutex, so a registration either sees it
            // here or is added in time to be cleared there.
            if (state.disposed.load(std::memory_order_acquire))
                return {};
            std::uint64_t id = state.nextId++;
            state.callbacks.emplace_back(id, std::move(callback));
            return CancellationTokenRegistration(_state, id);
        }
    }
    // Reached only when already cancelled, and after the lock is released, so an exception from
    // the callback goes straight to the caller of Register.
    callback();
    return {};
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<Detail::CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() {
    Dispose();
}

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : _state(std::move(other._state)), _linkA(std::move(other._linkA)), _linkB(std::move(other._linkB)) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) {
        // Unlinks the old state from its parents before it is replaced; its tokens stay
        // uncancelled unless they were cancelled earlier.
        Dispose();
        _state = std::move(other._state);
        _linkA = std::move(other._linkA);
        _linkB = std::move(other._linkB);
    }
    return *this;
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const CancellationToken& a,
                                                                         const CancellationToken& b) {
    CancellationTokenSource linked;
    // The parents' callbacks hold the linked state weakly, so a long-lived parent does not keep it
    // alive. They refer to the state, not the source object, so moving the source leaves the links
    // working.
    std::weak_ptr<Detail::CancellationStateBase> weak = linked._state;
    auto cancelLinked = [weak] {
        if (auto state = weak.lock(); state && !state->disposed.load(std::memory_order_acquire))
            Detail::CancellationState::Of(state).Cancel();
    };
    // If a is already cancelled, the callback runs inside this call and the source is returned
    // cancelled. If b is cancelled as well, the second Cancel finds the flag set and returns.
    linked._linkA = a.Register(cancelLinked);
    linked._linkB = b.Register(cancelLinked);
    return linked;
}

void CancellationTokenSource::Cancel() {
    if (IsDisposed())
        throw ObjectDisposedException("CancellationTokenSource");
    // A callback may dispose or destroy this source (a runner replacing the source it cancels):
    // the state lives until its callbacks have run.
    const auto state = _state;
    Detail::CancellationState::Of(state).Cancel();
}

bool CancellationTokenSource::IsCancellationRequested() const noexcept {
    return _state && _state->canceled.load(std::memory_order_acquire);
}

CancellationToken CancellationTokenSource::Token() const {
    if (IsDisposed())
        throw ObjectDisposedException("CancellationTokenSource");
    return CancellationToken(_state);
}

void CancellationTokenSource::Dispose() noexcept {
    // The exchange lets one caller through; a moved-from source has no state and returns here too.
    if (!_state || _state->disposed.exchange(true, std::memory_order_acq_rel))
        return;
    _linkA.Dispose();
    _linkB.Dispose();
    auto& state = Detail::CancellationState::Of(_state);
    std::lock_guard lock(state.mutex);
    // A cancel in progress drains the callbacks itself; otherwise they can never run now.
    if (!state.canceled.load(std::memory_order_acquire))
        state.callbacks.clear();
}

// A moved-from source counts as disposed, so Cancel and Token throw on it instead of dereferencing
// null.
bool CancellationTokenSource::IsDisposed() const noexcept {
    return !_state || _state->disposed.load(std::memory_order_acquire);
}

} // namespace Engine
