#pragma once

#include <memory>
#include <vector>

#include "game/core/places/PlaceQueueItem.h"

namespace Tarnvale::Utils {

/// A bounded queue of slots; each slot knows its position and carries a data record. Slots are
/// shared with the caller, so a dequeued slot stays usable. Main thread only.
template <typename TData>
class PlaceQueue {
public:
    using Item = PlaceQueueItem<TData>;
    using ItemPtr = std::shared_ptr<Item>;

    /// An empty queue of at most `capacity` slots.
    explicit PlaceQueue(int capacity) : _capacity(capacity) {}

    int Count() const { return static_cast<int>(_items.size()); }
    int Capacity() const { return _capacity; }
    /// A capacity below the count keeps the slots there; the queue takes no more until it is below.
    void SetCapacity(int capacity) { _capacity = capacity; }

    /// The first slot whose data is empty, or null.
    ItemPtr GetEmpty() const {
        for (const auto& item : _items)
            if (item->IsEmpty())
                return item;
        return nullptr;
    }
    /// GetEmpty(), or else EnqueueEmpty() (null on a full queue of non-empty slots).
    ItemPtr GetOrEnqueueEmpty() {
        if (auto item = GetEmpty())
            return item;
        return EnqueueEmpty();
    }
    /// The first slot, or null when the queue is empty.
    ItemPtr GetFirst() const { return _items.empty() ? nullptr : _items.front(); }
    const std::vector<ItemPtr>& GetAll() const { return _items; }

    /// Removes and returns the first slot (null when empty); the rest move up one index.
    ItemPtr Dequeue() {
        if (_items.empty())
            return nullptr;
        ItemPtr first = _items.front();
        _items.erase(_items.begin());
        for (auto& item : _items)
            item->SetIndex(item->Index() - 1);
        return first;
    }
    /// Appends a slot with default data and returns it; null when the queue is full.
    ItemPtr EnqueueEmpty() {
        if (Count() >= _capacity)
            return nullptr;
        _items.push_back(std::make_shared<Item>(Count()));
        return _items.back();
    }

private:
    std::vector<ItemPtr> _items;
    int _capacity;
};

} // namespace Tarnvale::Utils
