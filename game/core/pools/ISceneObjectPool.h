#pragma once

namespace Engine {
class GameObject;
}

namespace Tarnvale::Pools {

/// A pool of inactive instances of one template. A user takes a pool once, keeps it, and pushes
/// every object it popped back into the same pool at most once per pop.
class ISceneObjectPool {
public:
    virtual ~ISceneObjectPool() = default;
    /// An instance, active or not as asked; it stays under the pool's parent, placing it is the
    /// caller's task. The caller owns it until it pushes it back.
    virtual Engine::GameObject* Pop(bool activateOnPop) = 0;
    /// Takes an instance back; null or destroyed objects are ignored.
    virtual void Push(Engine::GameObject* go) = 0;
    /// Instantiates until `count` instances wait in the pool; handed-out ones do not count.
    virtual void EnsurePooledObjectCount(int count) = 0;
};

} // namespace Tarnvale::Pools
