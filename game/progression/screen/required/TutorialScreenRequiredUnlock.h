#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/progression/screen/required/TutorialScreenRequiredItem.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Gameplay::Buildings {
class UnlockBuildingFlow;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The panel of an unlockable building's price with live rows: each row follows the player's
/// stock (what was brought counts too) and turns back from its check mark when the stock falls.
/// The rows go once the unlock starts; the countdown runs while it works and the completed mark
/// shows when it waits to be claimed. The group of rows is never switched: the screen leaves it shown.
class TutorialScreenRequiredUnlock : public TutorialScreenRequiredItem {
public:
    TutorialScreenRequiredUnlock() = default;
    TutorialScreenRequiredUnlock(const TutorialScreenRequiredUnlock& other) = default;

    /// Nothing for a task without a world object; InvalidOperationException naming the panel and
    /// the object for one that is not an unlockable building, before anything shows.
    void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) override;
    void Hide() override;

    static const Engine::FieldList<TutorialScreenRequiredUnlock>& Fields();

protected:
    void OnInit() override;
    void OnItemClick(const Consumables::ConsumableData& data) override;
    void OnItemAdded(Ui::UIItemInfoWithCheckMark& view, const Consumables::ConsumableData* data,
                     const Consumables::RewardAmountConfig& entry) override;

private:
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    Buildings::UnlockBuildingFlow* _building = nullptr;
};

} // namespace Tarnvale::Gameplay::Tutorial
