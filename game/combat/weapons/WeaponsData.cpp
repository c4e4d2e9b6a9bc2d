/*
 * Maps the weapon catalogue's JSON keys to members, checks its rows and searches them. The row
 * codec fills a WeaponData through its field list and then asks WeaponProblem about it, so the
 * check belongs to reading and not to the classes themselves. Once loaded, the catalogue is
 * searched by name or id from the first row on.
 */
#include "game/combat/weapons/WeaponsData.h"

#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
/// What is wrong with a weapon row, or null when nothing is.
const char* WeaponProblem(const WeaponData& weapon) {
    // The tests stop at the first problem, so a row with neither name nor id is reported for its
    // name. Levels and priority are not tested: a weapon with no levels passes, and LevelSprite
    // then gives an empty string.
    if (weapon.Name().empty())
        return "a weapon with a non-empty _name";
    if (!weapon.Id())
        return "a weapon with an _id (a world object id asset GUID)";
    if (!weapon.TypeId())
        return "a weapon with a _typeId (a world object id asset GUID)";
    return nullptr;
}
} // namespace

} // namespace Tarnvale::Gameplay::Combat

namespace Engine {

/// Catalogue rows are checked as they are read, so a bad row names its file and path.
template <>
struct Codec<Tarnvale::Gameplay::Combat::WeaponData> {
    using Item = Tarnvale::Gameplay::Combat::WeaponData;
    // This specialization has to stand above WeaponsData::Fields, whose `_weapons` field needs it.
    // C++ requires an explicit specialization to be declared before the first use that would
    // instantiate the template.
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(Item& out, const Json& j, ReadContext& ctx) {
        // The fields are read first because the check looks at the filled row.
        Item::Fields().Read(out, j, ctx);
        if (const char* problem = Tarnvale::Gameplay::Combat::WeaponProblem(out))
            ctx.Fail(std::string("expected ") + problem);
    }
    static void Write(const Item& v, Json& j) { j = Item::Fields().Write(v); }
};

} // namespace Engine

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<WeaponLevelData>& WeaponLevelData::Fields() {
    // The list is built on the first call and the same object is returned afterwards.
    static const Engine::FieldList<WeaponLevelData> fields =
        Engine::FieldList<WeaponLevelData>("WeaponLevelData").Field("_sprite", &WeaponLevelData::_sprite);
    return fields;
}

// Does not run WeaponProblem, so a row made in code can hold a null id or an empty name.
WeaponData::WeaponData(std::string name, std::shared_ptr<World::WorldObjectId> id,
                       std::shared_ptr<World::WorldObjectId> typeId, int priority)
    : _name(std::move(name)), _id(std::move(id)), _typeId(std::move(typeId)), _priority(priority) {}

const Engine::FieldList<WeaponData>& WeaponData::Fields() {
    static const Engine::FieldList<WeaponData> fields = Engine::FieldList<WeaponData>("WeaponData")
                                                            .Field("_name", &WeaponData::_name)
                                                            .Field("_id", &WeaponData::_id)
                                                            .Field("_typeId", &WeaponData::_typeId)
                                                            .Field("_levels", &WeaponData::_levels)
                                                            .Field("_priority", &WeaponData::_priority);
    return fields;
}

WeaponsData::WeaponsData(std::vector<WeaponData> weapons, std::shared_ptr<World::WorldObjectId> inventoryWeaponTypeId)
    : _weapons(std::move(weapons)), _inventoryWeaponTypeId(std::move(inventoryWeaponTypeId)) {}

const Engine::FieldList<WeaponsData>& WeaponsData::Fields() {
    static const Engine::FieldList<WeaponsData> fields =
        Engine::FieldList<WeaponsData>(kAssetTypeName)
            .Field("_weapons", &WeaponsData::_weapons)
            .Field("_inventoryWeaponTypeId", &WeaponsData::_inventoryWeaponTypeId);
    return fields;
}

// The result points into `_weapons`, so it is usable only while the catalogue lives and its rows
// stay in place. When two rows share a name, the later one cannot be reached this way.
const WeaponData* WeaponsData::GetData(const std::string& weaponName) const {
    for (const auto& weapon : _weapons)
        if (weapon.Name() == weaponName)
            return &weapon;
    return nullptr;
}

const WeaponData* WeaponsData::GetData(const World::WorldObjectId& id) const {
    // The null test comes before the comparison because rows made in code may have no id; such
    // rows are passed over.
    for (const auto& weapon : _weapons)
        if (weapon.Id() && weapon.Id()->Equals(id))
            return &weapon;
    return nullptr;
}

} // namespace Tarnvale::Gameplay::Combat
