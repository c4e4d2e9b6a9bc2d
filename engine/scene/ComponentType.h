#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class GameObject;

/// Turns pointers into an original tree into the matching pointers of its copy (Instantiate).
/// Pointers to objects outside the copied tree come back unchanged.
class CopyMap {
public:
    GameObject* Map(const GameObject* original) const;
    Component* Map(const Component* original) const;
    /// Typed form: `_target = map.MapAs(_target);`.
    template <typename T>
    T* MapAs(T* original) const {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(Map(static_cast<const Component*>(original)));
        else
            return static_cast<T*>(Map(static_cast<const GameObject*>(original)));
    }

    void Add(const GameObject* original, GameObject* copy) { Add(_objects, original, copy); }
    void Add(const Component* original, Component* copy) { Add(_components, original, copy); }

private:
    // Sorted on first look-up: a copy adds every pair before any is looked up.
    using Pairs = std::vector<std::pair<const void*, void*>>;
    void Add(Pairs& pairs, const void* original, void* copy) {
        pairs.emplace_back(original, copy);
        _sorted = false;
    }
    void* Find(Pairs& pairs, const void* original) const;

    mutable Pairs _objects;
    mutable Pairs _components;
    mutable bool _sorted = true;
};

/// What the scene knows of a component's concrete type: made once per type by AddComponent<T>.
/// `clone` is null for a type that cannot be copy-constructed (Instantiate then refuses it).
/// `remapFields` may be set by the type's field-list registration so that reference fields of a
/// copy point into the copy without a hand-written OnCopied.
struct ComponentTypeInfo {
    std::type_index type;
    std::string name;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    void (*remapFields)(Component&, const CopyMap&) = nullptr;
};

/// The readable name of a C++ type ("Tarnvale::Mover"), for messages.
std::string ReadableTypeName(const std::type_info& type);

/// The one ComponentTypeInfo of T. Its name is the C++ name until a registry names the type.
template <typename T>
ComponentTypeInfo& ComponentTypeOf() {
    static ComponentTypeInfo info{typeid(T), ReadableTypeName(typeid(T)),
        [] {
            if constexpr (std::is_copy_constructible_v<T>)
                return +[](const Component& c) -> std::unique_ptr<Component> {
                    return std::make_unique<T>(static_cast<const T&>(c));
                };
            else
                return static_cast<std::unique_ptr<Component> (*)(const Component&)>(nullptr);
        }(),
        nullptr};
    return info;
}

} // namespace Engine
