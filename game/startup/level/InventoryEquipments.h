/*
 * Declares the adapter through which the inventory reads and raises equipment without seeing the
 * combat types. Display data is held by value from construction on, and everything that changes
 * during play is fetched from the shared services. The inventory passes string ids in, and the
 * private lookup maps them to typed ids.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/inventory/IInventoryEquipments.h"

namespace Tarnvale::Consumables {
// Forward declarations are enough because these types appear below only behind pointers and
// references; code that calls into them has to include their headers.
class ConsumablesService;
}
namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Gameplay::Combat {
class EquipmentId;
class EquipmentsData;
class EquipmentsService;
} // namespace Tarnvale::Gameplay::Combat

namespace Tarnvale::Startup {

/// The inventory's view of the player's equipment over the level's equipment service, catalogue,
/// configs and ledger. Ids are the equipment ids' GUID text. Prices are checked row by row, each
/// row against the whole stock. Main thread.
class InventoryEquipments final : public Gameplay::Inventory::IInventoryEquipments {
public:
    // The catalogue is read during construction, so it must be non-null and already filled: items
    // added to it later do not appear in the entries.
    InventoryEquipments(std::shared_ptr<Gameplay::Combat::EquipmentsService> service,
                        std::shared_ptr<Gameplay::Combat::EquipmentsData> data,
                        std::shared_ptr<Core::IConfigsService> configs,
                        std::shared_ptr<Consumables::ConsumablesService> consumables);

    // Refers to the member list, so it is valid only as long as this object; the list does not
    // change after construction.
    const std::vector<Gameplay::Inventory::InventoryEquipmentEntry>& Equipments() const override { return _entries; }
    std::optional<std::string> InventoryEquipmentId() const override;
    const Gameplay::Inventory::InventoryStatSprites& StatSprites() const override { return _sprites; }
    bool HasEquipment(const std::string& id) const override;
    // Throws when the catalogue has no equipment with this id.
    const Engine::IReadOnlyReactiveProperty<int>& GetEquipmentLevel(const std::string& id) const override;
    std::shared_ptr<const Gameplay::Inventory::InventoryEquipmentConfig> GetConfig(const std::string& configId) const override;
    bool HasEnoughConsumables(const Gameplay::Inventory::InventoryEquipmentConfig& config, int level) const override;
    bool TryEquipmentLevelUp(const std::string& id) override;
    const Engine::IReadOnlyReactiveProperty<int>& CombatPower() const override;
    int AttackPower() const override;
    int HealthPower() const override;

private:
    // Null when no catalogue item has this id; each caller decides what that means.
    const Gameplay::Combat::EquipmentId* IdOf(const std::string& id) const;

    std::shared_ptr<Gameplay::Combat::EquipmentsService> _service;
    std::shared_ptr<Gameplay::Combat::EquipmentsData> _data;
    std::shared_ptr<Core::IConfigsService> _configs;
    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::vector<Gameplay::Inventory::InventoryEquipmentEntry> _entries;
    Gameplay::Inventory::InventoryStatSprites _sprites;
};

} // namespace Tarnvale::Startup
