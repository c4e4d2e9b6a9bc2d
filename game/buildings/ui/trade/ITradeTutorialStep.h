#pragma once

#include "game/consumables/ConsumablePersistenceId.h"

namespace Tarnvale::Gameplay::Buildings {

class TradeInfoConfig;

/// What the trade screen reads of a guided trade step, to open tutorial-locked rows.
class ITradeTutorialStep {
public:
    virtual ~ITradeTutorialStep() = default;
    /// The consumable the step is about; null when it names none.
    virtual const Consumables::ConsumablePersistenceId* TradeRewardId() const = 0;
    /// True while the step's gather sub-task runs.
    virtual bool SubtaskIsWork() const = 0;
    /// The trade the step works on; null before the step starts.
    virtual const Gameplay::Buildings::TradeInfoConfig* TradeInfoConfig() const = 0;
};

/// The guided progression's current step as a trade step, when it is one. Read once per listing.
class ITradeTutorialSteps {
public:
    virtual ~ITradeTutorialSteps() = default;
    /// The step that runs now when it is a trade step; null otherwise (or with no step at all).
    virtual const ITradeTutorialStep* CurrentTradeStep() const = 0;
};

} // namespace Tarnvale::Gameplay::Buildings
