#pragma once

#include <cstddef>
#include <vector>

#include "engine/rx/IDisposable.h"

namespace Engine {

/// A bag of disposables, usually the subscriptions of one owner for one run.
///
/// Ownership: the bag owns what is added to it. `Clear` disposes the items and keeps the bag open
/// for the next run; `Dispose` disposes the items and closes the bag, so anything added later is
/// disposed at once. Destroying the bag disposes it too, so a subscription never outlives the
/// object that held its bag. Items are disposed in the order they were added.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override;
    /// A fresh, empty, open bag: a copied component never shares or re-owns the original's items.
    CompositeDisposable(const CompositeDisposable&) : CompositeDisposable() {}
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    /// Keeps `item` until Clear or Dispose; disposes it at once when the bag is disposed. Null is ignored.
    void Add(DisposablePtr item);
    /// Disposes every item and empties the bag; the bag stays open.
    void Clear();
    /// Disposes every item and closes the bag. Calls after the first do nothing.
    void Dispose() override;

    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _items.size(); }

private:
    void DisposeItems();

    std::vector<DisposablePtr> _items;
    bool _disposed = false;
};

/// Adds `item` to `bag` and returns it, so a subscription reads `AddTo(x.Subscribe(...), _bag)`.
inline DisposablePtr AddTo(DisposablePtr item, CompositeDisposable& bag) {
    bag.Add(item);
    return item;
}

} // namespace Engine
