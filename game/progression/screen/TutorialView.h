#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class NavMeshPath;
class NavMeshWorld;
class TrailRenderer;
class Transform;
} // namespace Engine
namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}
namespace Tarnvale::World {
class WorldObjectsService;
}
namespace Tarnvale::Utils::Tutorial {
class TutorialFlow;
}

namespace Tarnvale::Gameplay::Tutorial {

class TutorialScreenPresenter;

/// The walking hint after each camera focus of the task screen: once a focus ends, a pooled trail
/// starts at the player after `_directedDelay` s and runs along the navigation path toward the
/// target at `_directedSpeed` for `_directedTime` s, then fades for `_directedDistance` s and goes
/// back to the pool. Sits on the level's runner object; several trails may run at once. A trail
/// whose path fails stays taken until the clear, which returns every taken trail. Main thread.
class TutorialView : public World::WorldObjectComponentBase {
public:
    static constexpr float RaisedHeight = 1.0f;
    static constexpr float CornerReached = 0.1f;

    TutorialView();
    /// The authored fields only.
    TutorialView(const TutorialView& other);
    ~TutorialView() override;

    /// Trails taken from the pool and not yet returned.
    const std::vector<Engine::TrailRenderer*>& Items() const { return _items; }

    /// Authoring, for objects built by code.
    void Set(bool enabled, Pools::SceneObjectPoolBehaviour* pool, float directedDelay, float directedTime,
             float directedDistance, float directedSpeed);

    void OnCopied(const Engine::CopyMap& map) override;
    /// Authored as "_enabled", "_pool" (a pool component in the level), "_directedDelay",
    /// "_directedTime", "_directedDistance" and "_directedSpeed".
    static const Engine::FieldList<TutorialView>& Fields();

protected:
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;

private:
    Engine::Task<> WorkAsync(Engine::CancellationToken ct);
    Engine::Task<> DirectedWorkAsync(Engine::Transform* target, Engine::CancellationToken ct);
    void Return(Engine::TrailRenderer* trail);

    bool _enabled = false;
    Pools::SceneObjectPoolBehaviour* _pool = nullptr;
    float _directedDelay = 0.0f;
    float _directedTime = 0.0f;
    float _directedDistance = 0.0f;
    float _directedSpeed = 0.0f;

    Utils::Tutorial::TutorialFlow* _flow = nullptr;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<TutorialScreenPresenter> _tutorialScreenPresenter;
    std::shared_ptr<Engine::NavMeshWorld> _navMesh;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::vector<Engine::TrailRenderer*> _items;
    std::unique_ptr<Engine::NavMeshPath> _path;
};

} // namespace Tarnvale::Gameplay::Tutorial
