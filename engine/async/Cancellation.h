#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

namespace Detail {
/// The flags of a source, readable inline (tokens are checked on every frame of every loop).
struct CancellationStateBase {
    std::atomic<bool> canceled{false};
    std::atomic<bool> disposed{false};
};
[[noreturn]] void ThrowOperationCanceled();
/// The state of tokens without a source (None): never cancelled, owned by nobody. Tokens always point
/// at a state, so the checks awaiters make on every frame need no null test.
inline CancellationStateBase g_noSourceState{false, true};
} // namespace Detail

/// A handle to one callback registered on a token. Dispose() removes the callback if it has not run
/// yet; dropping the handle without Dispose() keeps the callback registered (as the game expects of
/// `ct.Register(...)` whose result it ignores). Disposing twice, or after the callback ran, is harmless.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;

    /// Removes the callback; once this returns the callback will not start any more.
    void Dispose();

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<Detail::CancellationStateBase> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}

    std::weak_ptr<Detail::CancellationStateBase> _state;
    std::uint64_t _id = 0;
};

/// The observer side of a cancellation source. Cheap to copy (no allocation); a default-constructed
/// token is `None`: never cancelled. A token stays valid after its source is disposed; a source that was
/// disposed without being cancelled never cancels its tokens.
class CancellationToken {
public:
    CancellationToken() noexcept : _state(NoSourceState()) {}
    CancellationToken(const CancellationToken&) = default;
    CancellationToken& operator=(const CancellationToken&) = default;
    /// A moved-from token is None.
    CancellationToken(CancellationToken&& other) noexcept : _state(std::exchange(other._state, NoSourceState())) {}
    CancellationToken& operator=(CancellationToken&& other) noexcept {
        _state = std::exchange(other._state, NoSourceState());
        return *this;
    }

    /// The token that is never cancelled.
    static CancellationToken None() { return {}; }

    /// True once the source was cancelled (also after it was disposed).
    bool IsCancellationRequested() const noexcept {
        return _state->canceled.load(std::memory_order_acquire);
    }
    /// False for `None` and for tokens whose source can no longer cancel.
    bool CanBeCanceled() const noexcept;
    /// Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested())
            Detail::ThrowOperationCanceled();
    }

    /// Registers a callback that runs inside the source's Cancel(), in registration order, on the
    /// cancelling thread. On an already cancelled token it runs at once, inside this call. On `None` or a
    /// disposed source nothing is registered and an empty registration is returned.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
        return a._state == b._state;
    }

private:
    friend class CancellationTokenSource;
    friend class PlayerLoopNode;
    /// The flag awaiters poll every frame (a never-set one for None): saves two loads per check.
    const std::atomic<bool>* CancelFlag() const noexcept { return &_state->canceled; }
    bool HasNoSource() const noexcept { return _state.get() == &Detail::g_noSourceState; }
    /// Points at the shared no-source state without owning it: copies touch no reference count.
    static std::shared_ptr<Detail::CancellationStateBase> NoSourceState() noexcept {
        return {std::shared_ptr<void>(), &Detail::g_noSourceState};
    }
    explicit CancellationToken(std::shared_ptr<Detail::CancellationStateBase> state)
        : _state(state ? std::move(state) : NoSourceState()) {}

    std::shared_ptr<Detail::CancellationStateBase> _state;
};

/// The owner side of cancellation: live, then cancelled (once), then disposed (once). Move-only.
/// Destroying a source does not cancel it; owners end a run with Cancel() then Dispose().
class CancellationTokenSource {
public:
    /// A live source.
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    /// A source that is cancelled when `a` or `b` is (or at once, if one already is). Its Dispose()
    /// unregisters it from both.
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& a, const CancellationToken& b);

    /// Requests cancellation: marks the tokens cancelled and runs every registered callback in
    /// registration order, inside this call. A second call does nothing. When callbacks throw, the
    /// remaining ones still run, then the first error is rethrown. Throws ObjectDisposedException on a
    /// disposed source.
    void Cancel();

    /// True once Cancel() ran (still readable after Dispose()).
    bool IsCancellationRequested() const noexcept;

    /// The token of this source. Throws ObjectDisposedException on a disposed source.
    CancellationToken Token() const;

    /// Releases the registrations of this source (callbacks that did not run are dropped, links to
    /// parents are removed). A second call does nothing.
    void Dispose() noexcept;

    bool IsDisposed() const noexcept;

private:
    std::shared_ptr<Detail::CancellationStateBase> _state;
    CancellationTokenRegistration _linkA;
    CancellationTokenRegistration _linkB;
};

} // namespace Engine
