/*
 * Keeps one cached ID token and hands it out once a one-time start has finished. The constructor
 * launches the start, which obtains the auth object, makes sure of a user, fetches a token and
 * then settles `ready` with success or failure. Each request waits on `ready`, takes the single
 * semaphore slot, fetches again if the cached token is missing or expired, and gives the slot
 * back. The coroutines are static and share ownership of the state, so a suspended one keeps its
 * data after the service object is gone.
 */
#include "game/services/rewardcodes/FirebaseRewardCodeAuthTokenService.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/sdk/Tasks.h"

namespace Tarnvale::Services::RewardCodes {
namespace {

// An exception_ptr gives no direct access to its exception, so it is rethrown here to reach
// what(). The pointer must not be null; both callers test it first.
std::string MessageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

bool HasUser(Engine::ICloudAuth* auth) { return auth && auth->HasCurrentUser(); }

/// The SDK's own task, ended early by the service's disposal.
template <typename T>
Engine::Task<T> UntilDisposed(Engine::Task<T> task, const Engine::CancellationTokenSource& lifetime) {
    return Engine::Tasks::WithCancellation(std::move(task), lifetime.Token(), true);
}

} // namespace

FirebaseRewardCodeAuthTokenService::FirebaseRewardCodeAuthTokenService(
    std::shared_ptr<Cloud::IFirebaseService> firebaseService, std::shared_ptr<Engine::ICloudPlatformSdk> sdk,
    std::shared_ptr<Engine::IUtcClock> clock)
    : _state(std::make_shared<State>()) {
    if (!firebaseService || !sdk || !clock)
        throw Engine::ArgumentNullException("The token service needs the cloud bridge, the SDK and a clock");
    _state->firebase = std::move(firebaseService);
    _state->sdk = std::move(sdk);
    _state->clock = std::move(clock);
    // Comes last because the coroutine reads the three fields set above. Nobody awaits it: its
    // outcome reaches the requests through `ready`.
    InitializeAsync(_state).Forget();
}

FirebaseRewardCodeAuthTokenService::~FirebaseRewardCodeAuthTokenService() { Dispose(); }

void FirebaseRewardCodeAuthTokenService::Dispose() {
    if (_state->disposed)
        return;
    _state->disposed = true;
    // Disposed before the cancellation below: a token fetch ended by Cancel then finds the
    // semaphore disposed and skips its Release.
    _state->tokenSemaphore.Dispose();
    _state->lifetime.Cancel();
    _state->lifetime.Dispose();
}

Engine::Task<> FirebaseRewardCodeAuthTokenService::InitializeAsync(std::shared_ptr<State> state) {
    std::exception_ptr failure;
    try {
        co_await state->firebase->WaitForReadyAsync(state->lifetime.Token());
        // Asked for only once the bridge is ready. A null result is turned into a failed readiness
        // by EnsureSignedInAsync.
        state->auth = state->sdk->DefaultAuth();
        co_await EnsureSignedInAsync(state);
    } catch (const Engine::OperationCanceledException&) {
        // The run ended before the bridge started: nothing to report.
        state->ready.TrySetException(std::current_exception());
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Engine::Log::Error("Failed to prepare Firebase auth token provider: " + MessageOf(failure));
        // Without this, requests would go on waiting for a start that has already ended.
        state->ready.TrySetException(failure);
    }
}

Engine::Task<> FirebaseRewardCodeAuthTokenService::EnsureSignedInAsync(std::shared_ptr<State> state) {
    if (!state->auth) {
        state->ready.TrySetException(
            std::make_exception_ptr(Engine::InvalidOperationException("FirebaseAuth is not available")));
        co_return;
    }
    std::exception_ptr failure;
    try {
        if (!state->auth->HasCurrentUser())
            co_await UntilDisposed(state->auth->SignInAnonymouslyAsync(), state->lifetime);
        // Fetched before `ready` succeeds, so the first request normally finds a cached token. No
        // semaphore is needed here, since requests reach it only after `ready`.
        co_await RefreshTokenAsync(state, true);
        state->ready.TrySetResult();
    } catch (const Engine::OperationCanceledException&) {
        state->ready.TrySetException(std::current_exception()); // disposed meanwhile: nothing to report
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Engine::Log::Error("Failed to initialize Firebase auth: " + MessageOf(failure));
        state->ready.TrySetException(failure);
    }
}

// Once `ready` is set, the caller must hold the semaphore. The cache changes only after a
// successful fetch, so a failed one leaves the old token and expiry in place.
Engine::Task<> FirebaseRewardCodeAuthTokenService::RefreshTokenAsync(std::shared_ptr<State> state, bool forceRefresh) {
    if (!HasUser(state->auth))
        throw Engine::InvalidOperationException("Firebase auth user is not available");
    std::string token = co_await UntilDisposed(state->auth->GetIdTokenAsync(forceRefresh), state->lifetime);
    // Timed from the token's arrival.
    state->cachedToken = std::move(token);
    // A token arriving at 12:00 is reused until 12:50; a request at exactly 12:50 fetches a new
    // one.
    state->tokenExpiresAtUtc =
        state->clock->UtcNow() + std::chrono::duration_cast<Engine::IUtcClock::TimePoint::duration>(
                                     std::chrono::duration<double, std::ratio<60>>(TokenLifetimeMinutes));
}

Engine::Task<> FirebaseRewardCodeAuthTokenService::WaitForReadyAsync(std::shared_ptr<State> state,
                                                                     Engine::CancellationToken ct) {
    // Only success takes this shortcut. A failed start goes on to the await below, which passes
    // its exception to the request.
    if (state->ready.Status() == Engine::TaskStatus::Succeeded)
        co_return;
    // Only this wait ends with ct; the readiness itself is untouched.
    co_await Engine::Tasks::WithCancellation(state->ready.Task(), ct, true);
}

Engine::Task<std::string> FirebaseRewardCodeAuthTokenService::GetBearerTokenAsync(Engine::CancellationToken ct) {
    return GetTokenAsync(_state, std::move(ct));
}

Engine::Task<std::string> FirebaseRewardCodeAuthTokenService::GetTokenAsync(std::shared_ptr<State> state,
                                                                           Engine::CancellationToken ct) {
    co_await WaitForReadyAsync(state, ct);
    if (!HasUser(state->auth))
        throw Engine::InvalidOperationException("Firebase auth user is not available");
    // Stays outside the try block: a cancelled wait holds no slot and must not release one.
    co_await state->tokenSemaphore.WaitAsync(ct);
    std::string token;
    std::exception_ptr failure;
    try {
        // Tested with the slot held: if three requests meet an expired token, the first fetches
        // and the other two find the new one. The fetch itself does not follow ct, only the
        // service's lifetime.
        if (state->cachedToken.empty() || state->clock->UtcNow() >= state->tokenExpiresAtUtc)
            co_await RefreshTokenAsync(state, true);
        token = state->cachedToken;
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success and failure alike; a slot kept after a failed fetch would block every
    // later request.
    if (!state->tokenSemaphore.IsDisposed())
        state->tokenSemaphore.Release();
    if (failure)
        std::rethrow_exception(failure);
    co_return token;
}

} // namespace Tarnvale::Services::RewardCodes
