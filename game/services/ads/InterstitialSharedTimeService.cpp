/*
 * Starts the shared reference point at construction, so LastShowTime holds a real time even before
 * Initialize resets it.
 */
#include "game/services/ads/InterstitialSharedTimeService.h"

#include "engine/core/Exceptions.h"

namespace Tarnvale::Services::Ads {

InterstitialSharedTimeService::InterstitialSharedTimeService(std::shared_ptr<Engine::IUtcClock> clock)
    : _clock(std::move(clock)) {
    // Must come before the clock is read below.
    if (!_clock)
        throw Engine::ArgumentNullException("InterstitialSharedTimeService needs the UTC clock");
    _lastShowTime = _clock->UtcNow();
}

} // namespace Tarnvale::Services::Ads
