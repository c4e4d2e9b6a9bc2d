/*
 * Makes plain engine copies without a container, through one shared object; a null template throws
 * first.
 */
#include "game/core/pools/DefaultInstantiator.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Pools {

DefaultInstantiator& DefaultInstantiator::Instance() {
    // Built on the first call, so callers do not depend on static initialisation order.
    static DefaultInstantiator instance;
    return instance;
}

Engine::GameObject* DefaultInstantiator::Instantiate(const Engine::GameObject* original, Engine::Transform* parent) {
    if (!original)
        throw Engine::ArgumentNullException("The template to instantiate is missing.");
    return Engine::GameObject::Instantiate(*original, parent);
}

} // namespace Tarnvale::Pools
