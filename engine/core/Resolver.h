#pragma once

#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

/// What a component or a plain class sees of a dependency container: look-ups by type.
/// The container that implements it owns what it returns; callers keep shared pointers.
class IResolver {
public:
    virtual ~IResolver() = default;

    /// The instance bound to `type` in this container or a parent; throws when there is none,
    /// with a message that names the type.
    virtual std::shared_ptr<void> ResolveUntyped(std::type_index type) = 0;
    /// Like ResolveUntyped, but null when nothing is bound.
    virtual std::shared_ptr<void> TryResolveUntyped(std::type_index type) = 0;

    /// The pointer stored for `T` was made from a `std::shared_ptr<T>`, so the cast is exact.
    template <typename T>
    std::shared_ptr<T> Resolve() {
        return std::static_pointer_cast<T>(ResolveUntyped(typeid(T)));
    }
    template <typename T>
    std::shared_ptr<T> TryResolve() {
        return std::static_pointer_cast<T>(TryResolveUntyped(typeid(T)));
    }
};

} // namespace Engine
