/*
 * Shows the price of an unlockable building and follows the building through its unlock. Run makes
 * the rows from the configured price and subscribes to the building's time left and state;
 * OnItemAdded ties each row to the stock of its consumable. Hide ends the run and forgets the
 * building.
 */
#include "game/progression/screen/required/TutorialScreenRequiredUnlock.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/TutorialFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<TutorialScreenRequiredUnlock>& TutorialScreenRequiredUnlock::Fields() {
    static const Engine::FieldList<TutorialScreenRequiredUnlock> fields =
        Engine::FieldList<TutorialScreenRequiredUnlock>("TutorialScreenRequiredUnlock").Base(TutorialScreenRequiredItem::Fields());
    return fields;
}

void TutorialScreenRequiredUnlock::OnInit() { _consumablesService = Flow()->Resolve<Consumables::ConsumablesService>(); }

void TutorialScreenRequiredUnlock::Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow*) {
    World::WorldObjectFlow* object = tutorialInfo.WorldObject();
    if (!object)
        return;
    auto* building = dynamic_cast<Buildings::UnlockBuildingFlow*>(object);
    if (!building)
        throw Engine::InvalidOperationException("The unlock panel's task names '" + object->GetGameObject()->Name() +
                                                "', which is not an unlockable building.");
    // Set before SetItems, because OnItemAdded reads it for the rows.
    _building = building;
    Engine::CompositeDisposable& disposable = RenewDisposable();
    // The earlier source is not cancelled here: Hide does that before every new run.
    RenewCts(false);
    Root()->SetActive(true);
    SetItems(building->Config().UnlockPrice);
    SetTime(0.0f, 0.0f);
    // Zero or less is ignored, so the timer is not shown before a countdown runs. With 12 left of
    // a duration of 30 it is set to 12 of 30.
    disposable.Add(building->TimeLeft().Subscribe([this, building](const double& left) {
        if (left <= 0.0)
            return;
        SetTime(static_cast<float>(left), building->Config().UnlockDuration);
        TimeProgressActive(true);
    }));
    // Subscribed after the rows are made, so leaving Idle has rows to clear. Claim clears them
    // too, then shows the completed mark.
    disposable.Add(building->StateProperty().Subscribe([this](const Buildings::UnlockBuildingStates& state) {
        if (state == Buildings::UnlockBuildingStates::Idle)
            return;
        ClearItems();
        if (state == Buildings::UnlockBuildingStates::Claim)
            ShowCompleted();
    }));
}

void TutorialScreenRequiredUnlock::OnItemAdded(Ui::UIItemInfoWithCheckMark& view, const Consumables::ConsumableData* data,
                                               const Consumables::RewardAmountConfig& entry) {
    if (!data)
        return;
    // Copied to a local so that the callback keeps the pointer itself and does not depend on the
    // member, which Hide resets.
    Buildings::UnlockBuildingFlow* building = _building;
    // The new stock value only triggers the update; the amount is asked of the building. The view
    // and the price entry are captured by reference, so both must outlive this subscription.
    ItemDisposable().Add(_consumablesService->GetAmountProp(*data->Id()).Subscribe([building, data, &view, &entry](const int&) {
        // For an amount of 5, having 3 gives an open row with 2 missing; having 7 gives a
        // completed row and passes -2, as the difference is not clamped here.
        const int have = building->GetCurrentAmount(data->Name(), *data->Id());
        ShowItemState(view, have >= entry.Amount, entry.Amount - have);
    }));
}

void TutorialScreenRequiredUnlock::OnItemClick(const Consumables::ConsumableData& data) { FocusAttackTargetOrCraftBuilding(data); }

void TutorialScreenRequiredUnlock::Hide() {
    EndRun();
    _building = nullptr;
}

} // namespace Tarnvale::Gameplay::Tutorial
