#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/core/ids/Guid.h"

namespace Tarnvale::World {
class WorldObjectId;
}

namespace Tarnvale::Gameplay::Hud {

/// The kind of a consumable as the HUD sorts it (the catalogue's int values).
enum class HudConsumableType : int {
    Regular = 0,
    Hard = 1,
    Soft = 2,
    Hidden = 3,
    Card = 4,
    Finds = 5,
};

/// One catalogue row as the HUD needs it.
struct HudConsumableInfo {
    Core::Guid Id;
    HudConsumableType Type = HudConsumableType::Regular;
    std::string Name;
    /// The icon's sprite name; empty draws the icon's authored shape.
    std::string IconSprite;
};

/// What the HUD reads of the level's consumables ledger and catalogue. The ledger's adapter
/// implements it; it outlives every HUD object that holds it.
class IHudConsumables {
public:
    virtual ~IHudConsumables() = default;
    /// The catalogue in catalogue order.
    virtual const std::vector<HudConsumableInfo>& Consumables() const = 0;
    /// The row of `id`; throws KeyNotFoundException naming the id when the catalogue has none.
    virtual const HudConsumableInfo& Get(const Core::Guid& id) const = 0;
    /// The amount of `id`, replaying its value and notifying on change; lives as long as the ledger.
    virtual const Engine::IReadOnlyReactiveProperty<int>& AmountProperty(const Core::Guid& id) const = 0;
    /// How many regular counters the short list shows at most.
    virtual int NumberVisibleConsumables() const = 0;
};

/// What the HUD reads of the expeditions service.
class IHudExpeditions {
public:
    virtual ~IHudExpeditions() = default;
    /// True while the level is an expedition.
    virtual bool IsExpedition() const = 0;
    /// True when the current expedition's saved state records a death not yet resolved by a
    /// revive; false outside expeditions.
    virtual bool ShouldShowRevive() const = 0;
    /// How far from the player an expedition enemy's off-screen indicator shows; 0 outside
    /// expeditions, which hides every indicator. Read every frame, so it must not allocate.
    virtual float ExpeditionEnemyIndicatorLimit() const = 0;
    /// Leaves the current expedition for the base level; nothing outside an expedition.
    virtual Engine::Task<> LeaveExpeditionAsync(bool isComplete) = 0;
    /// The expedition groups' names, in the order of the groups; none by default.
    virtual std::vector<std::string> ExpeditionGroups() const { return {}; }
    /// The group's button icon (a sprite name).
    virtual std::string GetExpeditionIcon(const std::string& groupName) const {
        (void)groupName;
        return {};
    }
    /// The group's car building and expedition building (null when the group names none).
    virtual std::shared_ptr<World::WorldObjectId> GetCarBuildingUnlockObjectIdByName(const std::string& groupName) const {
        (void)groupName;
        return nullptr;
    }
    virtual std::shared_ptr<World::WorldObjectId> GetExpeditionBuildingUnlockObjectId(const std::string& groupName) const {
        (void)groupName;
        return nullptr;
    }
    /// The first consumable the first expedition's config names (its entry fuel); none without one.
    virtual std::optional<Core::Guid> FirstExpeditionEntryConsumable() const { return std::nullopt; }
};

} // namespace Tarnvale::Gameplay::Hud
