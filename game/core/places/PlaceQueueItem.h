#pragma once

#include <concepts>
#include <utility>

#include "game/core/places/IPlaceQueueItemData.h"

namespace Tarnvale::Utils {

/// A slot of a PlaceQueue: its position in the queue and its data, a value that starts
/// default-made (so an empty slot always has data to ask).
template <typename TData>
    requires std::derived_from<TData, IPlaceQueueItemData> && std::default_initializable<TData>
class PlaceQueueItem {
public:
    explicit PlaceQueueItem(int index) : _index(index) {}

    /// Position in the queue, 0 for the first.
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    TData& Data() { return _data; }
    const TData& Data() const { return _data; }
    void SetData(TData data) { _data = std::move(data); }

    bool IsEmpty() const { return _data.IsEmpty(); }

private:
    int _index;
    TData _data{};
};

} // namespace Tarnvale::Utils
