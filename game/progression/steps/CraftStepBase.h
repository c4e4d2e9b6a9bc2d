#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Consumables {
class ConsumableData;
class ConsumablePersistenceIdAsset;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Gameplay::Buildings {
class CraftBuildingFlow;
}
namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// What both craft steps hold: the consumable to make up to the craft task's MaxAmountToCollect
/// in stock, the task while crafting and while units wait, the plot that makes it unnecessary.
class CraftStepBase : public TutorialStepBase {
public:
    CraftStepBase() = default;
    CraftStepBase(const CraftStepBase& other);

    TutorialInfo* GetTutorialInfo() override { return &_craftInfo; }
    const Consumables::ConsumablePersistenceId* ConsumablePersistenceId() const;

    /// Authoring, for objects built by code.
    void SetConsumable(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _consumableId = std::move(id); }
    void SetUnlockWorld(std::shared_ptr<World::WorldObjectIdAsset> id) { _unlockWorldId = std::move(id); }
    void SetUseExistingAmount(bool value) { _useExistingAmount = value; }
    TutorialInfo& CraftInfo() { return _craftInfo; }
    TutorialInfo& CollectInfo() { return _collectInfo; }

    static const Engine::FieldList<CraftStepBase>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_craftInfo); }
    /// The catalogue row of the consumable; throws naming the step when it is unset or unknown.
    const Consumables::ConsumableData& RequireConsumable() const;
    /// The stock of the consumable now.
    int Stock();
    /// Units of the running batch made so far; 0 while the building is idle.
    static int FinishedUnits(const Buildings::CraftBuildingFlow& building);
    /// The plot of _unlockWorldId is Unlocked; false when it is unset or not there.
    bool IsUnlockBuildingUnlocked() const;
    /// Both tasks' WorldObject.
    void SetWorldObjects(World::WorldObjectFlow* building);

    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _consumableId;
    TutorialInfo _craftInfo;
    TutorialInfo _collectInfo;
    std::shared_ptr<World::WorldObjectIdAsset> _unlockWorldId;
    bool _useExistingAmount = false;
};

} // namespace Tarnvale::Gameplay::Tutorial
