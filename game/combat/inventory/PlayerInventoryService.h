#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/combat/weapons/WeaponInfo.h"

namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::World {
class WorldObjectData;
class WorldObjectFlow;
class WorldObjectId;
class WorldObjectsData;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Combat {

class WeaponAttackTarget;

/// One kind of breakable object: its catalogue entry and the target that stands for the kind.
struct InventoryItem {
    const World::WorldObjectData* Data = nullptr;
    WeaponAttackTarget* Target = nullptr;
};

/// What the weapon screens ask of the level: which kinds of attack target a weapon level breaks,
/// and which weapon of a type the player owns with its upgrade object. Level-object scope (bound by
/// PlayerInventoryInstaller); Init once after the registry's Init; main thread only.
class PlayerInventoryService : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<World::WorldObjectsService, Core::IConfigsService, World::WorldObjectsData>;

    PlayerInventoryService(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<Core::IConfigsService> configs,
                           std::shared_ptr<World::WorldObjectsData> data);

    /// Collects the registered objects (inactive ones too) with an attack target in themselves or
    /// their children, in registry order. Objects added later (spawned ones, the player) are not
    /// collected.
    void Init();
    void Run() {}
    void Dispose() override {}

    /// One item per target config id (the first in registry order) whose object has a catalogue
    /// entry and whose config needs exactly `weaponLevel`, or, with `includePreviousLevels`, at
    /// most `weaponLevel`. A target's missing config record fails with ArgumentException "Can not
    /// resolve ID = <id>". The result is this service's own list, refilled by the next call:
    /// read it at once.
    const std::vector<InventoryItem>& GetItemsByWeaponLevel(int weaponLevel, bool includePreviousLevels);
    /// The player's first owned weapon of the weapon type `id`, with the player's agent and the
    /// level's upgrade object of that weapon; none while no player is spawned (asked again on the
    /// next call) or when the player owns no weapon of the type.
    std::optional<WeaponInfo> GetWeaponUpgradeInfo(const World::WorldObjectId& id);

private:
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Core::IConfigsService> _configs;
    std::shared_ptr<World::WorldObjectsData> _data;
    std::vector<World::WorldObjectFlow*> _flows;
    std::vector<WeaponAttackTarget*> _targets;
    std::vector<InventoryItem> _items;
    Combat::WeaponAgent* _playerWeaponAgent = nullptr;
};

} // namespace Tarnvale::Gameplay::Combat
