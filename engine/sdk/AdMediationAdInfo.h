#pragma once

#include <string>

namespace Engine {

/// What the ad-mediation SDK tells about one loaded or shown advert.
struct AdMediationAdInfo {
    std::string AdUnitIdentifier;
    /// "REWARDED", "INTER", ...
    std::string AdFormat;
    std::string NetworkName;
    std::string Placement;
    /// US dollars.
    double Revenue = 0;
    /// How the mediation went down its waterfall of networks for this advert, as the SDK writes it.
    std::string WaterfallInfo;
};

/// Why the ad-mediation SDK could not load or show an advert.
struct AdMediationErrorInfo {
    /// No network had an advert to give.
    static constexpr int NoFill = 204;
    /// The SDK was asked before its initialisation ended well.
    static constexpr int NotInitialized = -5601;
    /// A show was asked with no advert loaded.
    static constexpr int AdNotReady = -24;
    /// The advert was loaded but could not be put on screen.
    static constexpr int DisplayFailed = -23;

    int Code = 0;
    std::string Message;
    /// The name of the waterfall the SDK went down before it gave up (empty when it never began).
    std::string WaterfallName;
};

} // namespace Engine
