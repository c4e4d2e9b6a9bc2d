#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/screen/required/TutorialScreenRequiredItem.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Gameplay::Buildings {
class UpgradeBuildingFlow;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The panel of a weapon bench's next raise: its price with what the player still lacks, refreshed
/// every frame while the bench is idle and the weapon short of the task's level, then the raise's
/// countdown, then the completed mark. Nothing at the weapon's last level.
class TutorialScreenRequiredUpgrade : public TutorialScreenRequiredItem {
public:
    TutorialScreenRequiredUpgrade() = default;
    TutorialScreenRequiredUpgrade(const TutorialScreenRequiredUpgrade& other) = default;

    /// Nothing for a task without a world object or a bench at its last level;
    /// InvalidOperationException naming the panel and the object for one that is not a bench.
    void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) override;
    void Hide() override;

    static const Engine::FieldList<TutorialScreenRequiredUpgrade>& Fields();

protected:
    void OnInit() override;

private:
    Engine::Task<> WorkItems(Buildings::UpgradeBuildingFlow* building, int requiredWeaponLevel, Engine::CancellationToken ct);
    void SetPriceItems(const Buildings::UpgradeBuildingFlow& building);
    /// One refresh of the rows against the bench's current price.
    void RefreshItems(const Buildings::UpgradeBuildingFlow& building);

    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
};

} // namespace Tarnvale::Gameplay::Tutorial
