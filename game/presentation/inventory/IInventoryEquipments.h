#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Gameplay::Inventory {

/// One catalogue entry of the player's equipment as the inventory shows it.
struct InventoryEquipmentEntry {
    /// The equipment's id (its GUID text).
    std::string Id;
    std::string ConfigId;
    /// The icon of each level, level 0 first.
    std::vector<std::string> LevelSprites;
    Localization::DynamicLocalizationBinding TitleBinding;
    std::string Title;
    Localization::DynamicLocalizationBinding DescriptionBinding;
    std::string Description;
};

/// One upgrade level of an equipment: the price of reaching it and what it adds.
struct InventoryUpgradeLevel {
    std::vector<Consumables::RewardAmountConfig> Price;
    int Health = 0;
    int Damage = 0;
};

/// The upgrade levels of one equipment config, level 0 first.
struct InventoryEquipmentConfig {
    std::string ConfigId;
    std::vector<InventoryUpgradeLevel> Levels;
};

/// The icons of the three power stats.
struct InventoryStatSprites {
    std::string CombatPower;
    std::string AttackPower;
    std::string HealthPoint;
};

/// What the inventory reads and changes of the player's equipment. Start-up implements it over
/// the equipment service; it outlives every inventory object that holds it. Main thread.
class IInventoryEquipments {
public:
    virtual ~IInventoryEquipments() = default;
    /// The catalogue in catalogue order.
    virtual const std::vector<InventoryEquipmentEntry>& Equipments() const = 0;
    /// The entry of `id`; null when the catalogue has none.
    const InventoryEquipmentEntry* Find(const std::string& id) const {
        for (const InventoryEquipmentEntry& entry : Equipments())
            if (entry.Id == id)
                return &entry;
        return nullptr;
    }
    /// The equipment whose ownership shows the inventory button; none when the catalogue names none.
    virtual std::optional<std::string> InventoryEquipmentId() const = 0;
    virtual const InventoryStatSprites& StatSprites() const = 0;

    /// The equipment has a saved level (every catalogue entry has one once the service is initialised).
    virtual bool HasEquipment(const std::string& id) const = 0;
    /// The saved level, -1 while not owned; replays its value. Fails for an id without a level.
    virtual const Engine::IReadOnlyReactiveProperty<int>& GetEquipmentLevel(const std::string& id) const = 0;
    /// The config of `configId`; throws ArgumentException "Can not resolve ID = <id>" when missing.
    virtual std::shared_ptr<const InventoryEquipmentConfig> GetConfig(const std::string& configId) const = 0;
    /// Every price row of `level` is in stock, each checked on its own against the whole stock;
    /// false for a level outside the config. A row naming a consumable the catalogue lacks throws
    /// the ledger's error.
    virtual bool HasEnoughConsumables(const InventoryEquipmentConfig& config, int level) const = 0;
    /// Raises the saved level by one; takes no consumables. False for an equipment without a level.
    virtual bool TryEquipmentLevelUp(const std::string& id) = 0;

    virtual const Engine::IReadOnlyReactiveProperty<int>& CombatPower() const = 0;
    virtual int AttackPower() const = 0;
    virtual int HealthPower() const = 0;

    /// Entry `level` of the config, null at or past the end (or below 0).
    static const InventoryUpgradeLevel* GetUpgradeLevelConfig(const InventoryEquipmentConfig& config, int level) {
        if (level < 0 || level >= static_cast<int>(config.Levels.size()))
            return nullptr;
        return &config.Levels[static_cast<std::size_t>(level)];
    }
};

} // namespace Tarnvale::Gameplay::Inventory
