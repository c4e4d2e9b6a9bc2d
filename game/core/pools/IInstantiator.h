#pragma once

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Tarnvale::Pools {

/// How a pool makes its instances.
class IInstantiator {
public:
    virtual ~IInstantiator() = default;
    /// A new object copied from `original` under `parent`. Throws ArgumentNullException for a
    /// missing template.
    virtual Engine::GameObject* Instantiate(const Engine::GameObject* original, Engine::Transform* parent) = 0;
};

} // namespace Tarnvale::Pools
