#pragma once

#include "engine/core/Exceptions.h"
#include "engine/di/TypeName.h"
#include "engine/scene/GameObject.h"
#include "game/core/pools/ISceneObjectPool.h"

namespace Tarnvale::Pools::SceneObjectPoolExtension {

/// Pops an object and returns its own component T (children are not searched). Throws
/// InvalidOperationException when the object has none; that object is not pushed back.
template <typename T>
T* PopWithComponent(ISceneObjectPool& pool, bool activateOnPop) {
    Engine::GameObject* go = pool.Pop(activateOnPop);
    if (T* component = go->GetComponent<T>())
        return component;
    throw Engine::InvalidOperationException("Pooled object '" + go->Name() + "' has no " + Engine::TypeName<T>() +
                                            " component.");
}

} // namespace Tarnvale::Pools::SceneObjectPoolExtension
