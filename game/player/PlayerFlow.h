#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::World {
class ConfigIdProvider;
class WorldObjectIdProvider;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Player {

class PlayerMotion;
class PlayerView;

/// The player's world object. At init it takes over the player camera (the camera keeps its
/// offset to its previous follow target, now relative to the player); while it runs, walking plays
/// the walk and pauses a weapon that may not attack while walking, standing plays the idle and
/// resumes it, and the motion's speed follows the speed upgrade's saved level.
class PlayerFlow : public World::WorldObjectFlow, public World::IPlayerFlow {
public:
    PlayerFlow() = default;
    /// The authored references; a fresh enemies count, nothing of a life.
    PlayerFlow(const PlayerFlow& other);

    PlayerMotion* Motion() const { return _motion; }
    PlayerView* View() const { return _view; }
    /// The number of enemies that target the player; the enemies keep it.
    Engine::ReactiveProperty<int>& EnemiesCount() { return _enemiesCount; }

    /// Authoring, for objects built by code.
    void Set(PlayerMotion* motion, PlayerView* view, World::ConfigIdProvider* speedUpgradeConfigId,
             World::WorldObjectIdProvider* speedUpgradeId);

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PlayerFlow>& Fields();

protected:
    /// Places the player camera; throws InvalidOperationException naming the camera when the
    /// player camera has no follow target (it is authored following an anchor at the start).
    void OnInit() override;
    /// Subscribes the speed and the walk; waits until cancelled and then ends normally. Fails with
    /// "Can not resolve ID = <id>" when the speed config is missing.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnStop() override;
    void OnClear() override;

private:
    Engine::DisposablePtr RunOnSpeedUpgrade();
    void PlaceCamera();
    void OnWalkChanged(bool moving);

    PlayerMotion* _motion = nullptr;
    PlayerView* _view = nullptr;
    World::ConfigIdProvider* _speedUpgradeConfigId = nullptr;
    World::WorldObjectIdProvider* _speedUpgradeId = nullptr;
    std::shared_ptr<Core::IConfigsService> _configs;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::unique_ptr<Engine::CompositeDisposable> _run;
    Engine::ReactiveProperty<int> _enemiesCount{0};
};

} // namespace Tarnvale::Gameplay::Player
