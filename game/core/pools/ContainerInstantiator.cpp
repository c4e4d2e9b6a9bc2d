/*
 * Passes the held container to the engine's copy call, so copies are made through it; a null
 * template throws before anything is copied.
 */
#include "game/core/pools/ContainerInstantiator.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Pools {

Engine::GameObject* ContainerInstantiator::Instantiate(const Engine::GameObject* original, Engine::Transform* parent) {
    if (!original)
        throw Engine::ArgumentNullException("The template to instantiate is missing.");
    return Engine::GameObject::Instantiate(*original, parent, &_container);
}

} // namespace Tarnvale::Pools
