/*
 * Guides the player through one trade, from a missing price to the collected result.
 * CreateSubSteps hands out a single coroutine, WorkAsync, which resolves the building, the reward
 * and the offer and then follows the state of the saved trade: Idle runs TradeStageAsync again and
 * again, then it waits for Done, then for Idle once more. TradeStageAsync gathers the price if
 * needed and points at the trade button. WorkAsync must fill _tradeBuildingFlow, _rewardName and
 * _tradeInfoConfig first, because the later stages rely on them. TradeTutorialSteps lets the trade
 * screen find the step that is running.
 */
#include "game/progression/steps/TradeTutorialStep.h"

#include <algorithm>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/di/Construct.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/trade/TradeBuildingConfig.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/ui/trade/TradeScreen.h"
#include "game/buildings/ui/trade/TradeScreenPanel.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/services/time/TimeService.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/UiScreensTutorialData.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/ScreenKindSlot.h"
#include "game/presentation/indicators/ArrowHandle.h"
#include "game/presentation/indicators/UiArrowView.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/progression/ConsumableSubTaskInfo.h"
#include "game/progression/GetVisualTargetExtension.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/progression/StepTargetScope.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/guidance/TutorialTargetProvider.h"
#include "game/progression/guidance/TutorialUnlockPriceFlow.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

using Persistence::TradeBuildingState;

namespace {

/// Disposes on every way out of a wait: a debug skip must not leave a focus press alive.
struct DisposeScope {
    // Dispose is called explicitly because the handle is shared: another owner could keep the
    // object alive after this reference goes. A null handle is skipped.
    std::shared_ptr<Engine::IDisposable> handle;
    ~DisposeScope() {
        if (handle)
            handle->Dispose();
    }
};

/// The UI arrow on the trade button, hidden on every way out so none stays on an open screen.
struct UiArrowScope {
    // Borrowed from the step's shared pool pointer, so the scope must not outlive the step.
    Indicators::UiArrowsPool* pool = nullptr;
    Indicators::IArrowHandle* arrow = nullptr;
    void Release() {
        if (pool && arrow)
            pool->HideImmediately(arrow);
        // Forgetting the arrow makes a second Release do nothing, so the destructor may follow an
        // explicit call.
        arrow = nullptr;
    }
    ~UiArrowScope() { Release(); }
};

} // namespace

const Engine::FieldList<TradeTutorialStep>& TradeTutorialStep::Fields() {
    using S = TradeTutorialStep;
    // Built once, on the first call, and shared afterwards. Working values such as _rewardName and
    // _tradeInfoConfig are left out of the list; WorkAsync sets them at run time.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("TradeTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_tradeBuildingId", &S::_tradeBuildingId)
                                                   .Field("_tradeRewardId", &S::_tradeRewardId)
                                                   .Field("_waitGatherResources", &S::_waitGatherResources)
                                                   .Field("_tradeInfo", &S::_tradeInfo)
                                                   .Field("_waitInfo", &S::_waitInfo)
                                                   .Field("_collectInfo", &S::_collectInfo);
    return fields;
}

void TradeTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    Engine::DiDetail::CallConstruct(*this, &TradeTutorialStep::Construct, resolver);
}

const Consumables::ConsumablePersistenceId* TradeTutorialStep::TradeRewardId() const {
    // Gives null both for an unset asset and for an asset without an id, so callers need one
    // check. The pointer is borrowed from the asset.
    return _tradeRewardId && _tradeRewardId->Id() ? _tradeRewardId->Id().get() : nullptr;
}

std::vector<TutorialSubStep> TradeTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    // The lambda only starts WorkAsync, which takes its own copy of the token. It captures the
    // step by raw pointer, so the step must outlive the sub-step.
    return {[this, ct] { return WorkAsync(ct); }};
}

bool TradeTutorialStep::HasResources(const Buildings::TradeInfoConfig& config) {
    for (const Consumables::RewardAmountConfig& row : config.TradePrice) {
        // A name the catalogue does not know counts as not held. Holding exactly the amount is
        // enough: for a price of 10 and 5, stocks of 10 and 4 fail at the second row, while 10 and
        // 5 pass.
        const Consumables::ConsumableData* data = GetConsumableData(row.Name);
        if (!data || !data->Id() || GetConsumableAmountProp(*data->Id()).Value() < row.Amount)
            return false;
    }
    return true;
}

