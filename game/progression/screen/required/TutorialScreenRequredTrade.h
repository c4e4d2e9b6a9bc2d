#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/screen/required/TutorialScreenRequiredProduceItem.h"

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
class TutorialScreenRequredTrade : public TutorialScreenRequiredProduceItem {
public:
    TutorialScreenRequredTrade() = default;
    TutorialScreenRequredTrade(const TutorialScreenRequredTrade& other) = default;

    /// Nothing for a task without a world object or a consumable. InvalidOperationException naming
    /// the panel and the object for one that is not a trade building; ArgumentOutOfRangeException
    /// when the building keeps no trade of the consumable; InvalidOperationException when none of
    /// its offers yields it. The root stays shown, empty, on each.
    void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) override;

    static const Engine::FieldList<TutorialScreenRequredTrade>& Fields();

protected:
    bool IconOverAnyTarget() const override { return false; }

private:
    Engine::Task<> WorkItems(Persistence::TradePersistent* trade, const Buildings::TradeInfoConfig* offer,
                             ITutorialInfo* tutorialInfo, Engine::CancellationToken ct);
};

} // namespace Tarnvale::Gameplay::Tutorial
