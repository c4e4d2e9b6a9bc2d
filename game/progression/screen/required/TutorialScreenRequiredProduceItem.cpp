/*
 * Remembers where the consumable of each row can be got: the source is looked up once when the row
 * is added, used when a row is clicked, and dropped on Hide.
 */
#include "game/progression/screen/required/TutorialScreenRequiredProduceItem.h"

#include "game/consumables/ConsumablesService.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/progression/TutorialFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

void TutorialScreenRequiredProduceItem::OnInit() {
    _consumablesService = Flow()->Resolve<Consumables::ConsumablesService>();
    // A level without expeditions has no cars to point at.
    _expeditionsService = Flow()->TryResolve<Expeditions::ExpeditionsService>();
}

void TutorialScreenRequiredProduceItem::OnItemAdded(Ui::UIItemInfoWithCheckMark&, const Consumables::ConsumableData* data,
                                                    const Consumables::RewardAmountConfig&) {
    // A row without data adds no source, so the list can be shorter than the rows. The service
    // pointer is null in a level without expeditions.
    if (data)
        _sources.push_back(FindItemSource(*data, _expeditionsService.get()));
}

void TutorialScreenRequiredProduceItem::OnItemClick(const Consumables::ConsumableData& data) {
    FocusItemSource(data, _sources, IconOverAnyTarget());
}

void TutorialScreenRequiredProduceItem::Hide() {
    HideAll();
    _sources.clear();
}

} // namespace Tarnvale::Gameplay::Tutorial
