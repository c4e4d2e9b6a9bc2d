#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/IShouldSerialize.h"
#include "game/persistence/PersistentComponent.h"

// The saved components of one-time resources, the temporary weapon and the temporary turrets.
namespace Tarnvale::Persistence {

/// One one-time resource placed in a level.
struct ResourceRVPersistent {
    std::string Id;
    std::string MissionId;
    std::string Name;
    int Amount = 0;
    bool SetValueFromField = false;
    int FieldAmount = 0;
    float PositionX = 0;
    float PositionY = 0;
    float PositionZ = 0;

    glm::vec3 GetPosition() const { return {PositionX, PositionY, PositionZ}; }

    static const Engine::FieldList<ResourceRVPersistent>& Fields();
    friend bool operator==(const ResourceRVPersistent&, const ResourceRVPersistent&) = default;
};

/// The one-time resources of a level; null until set.
class ResourcePersistentComponent : public PersistentComponent {
public:
    std::optional<std::vector<ResourceRVPersistent>> ResourceRVs;

    static const Engine::FieldList<ResourcePersistentComponent>& Fields();
};

/// One one-time resource of a world object.
struct WorldObjectResourceRV {
    std::string Guid;
    std::string Name;
    int Amount = 0;
    bool Pickupped = false;

    static const Engine::FieldList<WorldObjectResourceRV>& Fields();
    friend bool operator==(const WorldObjectResourceRV&, const WorldObjectResourceRV&) = default;
};

/// The one-time world-object resources of a level; null until set.
class ResourceWorldObjectPersistentComponent : public PersistentComponent {
public:
    std::optional<std::vector<WorldObjectResourceRV>> Resources;

    static const Engine::FieldList<ResourceWorldObjectPersistentComponent>& Fields();
};

/// The temporary weapon's state.
class OneTimeWeaponPersistentComponent : public PersistentComponent {
public:
    bool IsFirstTime = false;
    int WorldObjectIdHash = 0;
    float TimeLeft = 0;

    static const Engine::FieldList<OneTimeWeaponPersistentComponent>& Fields();
};

/// The temporary turrets' time left by turret; written only while it is set.
class TurretPersistentComponent : public PersistentComponent, public IShouldSerialize {
public:
    std::optional<std::map<int, float>> Turrets;

    bool ShouldSerialize() const override { return Turrets.has_value(); }
    static const Engine::FieldList<TurretPersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence
