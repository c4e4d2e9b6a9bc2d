#pragma once

#include <memory>
#include <string>

#include "game/progression/RequiredItemType.h"

namespace Tarnvale::Consumables {
class ConsumablePersistenceId;
}
namespace Tarnvale::World {
class WorldObjectFlow;
class WorldObjectId;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Tutorial {

/// The task record a step shows on the task screen, as the screen, its panels and the price
/// guidance read it. Read on the main thread, when a task is shown or refreshed.
class ITutorialInfo {
public:
    virtual ~ITutorialInfo() = default;
    /// The goal text in the current locale.
    virtual std::string TaskText() = 0;
    virtual float CompleteDuration() const = 0;
    virtual int CurrentAmountToCollect() const = 0;
    /// The screen shows a counter only above 1.
    virtual int MaxAmountToCollect() const = 0;
    virtual int RequiredWeaponLevel() const = 0;
    /// The icon's sprite name; empty for none.
    virtual const std::string& Icon() const = 0;
    virtual Gameplay::Tutorial::RequiredItemType GetRequiredItemType() const = 0;
    virtual const std::shared_ptr<Consumables::ConsumablePersistenceId>& ConsumableId() const = 0;
    virtual World::WorldObjectFlow* WorldObject() const = 0;
    virtual const std::shared_ptr<World::WorldObjectId>& WorldObjectId() const = 0;
    virtual bool FocusOnClick() const = 0;
    virtual bool IsClickHerePanelActive() const = 0;
};

} // namespace Tarnvale::Gameplay::Tutorial
