#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/async/AsyncSemaphore.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/di/Inject.h"
#include "engine/platform/IUtcClock.h"
#include "engine/rx/IDisposable.h"
#include "engine/sdk/ICloudPlatformSdk.h"
#include "game/services/cloud/IFirebaseService.h"
#include "game/services/rewardcodes/IRewardCodeAuthTokenProvider.h"

namespace Tarnvale::Services::RewardCodes {

/// The reward-code client's bearer tokens from the cloud platform's anonymous sign-in. Built, it
/// waits for the cloud bridge, signs in anonymously unless a user already is, and fetches a first
/// ID token. A token is reused for 50 minutes; one check-and-fetch runs at a time. A failed start
/// (bridge, sign-in or first fetch) is logged once and final: every request fails with it.
/// Main thread.
class FirebaseRewardCodeAuthTokenService final : public IRewardCodeAuthTokenProvider, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Cloud::IFirebaseService, Engine::ICloudPlatformSdk, Engine::IUtcClock>;
    using Interfaces = Engine::Interfaces<IRewardCodeAuthTokenProvider>;

    static constexpr double TokenLifetimeMinutes = 50.0;

    FirebaseRewardCodeAuthTokenService(std::shared_ptr<Cloud::IFirebaseService> firebaseService,
                                       std::shared_ptr<Engine::ICloudPlatformSdk> sdk,
                                       std::shared_ptr<Engine::IUtcClock> clock);
    ~FirebaseRewardCodeAuthTokenService() override;

    Engine::Task<std::string> GetBearerTokenAsync(Engine::CancellationToken ct) override;
    /// Runs once; later calls do nothing.
    void Dispose() override;

private:
    struct State {
        std::shared_ptr<Cloud::IFirebaseService> firebase;
        std::shared_ptr<Engine::ICloudPlatformSdk> sdk;
        std::shared_ptr<Engine::IUtcClock> clock;
        Engine::AsyncSemaphore tokenSemaphore{1, 1};
        /// Cancelled by Dispose: the waits on the SDK end with the run-wide scope.
        Engine::CancellationTokenSource lifetime;
        Engine::TaskCompletionSource<> ready;
        Engine::ICloudAuth* auth = nullptr;
        std::string cachedToken;
        Engine::IUtcClock::TimePoint tokenExpiresAtUtc = Engine::IUtcClock::TimePoint::min();
        bool disposed = false;
    };

    static Engine::Task<> InitializeAsync(std::shared_ptr<State> state);
    static Engine::Task<> EnsureSignedInAsync(std::shared_ptr<State> state);
    static Engine::Task<> RefreshTokenAsync(std::shared_ptr<State> state, bool forceRefresh);
    static Engine::Task<> WaitForReadyAsync(std::shared_ptr<State> state, Engine::CancellationToken ct);
    static Engine::Task<std::string> GetTokenAsync(std::shared_ptr<State> state, Engine::CancellationToken ct);

    std::shared_ptr<State> _state;
};

} // namespace Tarnvale::Services::RewardCodes
