/*
 * Outcome codes that the advert services return and put in their event args, with one ToString
 * overload per enum so that a result can be turned into text.
 */
#pragma once

namespace Tarnvale::Services::Analytics {

enum class InterstitialStartResult {
    None = 0,
    Success = 1,
    NotReady = 2,
    TimeoutNotPassed = 3,
    InterstitialsDisabled = 4,
    FullScreenAdsIsAlreadyShowing = 5,
};

enum class RewardedVideoStartResult { None = 0, Success = 1, NotReady = 2, FullScreenAdsIsAlreadyShowing = 3 };

enum class RewardedVideoShowResult { None = 0, Canceled = 1, Watched = 2 };

const char* ToString(InterstitialStartResult value);
const char* ToString(RewardedVideoStartResult value);
const char* ToString(RewardedVideoShowResult value);

} // namespace Tarnvale::Services::Analytics
