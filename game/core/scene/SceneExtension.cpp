/*
 * Finds a scene's dependency container by searching its root objects in turn for a scene context,
 * and throws when that yields none.
 */
#include "game/core/scene/SceneExtension.h"

#include <vector>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/di/SceneContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Tarnvale::Utils::SceneExtension {

Engine::IResolver& FindSceneContainer(const Engine::Scene& scene) {
    std::vector<Engine::SceneContext*> contexts;
    for (Engine::GameObject* root : scene.GetRootGameObjects()) {
        root->GetComponentsInChildren(contexts);
        if (!contexts.empty())
            break;
    }
    // Only the first context found counts: if its container is null the call throws, even when a
    // later root holds an installed one.
    Engine::DiContainer* container = contexts.empty() ? nullptr : contexts.front()->Container();
    if (!container)
        throw Engine::InvalidOperationException(
            fmt::format("Scene '{}' has no active scene context.", scene.Name()));
    return *container;
}

} // namespace Tarnvale::Utils::SceneExtension