int TradeTutorialStep::EntryState() const {
    // Looked up by name each time: the building may rebuild its saved list under the step.
    const Persistence::TradePersistent* entry = _tradeBuildingFlow ? _tradeBuildingFlow->GetTradePersistentByName(_rewardName) : nullptr;
    // A missing entry reads as Idle, the same as a trade that has not started or was already
    // collected. The int keeps the enum out of the header, so callers cast when they compare.
    return entry ? static_cast<int>(entry->State()) : static_cast<int>(TradeBuildingState::Idle);
}

Buildings::TradeScreenPresenter* TradeTutorialStep::OwnTradePresenter() const {
    Hud::GameplayScreenPresenter* hud = GameplayScreenPresenter();
    if (!hud || !_tradeBuildingId || !_tradeBuildingId->Id())
        return nullptr;
    // The cast gives null when the slot is empty or holds another kind of presenter.
    auto* presenter = dynamic_cast<Buildings::TradeScreenPresenter*>(hud->Presenter(Hud::HudScreenKind::Trade).get());
    // The HUD has one slot for trade screens, so the presenter may belong to another trade
    // building. The empty id is refused first, so an unbound presenter can never match.
    if (!presenter || presenter->TradeFlowId().GetGuid().IsEmpty() ||
        presenter->TradeFlowId().GetGuid() != _tradeBuildingId->Id()->GetGuid())
        return nullptr;
    return presenter;
}

Engine::Task<> TradeTutorialStep::WorkAsync(Engine::CancellationToken ct) {
    SendStepStartAnalytics(&_tradeInfo);
    if (!_tradeBuildingId || !_tradeBuildingId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _tradeBuildingId is not set.");
    if (!TradeRewardId())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _tradeRewardId is not set.");
    Buildings::TradeBuildingFlow* building = co_await GetObjectAsync<Buildings::TradeBuildingFlow>(_tradeBuildingId->Id(), ct);
    _tradeBuildingFlow = building;

    // The building's saved trades are looked up by consumable name, so the authored id is turned
    // into a name here.
    const Consumables::ConsumableData* reward = GetConsumableData(*TradeRewardId());
    if (!reward)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _tradeRewardId " + TradeRewardId()->GetGuid().ToString() +
                                                " names no consumable of the catalogue.");
    _rewardName = reward->Name();
    // This pointer is used only up to the one-time check, with no suspension in between. Later
    // reads go through EntryState, which looks the entry up afresh.
    const Persistence::TradePersistent* entry = building->GetTradePersistentByName(_rewardName);
    _tradeInfoConfig = entry ? building->GetTradeInfoConfig(*entry) : nullptr;
    // A building without this trade is a level fault: say which, rather than guide nothing.
    if (!entry || !_tradeInfoConfig)
        throw Engine::InvalidOperationException("Step '" + Path() + "': the trade building '" + building->ObjectName() + "' has no " +
                                                (entry ? "offer" : "saved trade") + " for '" + _rewardName + "'.");
    // A one-time offer completed earlier ends the step here, before any screen, arrow or focus
    // appears.
    if (_tradeInfoConfig->OneTime && entry->OneTimeComplete)
        co_return;

    Engine::Transform* target = GetTargetPoint(building);
    co_await Engine::Yield(ct);
    // The reward and the building are known only at run time, so the authored infos get them here,
    // before ShowScreen is given either info.
    for (TutorialInfo* info : {&_tradeInfo, &_waitInfo}) {
        info->SetConsumableId(reward->Id());
        info->SetWorldObject(building);
    }
    if (_tradeInfo.FocusOnStart())
        ScreenPresenter()->FocusTarget(target);

    // A stage may return without a trade, when the screen was closed or the stock fell below the
    // price, and then it starts over. If the saved trade has already left Idle, the loop is
    // skipped and the step picks up at the waiting stage.
    while (EntryState() == static_cast<int>(TradeBuildingState::Idle))
        co_await TradeStageAsync(target, ct);

    {
        ShowScreen(_waitInfo, target, false, nullptr);
        // The braces end this scope before the collect stage creates its own, so the two never
        // overlap.
        StepTargetScope scope(*this);
        // The waiting stage takes its arrow height and icon from _collectInfo, so the mark on the
        // building looks the same before and after the trade is done.
        scope.ShowArrow(target, _collectInfo.ArrowPositionY()).ShowIndicator(target, _collectInfo.Icon());
        auto done = [this] { return EntryState() == static_cast<int>(TradeBuildingState::Done); };
        co_await Engine::WaitUntil(done, ct);
    }
    ShowScreen(_collectInfo, target, false, nullptr);
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _collectInfo.ArrowPositionY());
    if (_collectInfo.FocusOnStart())
        ScreenPresenter()->FocusTarget(target);
    scope.ShowIndicator(target, _collectInfo.Icon());
    // Collecting puts the entry back to Idle. The same value means "not started" in the loop
    // above, so this check is only meaningful after Done was seen.
    auto collected = [this] { return EntryState() == static_cast<int>(TradeBuildingState::Idle); };
    co_await Engine::WaitUntil(collected, ct);
}

