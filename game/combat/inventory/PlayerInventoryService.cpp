/*
 * Answers the weapon screens from two sources: a snapshot of the attack targets that Init takes
 * from the registry, and the player's weapon agent, which is looked up on first need and then
 * kept. Item queries walk the snapshot and join it with the catalogue and the configs, so they
 * return nothing before Init. Weapon queries do not need Init.
 */
#include "game/combat/inventory/PlayerInventoryService.h"

#include "engine/scene/GameObject.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetConfig.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectsData.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

PlayerInventoryService::PlayerInventoryService(std::shared_ptr<World::WorldObjectsService> world,
                                               std::shared_ptr<Core::IConfigsService> configs,
                                               std::shared_ptr<World::WorldObjectsData> data)
    : _world(std::move(world)), _configs(std::move(configs)), _data(std::move(data)) {}

void PlayerInventoryService::Init() {
    _flows.clear();
    _targets.clear();
    for (World::WorldObjectFlow* flow : _world->GetRegisteredObjects()) {
        auto* target = flow->GetGameObject()->GetComponentInChildren<WeaponAttackTarget>(true);
        if (!target)
            continue;
        // The two lists are filled together, so the same index means one object and its target;
        // keep them equal in length.
        _flows.push_back(flow);
        _targets.push_back(target);
    }
}

const std::vector<InventoryItem>& PlayerInventoryService::GetItemsByWeaponLevel(int weaponLevel, bool includePreviousLevels) {
    _items.clear();
    for (std::size_t i = 0; i < _flows.size(); ++i) {
        WeaponAttackTarget* target = _targets[i];
        const std::string configId = target->ConfigId();
        bool listed = false;
        // Only listed items count as duplicates, so when the first object of a kind has no
        // catalogue entry, a later one can still stand for it.
        for (const auto& item : _items)
            if (item.Target->ConfigId() == configId) {
                listed = true;
                break;
            }
        if (listed)
            continue;
        const World::WorldObjectId* id = _flows[i]->TryGetId();
        const World::WorldObjectData* data = id ? _data->GetData(*id) : nullptr;
        if (!data)
            continue;
        // The config is read only for objects with a catalogue entry, so a missing record fails
        // only for those.
        const int required = Core::ConfigsServiceExtension::Get<WeaponAttackTargetConfig>(*_configs, configId).WeaponLevel;
        // For weapon level 3 and targets that need 1, 3 and 5, the exact query lists 3 and the one
        // with previous levels lists 1 and 3.
        if (required == weaponLevel || (includePreviousLevels && required <= weaponLevel))
            _items.push_back(InventoryItem{data, target});
    }
    return _items;
}

std::optional<WeaponInfo> PlayerInventoryService::GetWeaponUpgradeInfo(const World::WorldObjectId& id) {
    // A failed search leaves the agent null, so the next call searches again.
    if (!_playerWeaponAgent)
        if (auto* player = _world->FindFirstOrDefault<World::IPlayerFlow>())
            if (auto* flow = dynamic_cast<World::WorldObjectFlow*>(player))
                _playerWeaponAgent = flow->GetGameObject()->GetComponent<WeaponAgent>();
    if (!_playerWeaponAgent)
        return std::nullopt;
    std::shared_ptr<World::WorldObjectId> weapon = _playerWeaponAgent->GetWeaponByTypeFirstOrDefault(id);
    if (!weapon)
        return std::nullopt;
    // Braces evaluate from left to right, so `*weapon` is read before the pointer is moved;
    // parentheses would not promise that order.
    return WeaponInfo{_world->GetObject<UpgradeFlow>(*weapon), _playerWeaponAgent, std::move(weapon)};
}

} // namespace Tarnvale::Gameplay::Combat
