#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/progression/screen/required/TutorialScreenRequiredItem.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The panel of a consumable only an expedition finds: the price of the expedition the player
/// would start next (the first while none is completed, the last again once all are), each row
/// following the player's stock. It never reaches a completed state.
class TutorialScreenRequiredExpedition : public TutorialScreenRequiredItem {
public:
    TutorialScreenRequiredExpedition() = default;
    TutorialScreenRequiredExpedition(const TutorialScreenRequiredExpedition& other) = default;

    /// Nothing before Init; shown without rows when no expedition finds the task's consumable.
    void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) override;
    void Hide() override;
    bool IsCompleted() const override { return false; }
    /// The expedition whose price shows: the first while none is completed (`completed` below 0),
    /// then the one after the highest completed, the last again once every one is done.
    static int NextExpeditionIndex(int completed, int count);

    static const Engine::FieldList<TutorialScreenRequiredExpedition>& Fields();

protected:
    void OnInit() override;
    void OnItemClick(const Consumables::ConsumableData& data) override;
    void OnItemAdded(Ui::UIItemInfoWithCheckMark& view, const Consumables::ConsumableData* data,
                     const Consumables::RewardAmountConfig& entry) override;

private:
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Expeditions::ExpeditionsService> _expeditionsService;
    bool _isInited = false;
};

} // namespace Tarnvale::Gameplay::Tutorial
