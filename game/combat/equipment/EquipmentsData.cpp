/*
 * Maps the equipment catalogue's authored keys to private members and looks items up by name or
 * id. Each type describes itself through a static field list, which serves reading and, for items,
 * writing. Items go through their own Codec, which checks each one right after its fields are
 * filled, so an incomplete item fails the read. Items built in code through the constructors do
 * not pass that check.
 */
#include "game/combat/equipment/EquipmentsData.h"

#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
/// What is wrong with an item, or null when nothing is.
const char* ItemProblem(const EquipmentData& item) {
    // Only the first problem is reported: an item lacking both name and id is named for its name
    // alone.
    if (item.Name().empty())
        return "an equipment with a non-empty _name";
    if (!item.Id())
        return "an equipment with an _id (an EquipmentId asset GUID)";
    if (item.ConfigId().empty())
        return "an equipment with a non-empty _configId";
    return nullptr;
}
} // namespace

} // namespace Tarnvale::Gameplay::Combat

namespace Engine {

/// Catalogue items are checked as they are read, so a bad item names its file and path.
template <>
struct Codec<Tarnvale::Gameplay::Combat::EquipmentData> {
    using Item = Tarnvale::Gameplay::Combat::EquipmentData;
    // C++ needs an explicit specialisation declared before the first use that would instantiate
    // the general template, so it stands ahead of the catalogue's field list.
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(Item& out, const Json& j, ReadContext& ctx) {
        // The fields are filled first because the check looks at the finished item.
        Item::Fields().Read(out, j, ctx);
        if (const char* problem = Tarnvale::Gameplay::Combat::ItemProblem(out))
            ctx.Fail(std::string("expected ") + problem);
    }
    static void Write(const Item& v, Json& j) { j = Item::Fields().Write(v); }
};

} // namespace Engine

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<EquipmentLevelData>& EquipmentLevelData::Fields() {
    // A function-local static is built on the first call, so it does not depend on the order in
    // which other files' statics are initialised.
    static const Engine::FieldList<EquipmentLevelData> fields =
        Engine::FieldList<EquipmentLevelData>("EquipmentLevelData").Field("_sprite", &EquipmentLevelData::_sprite);
    return fields;
}

EquipmentData::EquipmentData(std::string name, std::shared_ptr<EquipmentId> id, std::string configId)
    : _name(std::move(name)), _id(std::move(id)), _configId(std::move(configId)) {}

const Engine::FieldList<EquipmentData>& EquipmentData::Fields() {
    // The keys _title and _titleText are separate: Title() pairs the translatable text with the
    // plain string as its fallback, and Description() does the same.
    static const Engine::FieldList<EquipmentData> fields = Engine::FieldList<EquipmentData>("EquipmentData")
                                                               .Field("_name", &EquipmentData::_name)
                                                               .Field("_id", &EquipmentData::_id)
                                                               .Field("_configId", &EquipmentData::_configId)
                                                               .Field("_title", &EquipmentData::_title)
                                                               .Field("_description", &EquipmentData::_description)
                                                               .Field("_levels", &EquipmentData::_levels)
                                                               .Field("_titleText", &EquipmentData::_titleText)
                                                               .Field("_descriptionText", &EquipmentData::_descriptionText);
    return fields;
}

EquipmentsData::EquipmentsData(std::vector<EquipmentData> equipments, std::shared_ptr<EquipmentId> inventoryEquipmentId)
    : _equipments(std::move(equipments)), _inventoryEquipmentId(std::move(inventoryEquipmentId)) {}

const Engine::FieldList<EquipmentsData>& EquipmentsData::Fields() {
    static const Engine::FieldList<EquipmentsData> fields =
        Engine::FieldList<EquipmentsData>(kAssetTypeName)
            .Field("_equipments", &EquipmentsData::_equipments)
            .Field("_combatPowerSprite", &EquipmentsData::_combatPowerSprite)
            .Field("_attackPowerSprite", &EquipmentsData::_attackPowerSprite)
            .Field("_healthPointSprite", &EquipmentsData::_healthPointSprite)
            .Field("_inventoryEquipmentId", &EquipmentsData::_inventoryEquipmentId);
    return fields;
}

// The result points into _equipments, so it lasts no longer than the catalogue itself.
const EquipmentData* EquipmentsData::GetData(const std::string& equipmentName) const {
    for (const auto& item : _equipments)
        if (item.Name() == equipmentName)
            return &item;
    return nullptr;
}

const EquipmentData* EquipmentsData::GetData(const EquipmentId& id) const {
    // The null test matters for items made in code, whose id may be unset.
    for (const auto& item : _equipments)
        if (item.Id() && item.Id()->Equals(id))
            return &item;
    return nullptr;
}

} // namespace Tarnvale::Gameplay::Combat
