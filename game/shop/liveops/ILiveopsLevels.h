#pragma once

namespace Tarnvale::Shop::Liveops {

/// Which base level runs, for the packs bound to one level. Read on each offer decision.
class ILiveopsLevels {
public:
    virtual ~ILiveopsLevels() = default;
    /// The stored base-level index, counted from 0.
    virtual int GetActiveLevelIndex() const = 0;
};

} // namespace Tarnvale::Shop::Liveops
