#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/core/pools/IInstantiator.h"
#include "game/core/pools/ISceneObjectPool.h"

namespace Tarnvale::Pools {

/// The pool of one template: a last-in, first-out stack of inactive instances kept under
/// `instancesParent`. Copies are made while the template is switched off, so a new instance starts
/// inactive and (through a container instantiator) is injected before its first creation callback.
/// The pool owns nothing: waiting instances are children of `instancesParent` and go with it,
/// handed-out ones belong to their users. An instance destroyed while waiting is skipped.
/// With `useInstantiateOnly` every Pop makes a new instance and every Push destroys it.
/// Main thread only.
class SceneObjectPool final : public ISceneObjectPool {
public:
    /// `instantiator` and `instancesParent` must outlive the pool.
    SceneObjectPool(IInstantiator& instantiator, Engine::GameObject* objectTemplate, Engine::Transform* instancesParent,
                    bool useInstantiateOnly);

    /// The top waiting instance (reusing pools), else a new one; its active flag set to
    /// `activateOnPop`. A missing template fails in the instantiation and leaves the pool as it was.
    Engine::GameObject* Pop(bool activateOnPop) override;
    /// Deactivates `go`, moves it under the instances parent keeping its local values, and stacks it;
    /// an instantiate-only pool destroys it instead.
    void Push(Engine::GameObject* go) override;
    /// Instantiates inactive copies until `count` wait; a count at or below that does nothing.
    void EnsurePooledObjectCount(int count) override;

    /// Whether the template carries a T on its own object (children are not searched).
    template <typename T>
    bool HasObjectOfType() const {
        return _template && _template->GetComponent<T>() != nullptr;
    }

    /// Instances waiting in the pool.
    std::size_t PooledCount();
    Engine::GameObject* Template() const { return _template; }

private:
    Engine::GameObject* Instantiate();
    void DropDestroyed();

    std::vector<Engine::Handle<Engine::GameObject>> _pool;
    IInstantiator& _instantiator;
    Engine::GameObject* _template;
    Engine::Transform* _instancesParent;
    bool _useInstantiateOnly;
};

} // namespace Tarnvale::Pools
