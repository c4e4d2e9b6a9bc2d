#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/PersistentComponent.h"

namespace Tarnvale::Persistence {

/// One entry of an object's component list. `N` is a name slot nothing fills: the save name
/// always comes from the component's class.
struct ComponentBinding {
    std::string N;
    std::shared_ptr<PersistentComponent> C;
};

/// A saved object: an id (whose type chooses the file) and its components, in the order they were
/// added or read. Always held by std::shared_ptr (the components' request forwarders refer to it
/// weakly). Adding or removing components raises no save request. Main thread only.
class PersistentObject : public std::enable_shared_from_this<PersistentObject> {
public:
    using BindingHandler = std::function<void(bool force)>;

    /// An object without id, for readers.
    PersistentObject() = default;
    explicit PersistentObject(PersistenceId id) : _id(std::move(id)) {}
    PersistentObject(const PersistentObject&) = delete;
    PersistentObject& operator=(const PersistentObject&) = delete;

    /// The id (empty for an object made without one).
    const std::optional<PersistenceId>& Id() const { return _id; }
    void SetId(PersistenceId id) { _id = std::move(id); }

    std::vector<ComponentBinding>& Bindings() { return _bindings; }
    const std::vector<ComponentBinding>& Bindings() const { return _bindings; }

    /// The storage's request slot (empty while the object is in no storage).
    const BindingHandler& OnBindingChanged() const { return _onBindingChanged; }
    void SetOnBindingChanged(BindingHandler handler) { _onBindingChanged = std::move(handler); }

    /// A new T, appended and observed.
    template <typename T>
    std::shared_ptr<T> Add() {
        auto component = std::make_shared<T>();
        _bindings.push_back({std::string(), component});
        SetBindingObserver(*component);
        return component;
    }

    /// The first T, or a new one; observed either way.
    template <typename T>
    std::shared_ptr<T> GetOrAdd() {
        auto component = FirstOrDefault<T>();
        if (!component)
            return Add<T>();
        SetBindingObserver(*component);
        return component;
    }

    /// The component of the first binding that holds a T (or a subclass of T), or null.
    template <typename T>
    std::shared_ptr<T> FirstOrDefault() const {
        for (const auto& binding : _bindings)
            if (auto component = std::dynamic_pointer_cast<T>(binding.C))
                return component;
        return nullptr;
    }

    /// The first T. Throws InvalidOperationException when there is none.
    template <typename T>
    std::shared_ptr<T> First() const {
        auto component = FirstOrDefault<T>();
        if (!component)
            throw Engine::InvalidOperationException("");
        return component;
    }

    template <typename T>
    bool TryGetFirst(std::shared_ptr<T>& out) const {
        out = FirstOrDefault<T>();
        return out != nullptr;
    }

    template <typename T>
    bool Has() const {
        return FirstOrDefault<T>() != nullptr;
    }

    /// The first T tested with `predicate`; false when there is none.
    template <typename T, typename Predicate>
    bool Any(Predicate&& predicate) const {
        auto component = FirstOrDefault<T>();
        return component && static_cast<bool>(predicate(*component));
    }

    /// Removes every binding holding a T (subclasses included).
    template <typename T>
    void RemoveAllOf() {
        for (size_t i = _bindings.size(); i-- > 0;)
            if (std::dynamic_pointer_cast<T>(_bindings[i].C))
                _bindings.erase(_bindings.begin() + static_cast<std::ptrdiff_t>(i));
    }

    /// Points the component's request slot at this object's current OnBindingChanged, unless the
    /// component already reports to an object (it stays with the first one that observed it).
    void SetBindingObserver(PersistentComponent& component);

private:
    std::optional<PersistenceId> _id;
    std::vector<ComponentBinding> _bindings;
    BindingHandler _onBindingChanged;
};

} // namespace Tarnvale::Persistence
