/*
 * Holds disposables and disposes them together, by Clear, Dispose or destruction, all through
 * DisposeItems.
 */
#include "engine/rx/CompositeDisposable.h"

#include <exception>

#include "engine/core/Log.h"

namespace Engine {

CompositeDisposable::~CompositeDisposable() {
    // An exception leaving a destructor would end the program, so it is logged instead.
    try {
        Dispose();
    } catch (const std::exception& error) {
        Log::Error("CompositeDisposable: an item failed while the bag was destroyed: {}", error.what());
    }
}

void CompositeDisposable::Add(DisposablePtr item) {
    if (!item)
        return;
    if (_disposed) {
        item->Dispose();
        return;
    }
    _items.push_back(std::move(item));
}

void CompositeDisposable::Clear() { DisposeItems(); }

void CompositeDisposable::Dispose() {
    if (_disposed)
        return;
    // Set before disposing, so an item added meanwhile is disposed at once and a nested Dispose
    // returns.
    _disposed = true;
    DisposeItems();
}

void CompositeDisposable::DisposeItems() {
    // The items are taken out first: disposing one may add to or clear this bag again.
    std::vector<DisposablePtr> items;
    items.swap(_items);
    std::exception_ptr firstError;
    for (auto& item : items) {
        try {
            item->Dispose();
        } catch (...) {
            // One failure doesn't stop the rest; only the first is rethrown, after the loop.
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

} // namespace Engine
