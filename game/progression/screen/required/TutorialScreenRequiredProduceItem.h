#pragma once

#include <memory>
#include <vector>

#include "game/progression/screen/required/TutorialScreenRequiredItem.h"

namespace Tarnvale::Gameplay::Tutorial {

/// What the craft and trade panels share: rows of the inputs of a product, each pointing, when
/// clicked, at an attack target, the craft building or the expedition car that yields its
/// consumable (fixed when the row is made).
class TutorialScreenRequiredProduceItem : public TutorialScreenRequiredItem {
public:
    TutorialScreenRequiredProduceItem() = default;
    TutorialScreenRequiredProduceItem(const TutorialScreenRequiredProduceItem& other) : TutorialScreenRequiredItem(other) {}

    void Hide() override;

protected:
    /// Whether a craft building or an expedition car gets a resource icon as an attack target does.
    virtual bool IconOverAnyTarget() const = 0;
    void OnInit() override;
    void OnItemClick(const Consumables::ConsumableData& data) override;
    void OnItemAdded(Ui::UIItemInfoWithCheckMark& view, const Consumables::ConsumableData* data,
                     const Consumables::RewardAmountConfig& entry) override;
    /// Forgets the rows' sources; before the rows of a new run are made.
    void ClearSources() { _sources.clear(); }
    Consumables::ConsumablesService& Consumables() const { return *_consumablesService; }

private:
    std::shared_ptr<Expeditions::ExpeditionsService> _expeditionsService;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::vector<ItemSource> _sources;
};

} // namespace Tarnvale::Gameplay::Tutorial
