#pragma once

namespace Tarnvale::Utils {

/// The data record of a place-queue slot.
class IPlaceQueueItemData {
public:
    virtual ~IPlaceQueueItemData() = default;
    /// Whether the slot holds nothing.
    virtual bool IsEmpty() const = 0;
};

} // namespace Tarnvale::Utils
