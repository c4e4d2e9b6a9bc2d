/*
 * Gives the advert start and show results fixed names, used in the diagnostic text of the event
 * arguments. The returned pointers are string literals, so callers must not free them and may keep
 * them.
 */
#include "game/services/analytics/ads/AdsResults.h"

namespace Tarnvale::Services::Analytics {

const char* ToString(InterstitialStartResult value) {
    switch (value) {
    case InterstitialStartResult::None: return "None";
    case InterstitialStartResult::Success: return "Success";
    case InterstitialStartResult::NotReady: return "NotReady";
    case InterstitialStartResult::TimeoutNotPassed: return "TimeoutNotPassed";
    case InterstitialStartResult::InterstitialsDisabled: return "InterstitialsDisabled";
    case InterstitialStartResult::FullScreenAdsIsAlreadyShowing: return "FullScreenAdsIsAlreadyShowing";
    }
    // Reached when the value matches no enumerator, for example one cast from an integer. Without
    // a default label, compilers can warn when a new enumerator has no case.
    return "?";
}

const char* ToString(RewardedVideoStartResult value) {
    switch (value) {
    case RewardedVideoStartResult::None: return "None";
    case RewardedVideoStartResult::Success: return "Success";
    case RewardedVideoStartResult::NotReady: return "NotReady";
    case RewardedVideoStartResult::FullScreenAdsIsAlreadyShowing: return "FullScreenAdsIsAlreadyShowing";
    }
    return "?";
}

const char* ToString(RewardedVideoShowResult value) {
    switch (value) {
    case RewardedVideoShowResult::None: return "None";
    case RewardedVideoShowResult::Canceled: return "Canceled";
    case RewardedVideoShowResult::Watched: return "Watched";
    }
    return "?";
}

} // namespace Tarnvale::Services::Analytics