Engine::Task<> TradeTutorialStep::TradeStageAsync(Engine::Transform* target, Engine::CancellationToken ct) {
    // WorkAsync has already refused a null offer, so the pointer can be followed here.
    const Buildings::TradeInfoConfig& config = *_tradeInfoConfig;
    ShowScreen(_tradeInfo, target, false, nullptr);
    if (!HasResources(config)) {
        // With the flag set, each price row gets its own guided gather screen. Otherwise the trade
        // screen stays up and the step silently polls until the whole price is held.
        if (_waitGatherResources) {
            co_await WaitGatherResources(config, ct);
        } else {
            auto held = [this, &config] { return HasResources(config); };
            co_await Engine::WaitUntil(held, ct);
        }
        // Gathering can lead the player away from the building, so the focus is brought back to
        // it.
        ScreenPresenter()->FocusTarget(target);
    }
    // Shown again because the gather stage puts its own screens up in place of this one.
    ShowScreen(_tradeInfo, target, false, nullptr);
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _tradeInfo.ArrowPositionY()).ShowIndicator(target, _tradeInfo.Icon());

    bool hasResources = true;
    // Ends the wait on either of two events: this building's trade screen is running, or the stock
    // has dropped below the price, for example because it was spent elsewhere. hasResources is
    // refreshed on each poll and tells the code below which one happened.
    auto openedOrShort = [this, &config, &hasResources] {
        Buildings::TradeScreenPresenter* presenter = OwnTradePresenter();
        hasResources = HasResources(config);
        return (presenter && presenter->IsRunning()) || !hasResources;
    };
    co_await Engine::WaitUntil(openedOrShort, ct);
    scope.HideIndicator();

    // Fetched again after each wait, since the HUD may have closed or replaced the presenter
    // meanwhile. Returning here leaves the entry as it is, and the loop in WorkAsync decides
    // whether to run another stage.
    Buildings::TradeScreenPresenter* presenter = OwnTradePresenter();
    if (!hasResources || !presenter || !presenter->Screen())
        co_return;
    // A vanished screen also counts as listed. Without that, closing the screen while its items
    // load would leave this wait hanging; the null check after it then ends the stage.
    auto listed = [this] {
        Buildings::TradeScreenPresenter* own = OwnTradePresenter();
        return !own || !own->Screen() || own->Screen()->SetItemsIsDone();
    };
    co_await Engine::WaitUntil(listed, ct);
    presenter = OwnTradePresenter();
    Buildings::TradeScreen* screen = presenter ? presenter->Screen() : nullptr;
    if (!screen)
        co_return;
    Buildings::TradeScreenPanel* panel = nullptr;
    // Panels are matched by the address of their offer, not by name, so the screen must list the
    // same config objects the building returned to WorkAsync.
    for (Buildings::TradeScreenPanel* item : screen->Items())
        if (item && item->Config() == _tradeInfoConfig) {
            panel = item;
            break;
        }
    if (!panel)
        throw Engine::InvalidOperationException("Trade item is not found");

    UiArrowScope uiArrow{_uiArrowsPool.get(), nullptr};
    if (Engine::Transform* button = panel->TradeButtonTransform(); button && _uiArrowsPool) {
        // The authored height is divided by 20 and taken off the button's y, so 30 puts the arrow
        // 1.5 units lower. The cast to float comes first, which keeps the fraction.
        const glm::vec3 at = button->Position();
        uiArrow.arrow = _uiArrowsPool->PopAndShowArrowAdvanced(
            button, glm::vec3(at.x, at.y - static_cast<float>(_tradeInfo.ArrowPositionY()) / 20.0f, at.z));
        // Only an arrow backed by a UiArrowView has its sorting layer switched on; any other kind
        // stays as the pool shows it.
        if (auto* shown = dynamic_cast<Indicators::ArrowHandle*>(uiArrow.arrow))
            if (auto* view = dynamic_cast<Indicators::UiArrowView*>(shown->Arrow()))
                view->ActiveSortingLayer(true);
    }
    screen->MoveScrollToTarget(panel->GetRectTransform());
    // Closing the screen leaves the entry Idle, so WorkAsync starts another stage. A started trade
    // moves it out of Idle and ends the loop.
    auto closedOrTraded = [this] {
        Buildings::TradeScreenPresenter* own = OwnTradePresenter();
        return !own || !own->IsRunning() || EntryState() != static_cast<int>(TradeBuildingState::Idle);
    };
    co_await Engine::WaitUntil(closedOrTraded, ct);
}

