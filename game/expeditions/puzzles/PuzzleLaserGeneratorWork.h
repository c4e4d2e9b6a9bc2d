#pragma once

#include <memory>
#include <vector>

#include "game/expeditions/puzzles/PuzzleWorkBase.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Combat {
class EnemySpawnerFlow;
}
namespace Tarnvale::Gameplay::Interaction {
class ICameraTargetingService;
}
namespace Tarnvale::World {
class WorldObjectsService;
}
namespace Tarnvale::Gameplay::Player {
class PlayerInputService;
}

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// Switches its objects off in a camera scene as soon as it is the current work, then shows the
/// guards of a spawner walking to their posts, and is done when the spawner has no live enemy left.
/// The player's input is blocked through both cut-ins. A spawner that can spawn no more (its
/// lifetime limit reached in an earlier visit) lets a replay pass without guards. A spawner
/// authored switched off (out of the content selection's reach) is switched on, added and run
/// when the work starts.
class PuzzleLaserGeneratorWork : public PuzzleWorkBase {
public:
    PuzzleLaserGeneratorWork() = default;
    PuzzleLaserGeneratorWork(const PuzzleLaserGeneratorWork& other);

    Engine::Task<> Execute(Engine::CancellationToken ct) override;
    /// The objects off; the live enemies sent to their posts.
    void Result() override;

    /// Authoring, for levels built by code.
    struct Parts {
        std::vector<Engine::GameObject*> disabledSceneObjects;
        Engine::Transform* camTarget01 = nullptr;
        Engine::Transform* camTarget02 = nullptr;
        Combat::EnemySpawnerFlow* enemySpawner = nullptr;
        std::vector<Engine::Transform*> enemyMovePoints;
    };
    void SetParts(Parts parts);

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PuzzleLaserGeneratorWork>& Fields();

protected:
    /// Throws, naming the work, without a spawner.
    void OnInit() override;
    void OnClear() override;

private:
    /// Live enemy i walks to post i and takes it as its spawn point; an enemy past the last post
    /// keeps its own.
    void SendToPosts();
    bool SpawnerExhausted() const;
    void BringInSpawner();

    std::vector<Engine::GameObject*> _disabledSceneObjects;
    Engine::Transform* _camTarget01 = nullptr;
    Engine::Transform* _camTarget02 = nullptr;
    Combat::EnemySpawnerFlow* _enemySpawner = nullptr;
    std::vector<Engine::Transform*> _enemyMovePoints;
    std::shared_ptr<Interaction::ICameraTargetingService> _cameraTargetingService;
    std::shared_ptr<Player::PlayerInputService> _playerInputService;
    std::shared_ptr<World::WorldObjectsService> _world;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
