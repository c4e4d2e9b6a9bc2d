#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Gameplay::Combat {

/// The display data of one level of an equipment item.
class EquipmentLevelData {
public:
    /// The item's icon at that level (a sprite name).
    const std::string& Sprite() const { return _sprite; }

    static const Engine::FieldList<EquipmentLevelData>& Fields();

private:
    std::string _sprite;
};

/// One item of the equipment catalogue, as authored inside EquipmentsData.
class EquipmentData {
public:
    /// A translatable text and the fallback shown when it has no value.
    using LocalizedPair = std::pair<const Localization::DynamicLocalizationBinding&, const std::string&>;

    EquipmentData() = default;
    /// An item made in code (tests, tools).
    EquipmentData(std::string name, std::shared_ptr<EquipmentId> id, std::string configId);

    /// The key pickups, rewards and debug options use.
    const std::string& Name() const { return _name; }
    const std::shared_ptr<EquipmentId>& Id() const { return _id; }
    /// The id of its EquipmentConfig record.
    const std::string& ConfigId() const { return _configId; }
    const std::vector<EquipmentLevelData>& Levels() const { return _levels; }
    LocalizedPair Title() const { return {_titleText, _title}; }
    LocalizedPair Description() const { return {_descriptionText, _description}; }

    static const Engine::FieldList<EquipmentData>& Fields();

private:
    std::string _name;
    std::shared_ptr<EquipmentId> _id;
    std::string _configId;
    std::string _title;
    std::string _description;
    std::vector<EquipmentLevelData> _levels;
    Localization::DynamicLocalizationBinding _titleText;
    Localization::DynamicLocalizationBinding _descriptionText;
};

/// A level's equipment catalogue ("type": "EquipmentsData"), in authored order, with the icons of
/// the three power values and the item whose ownership shows the HUD's inventory button. An item
/// without a name, an id or a config id fails the read naming the asset and the row.
class EquipmentsData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "EquipmentsData";

    EquipmentsData() = default;
    /// A catalogue made in code (tests, tools).
    explicit EquipmentsData(std::vector<EquipmentData> equipments, std::shared_ptr<EquipmentId> inventoryEquipmentId = nullptr);

    /// Every item, in catalogue order.
    const std::vector<EquipmentData>& GetData() const { return _equipments; }
    /// The first item of that exact name, or null.
    const EquipmentData* GetData(const std::string& equipmentName) const;
    /// The first item whose id has the GUID of `id`, or null.
    const EquipmentData* GetData(const EquipmentId& id) const;

    const std::string& CombatPowerSprite() const { return _combatPowerSprite; }
    const std::string& AttackPowerSprite() const { return _attackPowerSprite; }
    const std::string& HealthPointSprite() const { return _healthPointSprite; }
    /// The item whose ownership (level 0 or more) shows the inventory button; null when none.
    const std::shared_ptr<EquipmentId>& GetInventoryEquipmentId() const { return _inventoryEquipmentId; }

    static const Engine::FieldList<EquipmentsData>& Fields();

private:
    std::vector<EquipmentData> _equipments;
    std::string _combatPowerSprite;
    std::string _attackPowerSprite;
    std::string _healthPointSprite;
    std::shared_ptr<EquipmentId> _inventoryEquipmentId;
};

} // namespace Tarnvale::Gameplay::Combat