Engine::Task<> TradeTutorialStep::WaitGatherResources(const Buildings::TradeInfoConfig& config, Engine::CancellationToken ct) {
    // Cleared on every way out, so a skipped gather leaves no offer opened for later listings.
    struct WorkFlag {
        bool& flag;
        explicit WorkFlag(bool& value) : flag(value) { flag = true; }
        ~WorkFlag() { flag = false; }
    } work(_subtaskIsWork);
    // Rows are handled one at a time, in price order. Stock gathered for an early row may be spent
    // while a later one is gathered; the poll in TradeStageAsync notices this and the stage starts
    // over.
    for (const Consumables::RewardAmountConfig& row : config.TradePrice) {
        co_await Engine::Yield(ct);
        const Consumables::ConsumableData* data = GetConsumableData(row.Name);
        if (!data || !data->Id())
            throw Engine::InvalidOperationException("Step '" + Path() + "': the price of '" +
                                                    (_tradeBuildingFlow ? _tradeBuildingFlow->ObjectName() : std::string("?")) +
                                                    "' names '" + row.Name + "', which is no consumable of the level.");
        const Engine::IReadOnlyReactiveProperty<int>& stock = GetConsumableAmountProp(*data->Id());
        std::shared_ptr<ITutorialTargetProvider> provider = ShowGatherScreen(row);
        // Ends this row's provider before the next row creates its own.
        DisposeScope providerScope{provider};
        Engine::Transform* actualTarget = co_await provider->GetTarget(ct);
        const std::string sprite = data->Sprite();
        const float arrowY = static_cast<float>(_collectInfo.ArrowPositionY());
        // The focus callback can fire after the step is gone. The handle lets it find out before
        // it touches the step, which is why that test comes first in the condition.
        Engine::Handle<Engine::Component> self = GetHandle();
        auto focus = [this, self, actualTarget, sprite, arrowY, ct] {
            if (self.IsDestroyed() || !actualTarget || !HighlightInfoComponent())
                return;
            IHighlightInfoComponent* highlight = HighlightInfoComponent();
            if (auto* visual = GetVisualTargetExtension::GetVisualTarget(*actualTarget)) {
                highlight->HighlightInfoIcon(visual->GetFlow(), sprite, ct).Forget();
                return;
            }
            // This coroutine takes its values as parameters, which are copied into its frame.
            // Captures would live in the temporary lambda, which is destroyed while the delay is
            // still running.
            [](IHighlightInfoComponent* h, Engine::Transform* at, float y, Engine::CancellationToken token) -> Engine::Task<> {
                Indicators::IArrowHandle* arrow = h->ShowTargetArrow(at, y);
                // Takes the arrow down on every way out of the coroutine, not only when the delay
                // runs to its end.
                struct Hide {
                    IHighlightInfoComponent* h;
                    Indicators::IArrowHandle* arrow;
                    ~Hide() {
                        if (arrow)
                            h->HideTargetArrow(arrow);
                    }
                } hide{h, arrow};
                co_await Engine::Delay(2.0, token);
            }(highlight, actualTarget, arrowY, ct)
                .Forget();
        };
        // Declared after providerScope and so destroyed before it: the click subscription ends
        // while the provider is still there.
        DisposeScope focusScope{SubscribeFocusPanelClick(focus)};
        // Polls the live stock once per yield. The shown amount is capped at the goal: with 10
        // needed, a stock of 7 shows 7, and a jump to 12 shows 10 and ends the loop.
        while (stock.Value() < row.Amount) {
            co_await Engine::Yield(ct);
            if (stock.Value() != row.Amount)
                ScreenSetCollectedAmount(std::min(stock.Value(), row.Amount));
        }
    }
    RemoveFocusTarget();
}

