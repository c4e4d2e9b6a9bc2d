/*
 * Builds one SceneObjectPool per template and passes a prewarm count on to them all. The pool list
 * follows template order, which decides the pool that the header's Get finds first when several
 * templates carry the same component.
 */
#include "game/core/pools/TypedSceneObjectPoolsStorage.h"

#include <utility>

#include "engine/core/Exceptions.h"

namespace Tarnvale::Pools {

TypedSceneObjectPoolsStorage::TypedSceneObjectPoolsStorage(IInstantiator& instantiator,
                                                           Engine::Transform* instancesParent,
                                                           std::vector<Engine::GameObject*> templates,
                                                           bool useInstantiateOnly)
    : _instantiator(instantiator), _instancesParent(instancesParent), _useInstantiateOnly(useInstantiateOnly),
      _templates(std::move(templates)) {
    _pools.reserve(_templates.size());
    // Walks the member, not the parameter: `templates` has already been moved from here.
    for (Engine::GameObject* objectTemplate : _templates)
        _pools.push_back(
            std::make_unique<SceneObjectPool>(_instantiator, objectTemplate, _instancesParent, _useInstantiateOnly));
}

void TypedSceneObjectPoolsStorage::EnsurePooledObjectCount(int count) {
    for (auto& pool : _pools)
        pool->EnsurePooledObjectCount(count);
}

// Being noreturn, this lets Get end without a return value after its search fails.
void TypedSceneObjectPoolsStorage::ThrowNoTemplate(const std::string& typeName) {
    throw Engine::InvalidOperationException("No pool template has a " + typeName + " component.");
}

} // namespace Tarnvale::Pools
