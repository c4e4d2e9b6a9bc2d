/*
 * Shows what unlocking a building still costs and follows the building through its unlock. Run
 * builds the rows from the configured price and starts ItemsWork, which refreshes them until none
 * is open, waits for the unlock to start and to end, and then shows the completed state. Beside it
 * a subscription feeds the remaining time to the display. Both hang on the cancel source and the
 * subscription bag renewed for each run.
 */
#include "game/progression/screen/required/TutorialScreenRequiredConsumables.h"

#include <string>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/screen/TutorialScreenFocus.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {

/// The index of the first price entry named `name`, or -1.
int PriceIndex(const std::vector<Consumables::RewardAmountConfig>& price, const std::string& name) {
    for (size_t i = 0; i < price.size(); ++i)
        if (price[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace

const Engine::FieldList<TutorialScreenRequiredConsumables>& TutorialScreenRequiredConsumables::Fields() {
    static const Engine::FieldList<TutorialScreenRequiredConsumables> fields =
        Engine::FieldList<TutorialScreenRequiredConsumables>("TutorialScreenRequiredConsumables")
            .Base(TutorialScreenRequiredItem::Fields());
    return fields;
}

void TutorialScreenRequiredConsumables::OnInit() {
    _consumablesService = Flow()->Resolve<Consumables::ConsumablesService>();
}

void TutorialScreenRequiredConsumables::Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow*) {
    // A task without a world object leaves the panel as it is, while a world object of another
    // kind throws in ShowRequiredConsumables.
    if (!tutorialInfo.WorldObject())
        return;
    // Has to come before ShowRequiredConsumables, which adds its time subscription to this bag.
    RenewDisposable();
    Root()->SetActive(true);
    ShowRequiredConsumables(tutorialInfo);
}

void TutorialScreenRequiredConsumables::ShowRequiredConsumables(ITutorialInfo& tutorialInfo) {
    auto* building = dynamic_cast<Buildings::UnlockBuildingFlow*>(tutorialInfo.WorldObject());
    if (!building)
        throw Engine::InvalidOperationException("unlockBuilding is not found");
    SetItems(building->Config().UnlockPrice);
    // The earlier source is not cancelled here: Hide does that before every new run.
    ItemsWork(building, RenewCts(false)).Forget();
    SetTime(0.0f, 0.0f);
    // Values of zero or less are not passed on, so the display keeps the last positive time when
    // the countdown ends.
    _disposable->Add(building->TimeLeft().Subscribe([this, building](const double& left) {
        if (left > 0.0)
            SetTime(static_cast<float>(left), building->Duration());
    }));
}

// Returns how many rows were still open when the pass began. A row completed in this pass still
// counts: of three rows, with one complete before and one completing now, the result is 2, and the
// caller needs a further pass to see the change.
int TutorialScreenRequiredConsumables::RefreshItems(const Buildings::UnlockBuildingFlow& building) {
    const std::vector<Consumables::RewardAmountConfig>* price = building.Price();
    int open = static_cast<int>(ItemsList().size());
    for (ItemInfo& item : ItemsList()) {
        if (item.Completed) {
            --open;
            continue;
        }
        const Consumables::ConsumableData* data = item.Id ? ConsumablesData()->GetData(*item.Id) : nullptr;
        const int index = data && price ? PriceIndex(*price, data->Name()) : -1;
        // A row with no matching price entry is left unchanged and goes on counting as open.
        if (index < 0)
            continue;
        const int amount = (*price)[static_cast<size_t>(index)].Amount;
        const int stock = _consumablesService->GetAmountProp(*item.Id).Value();
        const int paid = building.GetBroughtAmount(static_cast<size_t>(index));
        // Stock counts as well as what was already paid: a price of 10 with 3 in stock and 2 paid
        // shows 5. With 8 in stock nothing is left, and the row completes before the rest has been
        // paid.
        const int left = amount - stock - paid;
        if (left >= 1 && paid < amount)
            item.UIItem->SetAmount(left);
        else
            CompleteItem(item);
    }
    return open;
}

Engine::Task<> TutorialScreenRequiredConsumables::ItemsWork(Buildings::UnlockBuildingFlow* building, Engine::CancellationToken ct) {
    TimeProgressActive(false);
    CompletedActive(false);
    ShowRows();
    int open = 0;
    do {
        // Each pass yields first, so a row that stays open does not block the thread in this loop.
        co_await Engine::Yield(ct);
        open = RefreshItems(*building);
    } while (open > 0);
    // The start is awaited just from Idle. A building already past Progress would otherwise be
    // waited on for a state it has left behind.
    if (building->GetState() == Buildings::UnlockBuildingStates::Idle) {
        auto started = [building] { return building->GetState() == Buildings::UnlockBuildingStates::Progress; };
        co_await Engine::WaitUntil(started, ct);
    }
    RowsActive(false);
    if (Engine::Transform* transform = building->GetTransform())
        ScreenFocus()->SetTarget(transform);
    TimeProgressActive(true);
    auto working = [building] { return building->GetState() == Buildings::UnlockBuildingStates::Progress; };
    // Ends at once if the building is no longer in Progress, so a finished unlock goes straight to
    // the completed state.
    co_await Engine::WaitWhile(working, ct);
    ShowCompleted();
}

void TutorialScreenRequiredConsumables::OnItemClick(const Consumables::ConsumableData& data) {
    // An attack target takes precedence and ends the click; the craft building is the second
    // choice, and with neither the click does nothing.
    if (FocusAttackTarget(data, false))
        return;
    if (Engine::Transform* building = FindCraftBuilding(data.Name()))
        ScreenFocus()->FocusTarget(building);
}

void TutorialScreenRequiredConsumables::Hide() {
    HideAll();
}

} // namespace Tarnvale::Gameplay::Tutorial
