#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/screen/required/TutorialScreenRequiredItem.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Gameplay::Buildings {
class UnlockBuildingFlow;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The panel of an unlockable building's price: a row per price entry with what the player still
/// lacks (held and brought both count) until every row is checked, then the building's countdown
/// while it works, then the completed mark. A row's click turns the camera to where its
/// consumable is got.
class TutorialScreenRequiredConsumables : public TutorialScreenRequiredItem {
public:
    TutorialScreenRequiredConsumables() = default;
    TutorialScreenRequiredConsumables(const TutorialScreenRequiredConsumables& other) = default;

    /// Nothing for a task without a world object; InvalidOperationException "unlockBuilding is not
    /// found" for one that is not an unlockable building (the root stays shown, without rows).
    void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) override;
    void Hide() override;

    static const Engine::FieldList<TutorialScreenRequiredConsumables>& Fields();

protected:
    void OnInit() override;
    void OnItemClick(const Consumables::ConsumableData& data) override;

private:
    void ShowRequiredConsumables(ITutorialInfo& tutorialInfo);
    Engine::Task<> ItemsWork(Buildings::UnlockBuildingFlow* building, Engine::CancellationToken ct);
    /// One refresh of the rows; the number open when the pass began them.
    int RefreshItems(const Buildings::UnlockBuildingFlow& building);

    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
};

} // namespace Tarnvale::Gameplay::Tutorial