std::shared_ptr<ITutorialTargetProvider> TradeTutorialStep::ShowGatherScreen(const Consumables::RewardAmountConfig& row) {
    using Texts = Localization::UiScreensTutorialData;
    Texts* texts = UiScreensTutorialData();
    // Without localization data the built-in text is used as it is; otherwise it is passed along
    // as the fallback.
    auto localize = [texts](Localization::DynamicLocalizationBinding& (Texts::*binding)(), const char* fallback) {
        return texts ? (texts->*binding)().LocalizeText(fallback) : std::string(fallback);
    };
    const Consumables::ConsumableData* data = GetConsumableData(row.Name);
    World::WorldObjectFlow* source = nullptr;
    std::string article;
    RequiredItemType type = RequiredItemType::None;
    Buildings::CraftBuildingFlow* craft = nullptr;
    Buildings::TradeBuildingFlow* trade = nullptr;
    // Sources are tried in a fixed order: craft building, trade building, pickup. The first match
    // wins, so an item that can be both crafted and picked up is described as crafted.
    for (auto* building : GetObjects<Buildings::CraftBuildingFlow>())
        if (building->Config().CraftResult.Name == row.Name) {
            craft = building;
            break;
        }
    if (!craft)
        for (auto* building : GetObjects<Buildings::TradeBuildingFlow>()) {
            const auto& offers = building->Config().TradeInfoList;
            if (std::any_of(offers.begin(), offers.end(), [&row](const auto& offer) { return offer.TradeResult.Name == row.Name; })) {
                trade = building;
                break;
            }
        }
    if (craft) {
        source = craft;
        article = localize(&Texts::CraftArticle, CraftArticle);
        type = RequiredItemType::Craft;
    } else if (trade) {
        source = trade;
        article = localize(&Texts::TradeArticle, TradeArticle);
        type = RequiredItemType::Trade;
    } else {
        for (auto* pickup : GetObjects<Pickup::PickupFlow>()) {
            const auto& rewards = pickup->Config().Rewards;
            if (std::any_of(rewards.begin(), rewards.end(), [&row](const auto& reward) { return reward.Name == row.Name; })) {
                source = pickup;
                article = localize(&Texts::PickupArticle, PickupArticle);
                break;
            }
        }
        // Nothing in the level yields the item, so the general wording is used; source stays null
        // and type stays None.
        if (!source)
            article = localize(&Texts::CollectArticle, CollectArticle);
    }

    Engine::Handle<Engine::Component> self = GetHandle();
    // The lambda is itself a coroutine and reads its captures from the stored callable, so the
    // provider has to keep that callable alive while a call is in progress.
    auto getTarget = [this, self](const std::string& name, Engine::CancellationToken token) -> Engine::Task<Combat::WeaponAttackTarget*> {
        if (self.IsDestroyed())
            co_return nullptr;
        co_return co_await GetWeaponAttackTarget(name, token);
    };
    std::shared_ptr<Core::TimeService> time = Flow() ? Flow()->TryResolve<Core::TimeService>() : nullptr;
    auto provider = std::make_shared<TutorialTargetProvider>(getTarget, ExpeditionsService(), GameplayScreenPresenter(),
                                                             ConsumablesData(), GetTargetPoint(source), row.Name, time.get());
    SetFocusProvider(provider);

    std::string text;
    // WaitGatherResources refuses an unknown consumable before calling this method, so the null
    // checks on data matter only to other callers. For them the text stays empty.
    if (data) {
        Localization::DynamicLocalizationBinding title = data->LocalizedText;
        text = article + " " + title.LocalizeText(data->Title().second);
    }
    const int stock = data && data->Id() ? GetConsumableAmountProp(*data->Id()).Value() : 0;
    ConsumableSubTaskInfo info(text, stock, row.Amount, data ? data->Sprite() : std::string(), true, source, type, nullptr, nullptr);
    // The price flow is a local handed over by pointer, so it is valid only during the ShowScreen
    // call.
    if (craft && data) {
        TutorialUnlockPriceFlow priceFlow(*craft, *data, row);
        ShowScreen(info, nullptr, false, &priceFlow);
    } else if (trade && data) {
        TutorialTradeUnlockPriceFlow priceFlow(*trade, *data);
        ShowScreen(info, nullptr, false, &priceFlow);
    } else {
        ShowScreen(info, nullptr, false, nullptr);
    }
    // The caller has to dispose the provider; WaitGatherResources does so through its
    // DisposeScope.
    return provider;
}

// Looks the step up on every call and keeps nothing, so the answer follows the runner. It is null
// when there is no world, no runner, no current step, or a current step of another kind.
const Buildings::ITradeTutorialStep* TradeTutorialSteps::CurrentTradeStep() const {
    auto* runner = _world ? _world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
    Utils::Tutorial::TutorialStepContext* slot = runner ? runner->CurrentTutorialStepContext() : nullptr;
    return slot ? dynamic_cast<const TradeTutorialStep*>(slot->Step()) : nullptr;
}

} // namespace Tarnvale::Gameplay::Tutorial
