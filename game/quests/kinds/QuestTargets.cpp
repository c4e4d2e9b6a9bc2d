#include "game/quests/kinds/QuestTargets.h"

#include <limits>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/scene/Transform.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Quests::QuestTargets {

World::WorldObjectFlow* GetPlayer(const World::WorldObjectsService& world) {
    for (World::WorldObjectFlow* flow : world.GetObjects())
        if (dynamic_cast<World::IPlayerFlow*>(flow))
            return flow;
    return nullptr;
}

std::shared_ptr<World::WorldObjectId> GetPlayerWeaponId(const World::WorldObjectsService& world,
                                                       const World::WorldObjectId& weaponTypeId) {
    auto* player = GetPlayer(world);
    if (!player)
        return nullptr;
    Combat::WeaponAgent* agent = nullptr;
    if (!player->TryGet(agent))
        return nullptr;
    return agent->GetWeaponByTypeFirstOrDefault(weaponTypeId);
}

Combat::UpgradeFlow* GetPlayerUpgradeFlow(const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId) {
    const auto weaponId = GetPlayerWeaponId(world, weaponTypeId);
    return weaponId ? world.GetObject<Combat::UpgradeFlow>(*weaponId) : nullptr;
}

World::WorldObjectFlow* GetNearestObject(const World::WorldObjectsService& world, const Engine::Transform& target,
                                         const std::function<bool(World::WorldObjectFlow&)>& keep) {
    World::WorldObjectFlow* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const glm::vec3 from = target.Position();
    for (World::WorldObjectFlow* flow : world.GetObjects()) {
        Engine::Transform* transform = flow->GetTransform();
        if (!transform || transform == &target || !keep(*flow))
            continue;
        const float distance = glm::distance(transform->Position(), from);
        // Strictly nearer only: of equal distances the first in the registry stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = flow;
        }
    }
    return best;
}

} // namespace Tarnvale::Gameplay::Quests::QuestTargets
