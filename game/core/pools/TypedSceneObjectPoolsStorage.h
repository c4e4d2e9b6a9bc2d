#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/TypeName.h"
#include "game/core/pools/SceneObjectPool.h"

namespace Tarnvale::Pools {

/// One pool per template, looked up by a component type the template carries on its own object
/// (screen views by their view class). Pools are made in template order when the storage is made.
class TypedSceneObjectPoolsStorage {
public:
    /// `instantiator` and `instancesParent` must outlive the storage.
    TypedSceneObjectPoolsStorage(IInstantiator& instantiator, Engine::Transform* instancesParent,
                                 std::vector<Engine::GameObject*> templates, bool useInstantiateOnly);

    /// The pool of the first template, in list order, that carries a T. Throws
    /// InvalidOperationException when no template does.
    template <typename T>
    SceneObjectPool& Get() {
        for (auto& pool : _pools)
            if (pool->template HasObjectOfType<T>())
                return *pool;
        ThrowNoTemplate(Engine::TypeName<T>());
    }

    /// Brings every pool, in list order, to `count` waiting instances.
    void EnsurePooledObjectCount(int count);

private:
    [[noreturn]] static void ThrowNoTemplate(const std::string& typeName);

    std::vector<std::unique_ptr<SceneObjectPool>> _pools;
    IInstantiator& _instantiator;
    Engine::Transform* _instancesParent;
    bool _useInstantiateOnly;
    std::vector<Engine::GameObject*> _templates;
};

} // namespace Tarnvale::Pools
