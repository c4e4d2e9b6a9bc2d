#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/progression/screen/required/TutorialScreenRequiredItem.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Gameplay::Buildings {
class UnlockBuildingFlow;
}
namespace Tarnvale::Gameplay::Ui {
class TimeProgressPanel;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The panel of an unlockable building's price: a row per price entry with what the player still
/// lacks (held and brought both count) until every row is checked, then the building's countdown
/// while it works, then the completed mark. A row's click turns the camera to where its
/// consumable is got.
class TutorialScreenRequiredConsumables : public TutorialScreenRequiredItem {
public:
    TutorialScreenRequiredConsumables() = default;
    TutorialScreenRequiredConsumables(const TutorialScreenRequiredConsumables& other);
    ~TutorialScreenRequiredConsumables() override;

    /// Nothing for a task without a world object; InvalidOperationException "unlockBuilding is not
    /// found" for one that is not an unlockable building (the root stays shown, without rows).
    void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) override;
    void Hide() override;
    bool IsCompleted() const override { return _isCompleted; }

    Ui::TimeProgressPanel* TimeProgress() const { return _timeProgressPanel; }
    Engine::GameObject* CompletedPanel() const { return _completedPanel; }

    /// Authoring, for panels made by code.
    void SetPanels(Ui::TimeProgressPanel* timeProgressPanel, Engine::GameObject* completedPanel) {
        _timeProgressPanel = timeProgressPanel;
        _completedPanel = completedPanel;
    }
    static const Engine::FieldList<TutorialScreenRequiredConsumables>& Fields();

protected:
    void OnInit() override;
    void OnItemClick(const Consumables::ConsumableData& data) override;

private:
    void ShowRequiredConsumables(ITutorialInfo& tutorialInfo);
    Engine::Task<> ItemsWork(Buildings::UnlockBuildingFlow* building, Engine::CancellationToken ct);
    /// One refresh of the rows; the number still open.
    int RefreshItems(const Buildings::UnlockBuildingFlow& building);
    void ShowCompleted();
    void TimeProgressActive(bool active);

    Ui::TimeProgressPanel* _timeProgressPanel = nullptr;
    Engine::GameObject* _completedPanel = nullptr;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    bool _isCompleted = false;
};

} // namespace Tarnvale::Gameplay::Tutorial
