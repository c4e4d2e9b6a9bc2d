/*
 * Presents the equipment catalogue, service, configs and ledger to the inventory through string
 * ids and plain structs. The constructor copies the catalogue's display data once, while levels,
 * ownership and powers are asked of the service on each call. Calls that name an equipment first
 * go through IdOf, which turns the text back into the catalogue's typed id. Prices come from
 * GetConfig, and its result is what HasEnoughConsumables expects.
 */
#include "game/startup/level/InventoryEquipments.h"

#include "engine/core/Exceptions.h"
#include "game/combat/equipment/EquipmentConfig.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"

namespace Tarnvale::Startup {

using Gameplay::Inventory::InventoryEquipmentConfig;
using Gameplay::Inventory::InventoryEquipmentEntry;
using Gameplay::Inventory::InventoryUpgradeLevel;

InventoryEquipments::InventoryEquipments(std::shared_ptr<Gameplay::Combat::EquipmentsService> service,
                                         std::shared_ptr<Gameplay::Combat::EquipmentsData> data,
                                         std::shared_ptr<Core::IConfigsService> configs,
                                         std::shared_ptr<Consumables::ConsumablesService> consumables)
    : _service(std::move(service)), _data(std::move(data)), _configs(std::move(configs)), _consumables(std::move(consumables)) {
    for (const Gameplay::Combat::EquipmentData& item : _data->GetData()) {
        // An entry without an id could not be named in any later call, so it is not listed.
        if (!item.Id())
            continue;
        InventoryEquipmentEntry entry;
        entry.Id = item.Id()->StringValue();
        entry.ConfigId = item.ConfigId();
        for (const auto& level : item.Levels())
            entry.LevelSprites.push_back(level.Sprite());
        // Title and description are pairs whose first half is the binding and whose second is the
        // text; both halves are kept.
        entry.TitleBinding = item.Title().first;
        entry.Title = item.Title().second;
        entry.DescriptionBinding = item.Description().first;
        entry.Description = item.Description().second;
        _entries.push_back(std::move(entry));
    }
    _sprites = {_data->CombatPowerSprite(), _data->AttackPowerSprite(), _data->HealthPointSprite()};
}

// Linear search comparing id text. The pointer returned belongs to the catalogue item, so it must
// not be deleted and relies on the catalogue staying alive, which the shared pointer held here
// ensures.
const Gameplay::Combat::EquipmentId* InventoryEquipments::IdOf(const std::string& id) const {
    for (const Gameplay::Combat::EquipmentData& item : _data->GetData())
        if (item.Id() && item.Id()->StringValue() == id)
            return item.Id().get();
    return nullptr;
}

std::optional<std::string> InventoryEquipments::InventoryEquipmentId() const {
    if (const auto& id = _data->GetInventoryEquipmentId())
        return id->StringValue();
    return std::nullopt;
}

// An unknown id is passed to the service as a null pointer, whereas GetEquipmentLevel throws for
// it.
bool InventoryEquipments::HasEquipment(const std::string& id) const { return _service->HasEquipment(IdOf(id)); }

const Engine::IReadOnlyReactiveProperty<int>& InventoryEquipments::GetEquipmentLevel(const std::string& id) const {
    const Gameplay::Combat::EquipmentId* equipment = IdOf(id);
    // The method returns a reference and so has no empty value to give; an unknown id has to
    // throw.
    if (equipment == nullptr)
        throw Engine::InvalidOperationException("No equipment with id " + id);
    return _service->GetEquipmentLevel(*equipment);
}

std::shared_ptr<const InventoryEquipmentConfig> InventoryEquipments::GetConfig(const std::string& configId) const {
    const auto config = Core::ConfigsServiceExtension::Get<Gameplay::Combat::EquipmentConfig>(*_configs, configId);
    // A new object is built on each call and shared with the caller, so it stays usable however
    // long the caller keeps it.
    auto result = std::make_shared<InventoryEquipmentConfig>();
    result->ConfigId = configId;
    for (const Gameplay::Combat::EquipmentUpgradeLevelConfig& level : config.Upgrade().Levels())
        result->Levels.push_back(InventoryUpgradeLevel{level.Price(), level.Health(), level.Damage()});
    return result;
}

bool InventoryEquipments::HasEnoughConsumables(const InventoryEquipmentConfig& config, int level) const {
    const InventoryUpgradeLevel* entry = GetUpgradeLevelConfig(config, level);
    // A level the config does not have cannot be bought, so it counts as not affordable.
    if (entry == nullptr)
        return false;
    // The rows are not added up: two rows of 60 and 50 of the same consumable both pass against a
    // stock of 100, although together they ask for 110. A level with no price rows is affordable.
    for (const Consumables::RewardAmountConfig& row : entry->Price)
        if (!_consumables->HasEnoughAmount(row.Name, row.Amount))
            return false;
    return true;
}

bool InventoryEquipments::TryEquipmentLevelUp(const std::string& id) {
    const Gameplay::Combat::EquipmentId* equipment = IdOf(id);
    // An unknown id returns false without reaching the service. Affordability is not tested here;
    // HasEnoughConsumables is a separate call.
    return equipment != nullptr && _service->TryEquipmentLevelUp(*equipment);
}

const Engine::IReadOnlyReactiveProperty<int>& InventoryEquipments::CombatPower() const { return _service->CombatPower(); }
int InventoryEquipments::AttackPower() const { return _service->AttackPower(); }
int InventoryEquipments::HealthPower() const { return _service->HealthPower(); }

} // namespace Tarnvale::Startup
