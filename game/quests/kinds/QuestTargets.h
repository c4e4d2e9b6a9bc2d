#pragma once

#include <functional>
#include <memory>

namespace Engine {
class Transform;
}
namespace Tarnvale::World {
class WorldObjectFlow;
class WorldObjectId;
class WorldObjectsService;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Combat {
class UpgradeFlow;
}

// What the quest kinds look up in the world for their counting and their go buttons.
namespace Tarnvale::Gameplay::Quests::QuestTargets {

/// The level's player: the first added flow marked as the player's; null before it is added.
World::WorldObjectFlow* GetPlayer(const World::WorldObjectsService& world);

/// The player's first owned weapon of that type; null without a player, a weapon agent or such a weapon.
std::shared_ptr<World::WorldObjectId> GetPlayerWeaponId(const World::WorldObjectsService& world,
                                                       const World::WorldObjectId& weaponTypeId);

/// The upgrade flow of the player's first owned weapon of that type; null without a player, a
/// weapon agent, such a weapon or its flow.
Combat::UpgradeFlow* GetPlayerUpgradeFlow(const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId);

/// Among the added objects, in registry order, those passing `keep` whose transform is not
/// `target`: the nearest to `target`; the first of equal distances. Null when none passes.
World::WorldObjectFlow* GetNearestObject(const World::WorldObjectsService& world, const Engine::Transform& target,
                                         const std::function<bool(World::WorldObjectFlow&)>& keep);

} // namespace Tarnvale::Gameplay::Quests::QuestTargets
