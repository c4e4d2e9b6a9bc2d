#pragma once

#include <memory>

#include "engine/core/Resolver.h"

namespace Engine {
class Scene;
}

namespace Tarnvale::Utils::SceneExtension {

/// The container of the first active scene context in `scene`: root objects in root order, each
/// searched depth first over its active objects. Contexts on inactive objects are not found.
/// Throws InvalidOperationException naming the scene when there is none (or it is not installed).
Engine::IResolver& FindSceneContainer(const Engine::Scene& scene);

/// An instance of T resolved from the container of `scene`'s first active scene context (see
/// FindSceneContainer). A type that container cannot resolve fails with its resolution error.
template <typename T>
std::shared_ptr<T> Resolve(const Engine::Scene& scene) {
    return FindSceneContainer(scene).template Resolve<T>();
}

} // namespace Tarnvale::Utils::SceneExtension
