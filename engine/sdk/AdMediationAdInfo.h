#pragma once

#include <string>

namespace Engine {

/// What the ad-mediation SDK tells about one shown advert.
struct AdMediationAdInfo {
    std::string AdUnitIdentifier;
    /// "REWARDED", "INTER", ...
    std::string AdFormat;
    std::string NetworkName;
    std::string Placement;
    /// US dollars.
    double Revenue = 0;
};

} // namespace Engine
