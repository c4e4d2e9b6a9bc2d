/*
 * Picks one expedition's price and shows it as rows that update themselves. Run goes from the
 * task's consumable to the expedition group that finds it, then to the group's config and the
 * highest completed index, and hands the chosen price to SetItems. SetItems calls back into
 * OnItemAdded for each row, where the row is tied to the player's stock, so no frame loop is
 * needed. OnInit has to come first, since Run looks the group up through the services it resolves.
 */
#include "game/progression/screen/required/TutorialScreenRequiredExpedition.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/expeditions/ExpeditionsConfig.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/TutorialFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<TutorialScreenRequiredExpedition>& TutorialScreenRequiredExpedition::Fields() {
    static const Engine::FieldList<TutorialScreenRequiredExpedition> fields =
        Engine::FieldList<TutorialScreenRequiredExpedition>("TutorialScreenRequiredExpedition")
            .Base(TutorialScreenRequiredItem::Fields());
    return fields;
}

void TutorialScreenRequiredExpedition::OnInit() {
    _consumablesService = Flow()->Resolve<Consumables::ConsumablesService>();
    _expeditionsService = Flow()->Resolve<Expeditions::ExpeditionsService>();
    _isInited = true;
}

void TutorialScreenRequiredExpedition::Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow*) {
    if (!_isInited)
        return;
    RenewDisposable();
    // No loop hangs on the old token here, so it is not cancelled; the new source supplies
    // RunToken for the icon a row click pops.
    RenewCts(false);
    Root()->SetActive(true);
    const auto& consumable = tutorialInfo.ConsumableId();
    const Persistence::PersistenceId* group = consumable ? _expeditionsService->GetExpeditionByPickupId(*consumable) : nullptr;
    Expeditions::ExpeditionsFlow* expeditions = group ? _expeditionsService->GetExpeditionsFlow(*group) : nullptr;
    const Expeditions::ExpeditionsConfig* config = expeditions ? expeditions->GetExpeditionsConfig() : nullptr;
    if (!config || config->Expeditions.empty())
        return;
    const auto& completed = expeditions->CompletedExpeditionIndexPersistence();
    // -1 stands for no completed expedition, which NextExpeditionIndex turns into index 0.
    const int last = completed ? completed->Value() : -1;
    const int index = NextExpeditionIndex(last, static_cast<int>(config->Expeditions.size()));
    SetItems(config->Expeditions[static_cast<size_t>(index)].Price);
}

int TutorialScreenRequiredExpedition::NextExpeditionIndex(int completed, int count) {
    // With 3 expeditions, -1 gives 0, 0 gives 1, and 2 gives min(3, 2) = 2. The count must be at
    // least 1, which Run ensures by leaving on an empty list.
    return completed < 0 ? 0 : std::min(completed + 1, count - 1);
}

void TutorialScreenRequiredExpedition::OnItemAdded(Ui::UIItemInfoWithCheckMark& view, const Consumables::ConsumableData* data,
                                                   const Consumables::RewardAmountConfig& entry) {
    if (data)
        ItemDisposable().Add(_consumablesService->GetAmountProp(*data->Id()).Subscribe([&view, &entry](const int& stock) {
            ShowItemState(view, stock >= entry.Amount, entry.Amount - stock);
        }));
}

void TutorialScreenRequiredExpedition::OnItemClick(const Consumables::ConsumableData& data) { FocusAttackTargetOrCraftBuilding(data); }

void TutorialScreenRequiredExpedition::Hide() {
    EndRun();
}

} // namespace Tarnvale::Gameplay::Tutorial
