#pragma once

#include <memory>
#include <vector>

#include "game/expeditions/puzzles/PuzzleWorkBase.h"

namespace Engine {
class Animator;
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Combat {
class EnemySpawnerFlow;
class TrapObjectFlow;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::Gameplay::Interaction {
class ICameraTargetingService;
class SimpleInteractable;
} // namespace Tarnvale::Gameplay::Interaction
namespace Tarnvale::Gameplay::Player {
class PlayerInputService;
}
namespace Tarnvale::Gameplay::Ui {
class HealthBarPresenter;
}
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// The boss of an arena held back until the player walks in; then the doors close and a lift lets
/// the boss out in a camera scene. Below `_stepBossHealth` percent the boss walks back to its
/// spawner in a second cut-in and two trap circles start turning; when the boss is gone the doors
/// open. A boss beaten in an earlier visit (its spawner's died count) skips the fight.
class PuzzleBossArenaWork : public PuzzleWorkBase {
public:
    static const int Open;
    static const int Close;
    static constexpr float kQuarterTurnSeconds = 0.5f;

    PuzzleBossArenaWork() = default;
    PuzzleBossArenaWork(const PuzzleBossArenaWork& other);

    Engine::Task<> Execute(Engine::CancellationToken ct) override;
    /// Traps off, the boss's lift open; the doors as authored.
    void Result() override;

    Engine::Task<> SpawnElevatorExecute(Engine::CancellationToken ct);
    Engine::Task<> WaitBossFight(Engine::CancellationToken ct);
    Engine::Task<> WorkTraps(Engine::CancellationToken ct);

    /// The running bar, none outside the fight.
    const std::shared_ptr<Gameplay::Ui::HealthBarPresenter>& HealthBar() const { return _healthBar; }
    Combat::EnemySpawnerFlow* BossSpawner() const { return _bossSpawner; }
    const std::vector<Combat::TrapObjectFlow*>& Traps() const { return _traps; }

    /// Authoring, for levels built by code.
    struct Parts {
        Interaction::SimpleInteractable* arenaInteractable = nullptr;
        Engine::Animator* elevatorAnimator = nullptr;
        Engine::Animator* elevatorBossAnimator = nullptr;
        Combat::EnemySpawnerFlow* bossSpawner = nullptr;
        Engine::Transform* camTarget = nullptr;
        std::vector<Engine::GameObject*> disabledObjects;
        Engine::Animator* door01Animator = nullptr;
        Engine::Animator* door02Animator = nullptr;
        float stepBossHealth = 50;
        std::vector<Combat::TrapObjectFlow*> traps;
        Engine::Transform* trapCirle01 = nullptr;
        Engine::Transform* trapCirle02 = nullptr;
        float trapCirlesDelay = 2;
    };
    void SetParts(Parts parts);

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PuzzleBossArenaWork>& Fields();

protected:
    /// Refuses, naming the work: `_stepBossHealth` at or below 0 (the doors would never open) or
    /// above 100, `_trapCirlesDelay` at or below 0, a missing boss spawner or one initialised after
    /// the puzzle, missing door animators or trap circles.
    void OnInit() override;
    void OnClear() override;

private:
    void ShowDisabled(bool shown);
    void SetTraps(bool active);
    void DoorsTrigger(int trigger);
    void StopHealthBar();

    Interaction::SimpleInteractable* _arenaInteractable = nullptr;
    Engine::Animator* _elevatorAnimator = nullptr;
    Engine::Animator* _elevatorBossAnimator = nullptr;
    Combat::EnemySpawnerFlow* _bossSpawner = nullptr;
    Engine::Transform* _camTarget = nullptr;
    std::vector<Engine::GameObject*> _disabledObjects;
    Engine::Animator* _door01Animator = nullptr;
    Engine::Animator* _door02Animator = nullptr;
    float _stepBossHealth = 50;
    std::vector<Combat::TrapObjectFlow*> _traps;
    Engine::Transform* _trapCirle01 = nullptr;
    Engine::Transform* _trapCirle02 = nullptr;
    float _trapCirlesDelay = 2;

    std::shared_ptr<Interaction::ICameraTargetingService> _cameraTargetingService;
    std::shared_ptr<Player::PlayerInputService> _playerInputService;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Gameplay::Ui::HealthBarPresenter> _healthBar;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
