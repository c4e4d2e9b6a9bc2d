/*
 * Shows one trade of a building through its idle, running and done phases. Run finds the building,
 * its kept trade and the matching offer, builds the price rows, and then leaves the panel to three
 * updaters. WorkItems redraws the rows each frame while the trade is idle, the time handler
 * switches to the countdown, and the state handler shows the completed mark. All of them use raw
 * pointers to the trade, the offer or the task, which must stay alive until the token is cancelled
 * and the subscriptions are disposed.
 */
#include "game/progression/screen/required/TutorialScreenRequredTrade.h"

#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/trade/TradeBuildingConfig.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/TutorialFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<TutorialScreenRequredTrade>& TutorialScreenRequredTrade::Fields() {
    static const Engine::FieldList<TutorialScreenRequredTrade> fields =
        Engine::FieldList<TutorialScreenRequredTrade>("TutorialScreenRequredTrade").Base(TutorialScreenRequiredItem::Fields());
    return fields;
}

void TutorialScreenRequredTrade::Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow*) {
    World::WorldObjectFlow* object = tutorialInfo.WorldObject();
    if (!object || !tutorialInfo.ConsumableId())
        return;
    Engine::CompositeDisposable& disposable = RenewDisposable();
    Root()->SetActive(true);
    // All three parts are switched off before the checks that can throw, which is what leaves the
    // panel empty when one does.
    TimeProgressActive(false);
    CompletedActive(false);
    RowsActive(false);
    auto* building = dynamic_cast<Buildings::TradeBuildingFlow*>(object);
    if (!building)
        throw Engine::InvalidOperationException("The trade panel's task names '" + object->GetGameObject()->Name() +
                                                "', which is not a trade building.");
    const Consumables::ConsumableData* reward = ConsumablesData()->GetData(*tutorialInfo.ConsumableId());
    // The building looks its trades up by consumable name, so the task's id is turned into a name
    // first. An unknown consumable is not reported here but goes on to the lookup below.
    const std::string rewardName = reward ? reward->Name() : std::string();
    Persistence::TradePersistent* trade = building->GetTradePersistentByName(rewardName);
    if (!trade)
        throw Engine::ArgumentOutOfRangeException("The trade panel's building '" + object->GetGameObject()->Name() +
                                                  "' keeps no trade of '" + rewardName + "'.");
    const Buildings::TradeInfoConfig* offer = building->GetTradeInfoConfig(*trade);
    if (!offer)
        throw Engine::InvalidOperationException("The trade panel's building '" + object->GetGameObject()->Name() +
                                                "' has no offer that yields '" + rewardName + "'.");
    const Engine::CancellationToken ct = RenewCts(true);
    ClearSources();
    SetItems(offer->TradePrice);
    // Starts after the rows exist, since the loop refreshes them. The task is passed by address
    // because its wanted amount is read again on every refresh.
    WorkItems(trade, offer, &tutorialInfo, ct).Forget();
    SetTime(0.0f, 0.0f);
    disposable.Add(trade->TimeLeft.Subscribe([this, offer](const double& left) {
        // Zero is ignored, as the end of a trade is shown by the state handler or the idle loop.
        // With 30 of 120 seconds left the countdown gets 30 and 120.
        if (left <= 0.0)
            return;
        SetTime(static_cast<float>(left), static_cast<float>(offer->TradeDuration));
        TimeProgressActive(true);
        RowsActive(false);
    }));
    // Only Done is handled: Idle belongs to WorkItems and a running trade to the time handler.
    disposable.Add(trade->StateProperty().Subscribe([this](const Persistence::TradeBuildingState& state) {
        if (state == Persistence::TradeBuildingState::Done)
            ShowCompleted();
    }));
}

Engine::Task<> TutorialScreenRequredTrade::WorkItems(Persistence::TradePersistent* trade, const Buildings::TradeInfoConfig* offer,
                                                    ITutorialInfo* tutorialInfo, Engine::CancellationToken ct) {
    const Consumables::ConsumableData* result = ConsumablesData()->GetData(offer->TradeResult.Name);
    // The stock property is looked up once and its value read on each refresh. Without a known
    // result the stock counts as 0.
    const Engine::IReadOnlyReactiveProperty<int>* resultStock =
        result && result->Id() ? &Consumables().GetAmountProp(*result->Id()) : nullptr;
    while (!ct.IsCancellationRequested()) {
        // Yields before the state test, so the continue below waits a frame instead of spinning.
        co_await Engine::Yield(ct);
        if (trade->State() != Persistence::TradeBuildingState::Idle)
            continue;
        // Undoes what the two handlers in Run may have shown, so a trade that returns to idle gets
        // its price rows back.
        TimeProgressActive(false);
        CompletedActive(false);
        ShowRows();
        RefreshTaskItems(offer->TradePrice, tutorialInfo->MaxAmountToCollect(), resultStock ? resultStock->Value() : 0,
                         offer->TradeResult.Amount, Consumables());
    }
}

} // namespace Tarnvale::Gameplay::Tutorial
