/*
 * Reports a checkpoint to its spawner when an agent enters. The spawner is looked up once at init,
 * and it identifies the checkpoint by comparing spawn point pointers, so the pointer passed must
 * be the one SpawnPoint() returns.
 */
#include "game/player/spawner/PlayerSpawnerInteractable.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "game/player/spawner/PlayerSpawner.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Player {

void PlayerSpawnerInteractable::OnCopied(const Engine::CopyMap& map) {
    InteractableBase::OnCopied(map);
    // After a copy the pointer still names the source's transform until it is mapped here.
    _spawnPoint = map.MapAs(_spawnPoint);
}

const Engine::FieldList<PlayerSpawnerInteractable>& PlayerSpawnerInteractable::Fields() {
    using S = PlayerSpawnerInteractable;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PlayerSpawnerInteractable")
                                                   .Base(InteractableBase::Fields())
                                                   .Field("_spawnPoint", &S::_spawnPoint);
    return fields;
}

void PlayerSpawnerInteractable::OnInit() {
    InteractableBase::OnInit();
    // Without a flow the spawner stays null, and entering the checkpoint does nothing.
    _playerSpawner = GetFlow() ? GetFlow()->Get<PlayerSpawner>() : nullptr;
}

void PlayerSpawnerInteractable::OnEnterInteract(Interaction::IInteractAgent&) {
    if (_playerSpawner)
        _playerSpawner->SetSpawnPoint(_spawnPoint);
}

} // namespace Tarnvale::Gameplay::Player
