/*
 * Gives the boosters one view of the level's player. Each query goes through Player(), which looks
 * up the current player flow and refreshes the cached weapons and health when that object has
 * changed.
 */
#include "game/buildings/boosters/BoosterPlayer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/health/Health.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Buildings {

BoosterPlayer::BoosterPlayer(std::shared_ptr<World::WorldObjectsService> world) : _world(std::move(world)) {}

World::WorldObjectFlow* BoosterPlayer::Player() const {
    // A subclass built with the protected default constructor has no world and so no player here.
    if (!_world)
        return nullptr;
    auto* player = dynamic_cast<World::WorldObjectFlow*>(_world->FindFirstOrDefault<World::IPlayerFlow>());
    Refresh(player);
    return player;
}

// With a null player all three pointers are cleared, so parts of a player that has gone are not
// read.
void BoosterPlayer::Refresh(World::WorldObjectFlow* player) const {
    if (player == _cached)
        return;
    _cached = player;
    _weapons = player ? player->GetGameObject()->GetComponentInChildren<Combat::WeaponAgent>(true) : nullptr;
    _health = player ? player->GetGameObject()->GetComponentInChildren<Combat::Health>(true) : nullptr;
}

bool BoosterPlayer::OwnsWeaponType(const World::WorldObjectId& weaponType) const {
    // Player() has to be called before _weapons is tested, because it brings that pointer up to
    // date; Shield and SetShield keep the same order.
    if (!Player() || !_weapons)
        return false;
    return _weapons->GetWeaponByTypeFirstOrDefault(weaponType) != nullptr;
}

float BoosterPlayer::Shield() const {
    return Player() && _health ? _health->ShieldProp().Value() : 0.0f;
}

void BoosterPlayer::SetShield(float shield) {
    if (Player() && _health)
        _health->SetShield(shield);
}

glm::vec3 BoosterPlayer::Position() const {
    auto* player = Player();
    return player ? player->GetTransform()->Position() : glm::vec3(0.0f);
}

} // namespace Tarnvale::Gameplay::Buildings
