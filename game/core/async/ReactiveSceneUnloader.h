#pragma once

#include <string>

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace Engine {
class Scene;
class SceneManager;
} // namespace Engine

namespace Tarnvale::Utils {

/// Unloading every loaded scene but one, as a stream of one item.
class ReactiveSceneUnloader {
public:
    ReactiveSceneUnloader() = delete;

    /// Starts unloading, at once and in load order, every loaded scene of `exceptScene`'s manager
    /// other than `exceptScene`. The stream publishes one unit item when all of them have been
    /// destroyed (at the end of the frame), then completes; with nothing to unload the item comes
    /// at once. Late subscribers get the item too. The item is published from inside the end-of-frame
    /// destroys, so a subscriber that loads a scene asks for the load (LoadScene) rather than
    /// building it there and then (LoadSceneNow).
    static Engine::Observable<Engine::Unit> UnloadAllScenesExcept(Engine::Scene& exceptScene);

    /// Deferred: nothing happens until the stream is subscribed. Each subscription looks for the one
    /// loaded scene of `scenes` named `sceneName` (exact, case-sensitive) and goes on as the scene
    /// form. When no loaded scene or more than one has that name, the subscription fails with
    /// InvalidOperationException and nothing is unloaded. `scenes` must outlive the stream.
    static Engine::Observable<Engine::Unit> UnloadAllScenesExcept(Engine::SceneManager& scenes, std::string sceneName);
};

} // namespace Tarnvale::Utils
