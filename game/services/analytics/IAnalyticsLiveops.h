#pragma once

#include <string>

namespace Tarnvale::Services::Analytics {

/// The live-ops packs as the analytics' step triggers use them. Main thread.
class IAnalyticsLiveops {
public:
    virtual ~IAnalyticsLiveops() = default;
    /// True when this call activated the pack (false: unknown, already active or bought).
    virtual bool ActivatePack(const std::string& packId) = 0;
    /// Shows the first offer definition of `packId` as an automatic offer; false when no
    /// definition has that id (ordinal comparison).
    virtual bool ShowPackOffer(const std::string& packId) = 0;
};

} // namespace Tarnvale::Services::Analytics
