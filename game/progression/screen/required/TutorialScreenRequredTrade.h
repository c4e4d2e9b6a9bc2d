#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/screen/required/TutorialScreenRequiredItem.h"

namespace Tarnvale::Gameplay::Buildings {
class TradeInfoConfig;
}
namespace Tarnvale::Persistence {
struct TradePersistent;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The panel of a trade goal: the price of the trade that yields the task's consumable, each row
/// with how much of it the player still lacks for the task's amount, refreshed every frame while
/// the trade is idle; its countdown while it runs and the completed mark once it is done.
class TutorialScreenRequredTrade : public TutorialScreenRequiredItem {
public:
    TutorialScreenRequredTrade() = default;
    TutorialScreenRequredTrade(const TutorialScreenRequredTrade& other) = default;

    /// Nothing for a task without a world object or a consumable. InvalidOperationException naming
    /// the panel and the object for one that is not a trade building; ArgumentOutOfRangeException
    /// when the building keeps no trade of the consumable; InvalidOperationException when none of
    /// its offers yields it. The root stays shown, empty, on each.
    void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) override;
    void Hide() override;

    static const Engine::FieldList<TutorialScreenRequredTrade>& Fields();

protected:
    void OnInit() override;
    void OnItemClick(const Consumables::ConsumableData& data) override;
    void OnItemAdded(Ui::UIItemInfoWithCheckMark& view, const Consumables::ConsumableData* data,
                     const Consumables::RewardAmountConfig& entry) override;

private:
    Engine::Task<> WorkItems(Persistence::TradePersistent* trade, const Buildings::TradeInfoConfig* offer,
                             ITutorialInfo* tutorialInfo, Engine::CancellationToken ct);

    std::shared_ptr<Expeditions::ExpeditionsService> _expeditionsService;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::vector<ItemSource> _sources;
};

} // namespace Tarnvale::Gameplay::Tutorial
