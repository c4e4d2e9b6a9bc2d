#pragma once

#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Tarnvale::Services::RewardCodes {

/// Where the reward-code client gets its bearer token.
class IRewardCodeAuthTokenProvider {
public:
    virtual ~IRewardCodeAuthTokenProvider() = default;
    /// The token to send; fails when none can be had.
    virtual Engine::Task<std::string> GetBearerTokenAsync(Engine::CancellationToken ct) = 0;
};

} // namespace Tarnvale::Services::RewardCodes
