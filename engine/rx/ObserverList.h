#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/rx/IDisposable.h"
#include "engine/rx/IObserver.h"

namespace Engine {

/// The observers of a subject or a reactive property.
///
/// Publishing walks the list by index and never copies it, so raising an item allocates nothing.
/// Observers added while a walk runs are not called by that walk; observers removed while it runs
/// are only marked, and the list is swept when the outermost walk ends. The handle returned by Add
/// holds the list weakly: disposing it after the list is gone does nothing.
template <typename T>
class ObserverList final : public std::enable_shared_from_this<ObserverList<T>> {
public:
    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    ~ObserverList() {
        // Observers may hold their own subscription handles; releasing them here breaks that cycle.
        for (auto& node : _nodes)
            node->observer.reset();
    }

    DisposablePtr Add(std::shared_ptr<IObserver<T>> observer) {
        auto node = std::make_shared<Node>();
        node->owner = this->weak_from_this();
        node->observer = std::move(observer);
        _nodes.push_back(node);
        return node;
    }

    /// Calls `call(observer)` for every observer attached when the walk began and still attached.
    template <typename Call>
    void ForEach(Call&& call) {
        WalkGuard guard(*this);
        const std::size_t count = _nodes.size();
        for (std::size_t i = 0; i < count && i < _nodes.size(); ++i) {
            if (_nodes[i]->removed)
                continue;
            // A local reference keeps the observer alive if it disposes itself while it runs.
            std::shared_ptr<IObserver<T>> observer = _nodes[i]->observer;
            call(*observer);
        }
    }

    /// Detaches every observer (after a stream has ended).
    void Clear() {
        for (auto& node : _nodes)
            Detach(*node);
        SweepIfIdle();
    }

    bool Empty() const {
        return std::none_of(_nodes.begin(), _nodes.end(), [](const auto& node) { return !node->removed; });
    }

private:
    struct Node final : IDisposable {
        std::weak_ptr<ObserverList> owner;
        std::shared_ptr<IObserver<T>> observer;
        bool removed = false;

        void Dispose() override {
            if (removed)
                return;
            if (auto list = owner.lock()) {
                list->Detach(*this);
                list->SweepIfIdle();
            } else {
                removed = true;
                observer.reset();
            }
        }
    };

    struct WalkGuard {
        explicit WalkGuard(ObserverList& list) : list(list) { ++list._depth; }
        ~WalkGuard() {
            --list._depth;
            list.SweepIfIdle();
        }
        ObserverList& list;
    };

    void Detach(Node& node) {
        if (node.removed)
            return;
        node.removed = true;
        node.observer.reset();
        _dirty = true;
    }

    void SweepIfIdle() {
        if (_depth > 0 || !_dirty)
            return;
        _dirty = false;
        std::erase_if(_nodes, [](const auto& node) { return node->removed; });
    }

    std::vector<std::shared_ptr<Node>> _nodes;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace Engine
