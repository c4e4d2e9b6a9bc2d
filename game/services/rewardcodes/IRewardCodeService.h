#pragma once

#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/services/rewardcodes/RewardCodeRecords.h"

namespace Tarnvale::Services::RewardCodes {

/// The reward-code backend's four functions. Argument checks throw at the call, before anything
/// is sent; every other failure ends the task (RewardCodeServiceException for the request and its
/// reply; the token provider's failures and cancellations unchanged). Main thread.
class IRewardCodeService {
public:
    virtual ~IRewardCodeService() = default;
    virtual Engine::Task<GenerateRewardCodeResult> GenerateRewardCodeAsync(GenerateRewardCodePayload payload,
                                                                           Engine::CancellationToken ct) = 0;
    virtual Engine::Task<ListRewardCodesResult> ListRewardCodesAsync(ListRewardCodesPayload payload,
                                                                     Engine::CancellationToken ct) = 0;
    /// ArgumentException "Code can not be empty" for a blank code; the code is sent trimmed and
    /// upper-cased.
    virtual Engine::Task<RedeemRewardCodeResult> RedeemRewardCodeAsync(const std::string& code,
                                                                       Engine::CancellationToken ct) = 0;
    virtual Engine::Task<RemoveRewardCodeResult> RemoveRewardCodeAsync(const std::string& code,
                                                                       Engine::CancellationToken ct) = 0;
};

} // namespace Tarnvale::Services::RewardCodes
