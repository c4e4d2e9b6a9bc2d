#include "game/core/async/ReactiveSceneUnloader.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/rx/AsyncSubject.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/core/async/AsyncSubjectExtension.h"

namespace Tarnvale::Utils {
namespace {

/// The unloads started by one call; the item goes out when the last of them has finished.
struct UnloadState {
    Engine::AsyncSubject<Engine::Unit> done;
    std::size_t remaining = 0;

    void OnSceneUnloaded() {
        if (remaining > 0 && --remaining == 0)
            AsyncSubjectExtension::OnNextAndComplete(done, Engine::Unit{});
    }
};

/// A root added to a scene that is being unloaded: the scene's roots are destroyed together at the
/// end of the frame, so its destruction marks the end of that scene's unload.
class SceneUnloadWatcher final : public Engine::Component {
public:
    explicit SceneUnloadWatcher(std::shared_ptr<UnloadState> state) : _state(std::move(state)) {}
    /// A copy watches nothing.
    SceneUnloadWatcher(const SceneUnloadWatcher& other) : Component(other) {}
    // Also when freed without its destroy callback (a manager shut down mid-frame).
    ~SceneUnloadWatcher() override { Report(); }

protected:
    void OnDestroy() override { Report(); }

private:
    void Report() {
        if (auto state = std::exchange(_state, nullptr))
            state->OnSceneUnloaded();
    }

    std::shared_ptr<UnloadState> _state;
};

} // namespace

Engine::Observable<Engine::Unit> ReactiveSceneUnloader::UnloadAllScenesExcept(Engine::Scene& exceptScene) {
    auto state = std::make_shared<UnloadState>();
    // A copy: each unload takes its scene out of the manager's list.
    std::vector<Engine::Scene*> toUnload;
    for (Engine::Scene* scene : exceptScene.Manager().LoadedScenes())
        if (scene != &exceptScene)
            toUnload.push_back(scene);
    state->remaining = toUnload.size();
    if (toUnload.empty())
        AsyncSubjectExtension::OnNextAndComplete(state->done, Engine::Unit{});
    for (Engine::Scene* scene : toUnload) {
        scene->CreateGameObject("SceneUnloadWatcher")->AddComponent<SceneUnloadWatcher>(state);
        scene->Manager().UnloadScene(scene);
    }
    return state->done.AsObservable();
}

Engine::Observable<Engine::Unit> ReactiveSceneUnloader::UnloadAllScenesExcept(Engine::SceneManager& scenes,
                                                                              std::string sceneName) {
    Engine::SceneManager* manager = &scenes;
    return Engine::Observable<Engine::Unit>::Create(
        [manager, sceneName = std::move(sceneName)](
            std::shared_ptr<Engine::IObserver<Engine::Unit>> observer) -> Engine::DisposablePtr {
            Engine::Scene* match = nullptr;
            int matches = 0;
            for (Engine::Scene* scene : manager->LoadedScenes())
                if (scene->Name() == sceneName) {
                    match = scene;
                    ++matches;
                }
            if (matches != 1) {
                observer->OnError(std::make_exception_ptr(Engine::InvalidOperationException(
                    matches == 0 ? fmt::format("No loaded scene is named '{}'.", sceneName)
                                 : fmt::format("{} loaded scenes are named '{}'.", matches, sceneName))));
                return Engine::Disposable::Empty();
            }
            return UnloadAllScenesExcept(*match).Subscribe(std::move(observer));
        });
}

} // namespace Tarnvale::Utils
