#pragma once

#include <string>

namespace Tarnvale::Services::Attribution {

/// One paid advert's revenue for the attribution bridge.
struct AdReveneInfo {
    std::string AdUnitId;
    /// "rewarded" or "interstitial".
    std::string AdType;
    /// Carried, not sent.
    std::string Placement;
    std::string Currency = "USD";
    /// US dollars, as the mediation SDK reports it.
    double Revenue = 0;
    std::string NetworkName;
};

} // namespace Tarnvale::Services::Attribution
