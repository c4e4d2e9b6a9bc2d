#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/interactables/InteractableBase.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Player {

class PlayerSpawner;

/// A checkpoint under the player spawner: when the player's agent enters its trigger, its spawn
/// point becomes the spawner's current one.
class PlayerSpawnerInteractable : public Interaction::InteractableBase {
public:
    PlayerSpawnerInteractable() = default;
    PlayerSpawnerInteractable(const PlayerSpawnerInteractable& other)
        : InteractableBase(other), _spawnPoint(other._spawnPoint) {}

    /// Where the player is placed for this checkpoint.
    Engine::Transform* SpawnPoint() const { return _spawnPoint; }
    void SetSpawnPoint(Engine::Transform* spawnPoint) { _spawnPoint = spawnPoint; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PlayerSpawnerInteractable>& Fields();

protected:
    void OnInit() override;
    void OnEnterInteract(Interaction::IInteractAgent& agent) override;

private:
    Engine::Transform* _spawnPoint = nullptr;
    PlayerSpawner* _playerSpawner = nullptr;
};

} // namespace Tarnvale::Gameplay::Player
