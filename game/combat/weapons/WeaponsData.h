#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Combat {

/// The picture of a weapon at one level.
class WeaponLevelData {
public:
    const std::string& Sprite() const { return _sprite; }
    static const Engine::FieldList<WeaponLevelData>& Fields();

private:
    std::string _sprite;
};

/// One weapon of the catalogue: the name saves, pickups and cheats use; the id of its template
/// and of its UpgradeFlow; the type targets accept; the priority its owner prefers higher.
class WeaponData {
public:
    WeaponData() = default;
    /// A weapon made in code (tests, tools).
    WeaponData(std::string name, std::shared_ptr<World::WorldObjectId> id, std::shared_ptr<World::WorldObjectId> typeId,
               int priority);

    const std::string& Name() const { return _name; }
    const std::shared_ptr<World::WorldObjectId>& Id() const { return _id; }
    const std::shared_ptr<World::WorldObjectId>& TypeId() const { return _typeId; }
    const std::vector<WeaponLevelData>& Levels() const { return _levels; }
    /// The sprite of a level; empty for a level the weapon does not have.
    std::string LevelSprite(int level) const {
        return level >= 0 && static_cast<std::size_t>(level) < _levels.size() ? _levels[static_cast<std::size_t>(level)].Sprite()
                                                                              : std::string();
    }
    int Priority() const { return _priority; }

    static const Engine::FieldList<WeaponData>& Fields();

private:
    std::string _name;
    std::shared_ptr<World::WorldObjectId> _id;
    std::shared_ptr<World::WorldObjectId> _typeId;
    std::vector<WeaponLevelData> _levels;
    int _priority = 0;
};

/// A level's weapon catalogue ("type": "WeaponsData"), in authored order, with the weapon type the
/// HUD's weapon panels follow. A weapon without a name, an id or a type fails the read naming the
/// asset and the row.
class WeaponsData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "WeaponsData";

    WeaponsData() = default;
    /// A catalogue made in code (tests, tools).
    explicit WeaponsData(std::vector<WeaponData> weapons, std::shared_ptr<World::WorldObjectId> inventoryWeaponTypeId = nullptr);

    /// The first weapon of that exact name, or null.
    const WeaponData* GetData(const std::string& weaponName) const;
    /// The first weapon whose id has the GUID of `id`, or null.
    const WeaponData* GetData(const World::WorldObjectId& id) const;
    const std::vector<WeaponData>& GetDataList() const { return _weapons; }
    const std::shared_ptr<World::WorldObjectId>& GetInventoryWeaponTypeId() const { return _inventoryWeaponTypeId; }

    static const Engine::FieldList<WeaponsData>& Fields();

private:
    std::vector<WeaponData> _weapons;
    std::shared_ptr<World::WorldObjectId> _inventoryWeaponTypeId;
};

} // namespace Tarnvale::Gameplay::Combat
