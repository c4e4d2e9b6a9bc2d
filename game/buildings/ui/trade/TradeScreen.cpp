/*
 * Runs the trade screen: it lists a building's trades as pooled rows, whose buttons start, speed
 * up and collect them, and offers adverts that give resources chosen by the player's weapon level.
 * The presenter calls Run with the building's id and later Stop. Run creates the subscription bag
 * and the flight token before it starts the two listings, which fill rows over several frames;
 * Stop hands the rows back and drops both. Trade state lives in the flow's entries, amounts go
 * through the consumables service, and an advert's reward pauses time until it is claimed or the
 * screen stops.
 */
#include "game/buildings/ui/trade/TradeScreen.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/ui/trade/ITradeTutorialStep.h"
#include "game/buildings/ui/trade/TradePlayerWeaponLevel.h"
#include "game/buildings/ui/trade/TradeScreenGetResourcesPanel.h"
#include "game/buildings/ui/trade/TradeScreenPanel.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/core/pools/InjectingSceneObjectPoolBehaviour.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/pools/level/ItemFlyersPool.h"
#include "game/core/services/time/TimeService.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/hud/ConsumableCounterView.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/tweens/ItemsFlyer.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/services/ads/RewardedAdResult.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/world/WorldObjectIdCodec.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
constexpr std::string_view kRewardAction = "reward";
constexpr const char* kRewardedAdSource = "RewardedAd";

// Owns the presenter until its run has ended, however the screen goes on.
Engine::Task<> RunTradeSpeedUpAsync(std::shared_ptr<SpeedUpScreenPresenter> presenter, Engine::CancellationToken ct) {
    co_await presenter->RunAsync(Gameplay::Ui::ScreenOpenType::RequiredClick, ct);
}
} // namespace

const Engine::FieldList<TradeScreen::LocalizedSettings>& TradeScreen::LocalizedSettings::Fields() {
    using L = LocalizedSettings;
    static const Engine::FieldList<L> fields = Engine::FieldList<L>("TradeScreen.LocalizedSettings")
                                                   .Field("_titleText", &L::_titleText)
                                                   .Field("_titleLocalized", &L::_titleLocalized)
                                                   .Field("_titleCraftLocalized", &L::_titleCraftLocalized);
    return fields;
}

// The list is built on the first call and shared afterwards. A member added here must also be
// copied in the copy constructor, and mapped in OnCopied if it points to a scene object, or a
// cloned screen loses it or keeps using the original's object.
const Engine::FieldList<TradeScreen>& TradeScreen::Fields() {
    using S = TradeScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("TradeScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_weaponTypeId", &S::_weaponTypeId)
                                                   .Field("_tradePanelPool", &S::_tradePanelPool)
                                                   .Field("_tradePanelGetResourcesPool", &S::_tradePanelGetResourcesPool)
                                                   .Field("_adOfferPool", &S::_adOfferPool)
                                                   .Field("_tradePanelsRoot", &S::_tradePanelsRoot)
                                                   .Field("_tradePanelsGetResourcesRoot", &S::_tradePanelsGetResourcesRoot)
                                                   .Field("_rewardPanel", &S::_rewardPanel)
                                                   .Field("_scrollRect", &S::_scrollRect)
                                                   .Field("_localizedSettings", &S::_localizedSettings);
    return fields;
}

// Copies the authored fields only. Services, rows, subscriptions and tokens belong to one running
// screen, so a clone starts without them and gets its own through Inject and Run. The scene
// pointers still name the source's objects until OnCopied maps them.
TradeScreen::TradeScreen(const TradeScreen& other)
    : Gameplay::Ui::ScreenBase(other), _backgroundButton(other._backgroundButton), _weaponTypeId(other._weaponTypeId),
      _tradePanelPool(other._tradePanelPool), _tradePanelGetResourcesPool(other._tradePanelGetResourcesPool),
      _adOfferPool(other._adOfferPool), _tradePanelsRoot(other._tradePanelsRoot),
      _tradePanelsGetResourcesRoot(other._tradePanelsGetResourcesRoot), _rewardPanel(other._rewardPanel),
      _scrollRect(other._scrollRect), _localizedSettings(other._localizedSettings) {}

// Covers a screen that goes without Stop: the flights are cancelled and the subscriptions dropped
// because their code holds a raw pointer to this object. The rows are not touched or pushed to
// their pools here; Stop does that.
TradeScreen::~TradeScreen() {
    CancelSpeedUp();
    if (_flights)
        _flights->Cancel();
    if (_claimDisposable)
        _claimDisposable->Dispose();
    if (_disposables)
        _disposables->Dispose();
    if (auto block = std::move(_blockInput))
        block->Dispose();
}

void TradeScreen::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::ScreenBase::OnCopied(map);
    _backgroundButton = map.MapAs(_backgroundButton);
    _tradePanelPool = map.MapAs(_tradePanelPool);
    _tradePanelGetResourcesPool = map.MapAs(_tradePanelGetResourcesPool);
    _adOfferPool = map.MapAs(_adOfferPool);
    _tradePanelsRoot = map.MapAs(_tradePanelsRoot);
    _tradePanelsGetResourcesRoot = map.MapAs(_tradePanelsGetResourcesRoot);
    _rewardPanel = map.MapAs(_rewardPanel);
    _scrollRect = map.MapAs(_scrollRect);
    _localizedSettings._titleText = map.MapAs(_localizedSettings._titleText);
}

// Everything is resolved with TryResolve, so a service may be missing. Run insists on the world
// and the consumables; the others are tested where they are used, and without them their feature
// is skipped, for example no flight without the HUD and no tutorial unlocks without the steps.
void TradeScreen::Inject(Engine::IResolver& resolver) {
    Gameplay::Ui::ScreenBase::Inject(resolver);
    Construct(resolver.TryResolve<Gameplay::Ui::IPlayerInputBlocker>(), resolver.TryResolve<World::WorldObjectsService>(),
              resolver.TryResolve<Consumables::ConsumablesService>(), resolver.TryResolve<World::GameplayPoolsService>(),
              resolver.TryResolve<Hud::GameplayScreen>(), resolver.TryResolve<Services::Ads::RewardedAdsService>(),
              resolver.TryResolve<Core::TimeService>(), resolver.TryResolve<ITradeTutorialSteps>());
    _consumablesData = resolver.TryResolve<Consumables::ConsumablesData>();
}

void TradeScreen::Construct(std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> input,
                            std::shared_ptr<World::WorldObjectsService> world,
                            std::shared_ptr<Consumables::ConsumablesService> consumables,
                            std::shared_ptr<World::GameplayPoolsService> pools, std::shared_ptr<Hud::GameplayScreen> hud,
                            std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAds,
                            std::shared_ptr<Core::TimeService> time, std::shared_ptr<ITradeTutorialSteps> tutorialSteps) {
    _input = std::move(input);
    _world = std::move(world);
    _consumables = std::move(consumables);
    _pools = std::move(pools);
    _hud = std::move(hud);
    _rewardedAds = std::move(rewardedAds);
    _time = std::move(time);
    _tutorialSteps = std::move(tutorialSteps);
}

// A click on the background counts as a close click, so both streams reach the caller as one.
Engine::Observable<Engine::Unit> TradeScreen::OnCloseButtonClickAsObservable() {
    return Gameplay::Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(
        Gameplay::Ui::ClickStreams::Of(_backgroundButton));
}

void TradeScreen::Run(const World::WorldObjectId& tradeFlowId, Engine::CancellationToken ct) {
    if (!_world || !_consumables)
        throw Engine::InvalidOperationException("The trade screen was not given the level's services.");
    // The block is kept in a member before the flow is looked up, so Stop or the destructor can
    // still release it when the lookup below throws.
    if (_input)
        _blockInput = _input->BlockInput();
    _flow = _world->GetObject<TradeBuildingFlow>(tradeFlowId);
    if (!_flow)
        throw Engine::InvalidOperationException("TradeBuildingFlow is not found");
    if (auto* title = _localizedSettings._titleText) {
        auto& binding = _flow->Config().CraftLabel ? _localizedSettings._titleCraftLocalized : _localizedSettings._titleLocalized;
        title->SetText(binding.LocalizeText(title->GetText()));
    }
    // Reset first, so a screen run again without the pools service does not keep an old pool. With
    // no pool a collected trade still pays out, just without the flying items.
    _itemFlyersPool = nullptr;
    if (_pools)
        _itemFlyersPool = &_pools->Get<Pools::ItemFlyersPool>();
    // Both must exist before the listings start: SetItem and SetGetResourcesAsync add to the bag
    // without testing it, and a collect takes its flight's token from the source.
    _disposables = std::make_shared<Engine::CompositeDisposable>();
    _flights = std::make_unique<Engine::CancellationTokenSource>();
    SetItemsAsync(ct).Forget();
    SetGetResourcesAsync(ct).Forget();
    MoveScrollToTarget(nullptr);
}

// A locked trade opens in two cases: its result is the very consumable the current step is about,
// or the step's gather sub-task runs and the result is part of the price of the step's own trade.
// If that trade costs planks and nails, the rows that produce planks or nails open while the
// player gathers.
bool TradeScreen::UnlockedByTutorial(const Gameplay::Buildings::TradeInfoConfig& trade) const {
    const ITradeTutorialStep* step = _tutorialSteps ? _tutorialSteps->CurrentTradeStep() : nullptr;
    if (!step)
        return false;
    const Consumables::ConsumableData* result = _consumables->Data().GetData(trade.TradeResult.Name);
    if (step->TradeRewardId() && result && step->TradeRewardId()->Equals(*result->Id()))
        return true;
    if (!step->SubtaskIsWork() || !step->TradeInfoConfig())
        return false;
    const auto& price = step->TradeInfoConfig()->TradePrice;
    return std::any_of(price.begin(), price.end(),
                       [&trade](const Consumables::RewardAmountConfig& row) { return row.Name == trade.TradeResult.Name; });
}

Engine::Task<> TradeScreen::SetItemsAsync(Engine::CancellationToken ct) {
    // Kept in a local because the loop lives across frames while Stop sets the member to null.
    // SetItem still reads the member, so the token has to end this loop once the screen is
    // stopped.
    TradeBuildingFlow* flow = _flow;
    for (const auto& trade : flow->Config().TradeInfoList) {
        // The row's entry by its result's name: the saved list's order need not follow the config's.
        TradePersistent* entry = flow->GetTradePersistentByName(trade.TradeResult.Name);
        // A trade without an entry gets no row. SetItem relies on this, as it looks the entry up
        // again and dereferences it without a test.
        if (!entry || (trade.OneTime && entry->OneTimeComplete))
            continue;
        bool tutorialLocked = trade.TutorialLocked && !entry->TutorialUnlocked;
        // The tutorial is asked only about rows that are still locked. The unlock is recorded on
        // the entry through the flow, and the local flag is cleared so that this same listing
        // already builds the row as open.
        if (tutorialLocked && UnlockedByTutorial(trade)) {
            flow->SetTutorialUnlocked(*entry);
            tutorialLocked = false;
        }
        SetItem(trade, tutorialLocked);
        RebuildList();
        // One row is made per frame, which spreads the cost of a long list. Skipped trades do not
        // reach this line and so take no frame.
        co_await Engine::Yield(ct);
    }
    // Set only after the last trade has been handled, also when no row was made; Stop sets it back
    // for the next run.
    _setItemsIsDone = true;
}

void TradeScreen::SetItem(const Gameplay::Buildings::TradeInfoConfig& trade, bool tutorialLocked) {
    if (!_tradePanelPool)
        return;
    Engine::GameObject* view = _tradePanelPool->Pop(true);
    auto* panel = view ? view->GetComponent<TradeScreenPanel>() : nullptr;
    if (!panel) {
        _tradePanelPool->Push(view);
        return;
    }
    // From here on Stop owns the row's return to the pool, and does it through this list.
    _items.push_back(panel);
    // Named for its trade, so a row can be told from its siblings by path.
    view->SetName("TradePanel_" + trade.TradeResult.Name);
    if (_tradePanelsRoot)
        view->GetTransform()->SetParent(_tradePanelsRoot, false);
    TradeBuildingFlow* flow = _flow;
    TradePersistent* entry = flow->GetTradePersistentByName(trade.TradeResult.Name);
    panel->SetInfo(trade, *entry, tutorialLocked, *_consumables, _consumables->Data(), flow->Config().CraftLabel);
    // A locked row shows its info but gets no subscriptions, so its buttons do nothing. It stays
    // that way until the screen is listed again.
    if (tutorialLocked)
        return;
    const std::string source = flow->ObjectName();
    auto* consumables = _consumables.get();
    // The handler keeps a raw entry pointer and a reference to the config's trade, not copies.
    // Both must outlive the subscription, which ends when Stop disposes the bag.
    _disposables->Add(panel->OnTradeButtonClickAsObservable().Subscribe([entry, &trade, consumables, source](const Engine::Unit&) {
        // Only an idle trade may start; a second click after the state has become Work must not
        // withdraw the price again.
        if (entry->State() != TradeBuildingState::Idle)
            return;
        consumables->WithdrawAmount(trade.TradePrice,
                                    Consumables::TransactionSource(source, Consumables::TransactionType::Trade), 1.0f);
        entry->SetState(TradeBuildingState::Work);
    }));
    _disposables->Add(panel->OnCollectButtonClickAsObservable().Subscribe([this, panel, view](const Engine::Unit&) {
        OnCollect(panel, view);
    }));
    _disposables->Add(panel->OnSkipButtonClickAsObservable().Subscribe([this, entry, flow](const Engine::Unit&) {
        if (entry->State() != TradeBuildingState::Work)
            return;
        // The speed-up screen is given the whole flow rather than one row, so the flow has to know
        // which entry is meant before the screen opens.
        flow->SetCurrentSpeedUpPersistent(entry);
        ShowSpeedUpScreen(*flow);
    }));
}

void TradeScreen::OnCollect(TradeScreenPanel* panel, Engine::GameObject* view) {
    TradePersistent* entry = panel->TradePersistent();
    const Gameplay::Buildings::TradeInfoConfig* trade = panel->Config();
    // The state is the guard against paying twice: the first click sets it to Idle, and a further
    // one stops here.
    if (!entry || !trade || entry->State() != TradeBuildingState::Done)
        return;
    _consumables->TryGiveAmount(trade->TradeResult,
                                Consumables::TransactionSource(_flow->ObjectName(), Consumables::TransactionType::Trade), 1.0f);
    entry->SetState(TradeBuildingState::Idle);
    // The reward is already given at this point and the flight is only its picture, so a missing
    // counter or a cancelled flight costs the player nothing. The start point is taken from the
    // panel before a one-time row is cleared below.
    RunItemFlyerAsync(panel->ItemFlyStartPoint(), *trade, _flights ? _flights->Token() : Engine::CancellationToken{}).Forget();
    if (!trade->OneTime)
        return;
    // A one-time row leaves the list before it goes to the pool; otherwise Stop would clear and
    // push the same object a second time. A repeatable trade returned above and keeps its row.
    std::erase(_items, panel);
    panel->Clear();
    _tradePanelPool->Push(view);
    RebuildList();
}

void TradeScreen::RebuildList() {
    Engine::RectTransform* content = _scrollRect ? _scrollRect->Content() : nullptr;
    if (!content)
        return;
    // Twice: the content's size follows its rows only on the second pass.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

// Flies the result's sprite from the row to its HUD counter. The trade is taken by reference and
// read across frames, so it must be the config's own element, as it is in OnCollect, and not a
// temporary.
Engine::Task<> TradeScreen::RunItemFlyerAsync(Engine::Transform* start, const Gameplay::Buildings::TradeInfoConfig& trade,
                                              Engine::CancellationToken ct) {
    const Consumables::ConsumableData* result = _consumables->Data().GetData(trade.TradeResult.Name);
    Hud::ConsumableCounterView* counter = (_hud && result) ? _hud->GetConsumableCounter(result->Id()->GetGuid()) : nullptr;
    // A result without a HUD counter has nowhere to fly.
    if (!_itemFlyersPool || !counter || !start)
        co_return;
    Engine::GameObject* object = _itemFlyersPool->Pop(true);
    auto* flyer = object ? object->GetComponent<Gameplay::Tweening::ItemsFlyer>() : nullptr;
    if (!flyer) {
        _itemFlyersPool->Push(object);
        co_return;
    }
    // The flight may outlive the screen's scene: the flyer goes back only while it exists.
    struct GiveBack {
        Pools::ISceneObjectPool* pool;
        Engine::Handle<Gameplay::Tweening::ItemsFlyer> flyer;
        ~GiveBack() {
            if (auto* alive = flyer.Get()) {
                alive->Clear();
                pool->Push(alive->GetGameObject());
            }
        }
    } giveBack{_itemFlyersPool, flyer->GetHandleAs<Gameplay::Tweening::ItemsFlyer>()};
    // The flyer moves under the screen's own object, since the row it starts from may go back to
    // its pool during the flight. Position and scale are then set explicitly, because a pooled
    // object can still carry those of its last use.
    object->GetTransform()->SetParent(GetGameObject()->GetTransform(), true);
    object->GetTransform()->SetPosition(start->Position());
    object->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    flyer->Init();
    const glm::vec3 to = counter->GetIconTransform() ? counter->GetIconTransform()->Position()
                                                     : counter->GetGameObject()->GetTransform()->Position();
    // However this wait ends, by arrival or by an exception, giveBack's destructor clears the
    // flyer and returns it.
    co_await flyer->RunAsync(result->Sprite(), trade.TradeResult.Amount, to, ct);
}

// Waits until the player has a level for the screen's weapon type, then makes one row for each
// reward listed for exactly that level. With entries for levels 1, 2 and 4, level 3 matches
// nothing and no rows appear; there is no fallback to a lower entry.
Engine::Task<> TradeScreen::SetGetResourcesAsync(Engine::CancellationToken ct) {
    if (!_weaponTypeId || !_tradePanelGetResourcesPool)
        co_return;
    int level = 0;
    // When a level function is set it replaces the search through the world, with the same rule:
    // one test per frame until the level is above 0.
    if (_weaponLevel) {
        while (level <= 0) {
            co_await Engine::Yield(ct);
            level = _weaponLevel(*_weaponTypeId);
        }
    } else {
        level = co_await TradePlayerWeaponLevelAsync(*_world, *_weaponTypeId, ct);
    }
    const auto& infos = _flow->Config().TradeGetResourcesInfos;
    const auto found = std::find_if(infos.begin(), infos.end(),
                                    [level](const TradeGetResourcesInfo& info) { return info.WeaponLevel == level; });
    if (found == infos.end() || found->Rewards.empty())
        co_return;
    // Without injected data the panel gets a pointer made by shared_ptr's aliasing constructor
    // with an empty owner. It refers to the service's data but does not keep it alive, so it is
    // valid only as long as the consumables service is.
    if (_rewardPanel)
        _rewardPanel->Init(_adOfferPool, _consumablesData ? _consumablesData
                                                          : std::shared_ptr<const Consumables::ConsumablesData>(
                                                                std::shared_ptr<void>(), &_consumables->Data()));
    for (const auto& reward : found->Rewards) {
        Engine::GameObject* view = _tradePanelGetResourcesPool->Pop(true);
        auto* panel = view ? view->GetComponent<TradeScreenGetResourcesPanel>() : nullptr;
        if (!panel) {
            _tradePanelGetResourcesPool->Push(view);
            continue;
        }
        // Listed before the checks below, so a row whose button cannot be set up still stays
        // visible and is still returned by Stop.
        _getResourceItems.push_back(panel);
        if (_tradePanelsGetResourcesRoot)
            view->GetTransform()->SetParent(_tradePanelsGetResourcesRoot, false);
        panel->SetInfo(reward, _consumables->Data());
        auto* button = panel->GetResourceButton();
        if (!button)
            continue;
        const Consumables::ConsumableData* data = _consumables->Data().GetData(reward.Name);
        if (!data || !_rewardedAds)
            continue;
        button->Init(_rewardedAds, *data->Id(), Services::Ads::RewardedAdsLocation::TradeResources);
        button->Run();
        _disposables->Add(Gameplay::Ui::ClickStreams::Of(button->Button()).Subscribe([this](const Engine::Unit&) {
            ScreenAction(kRewardAction);
        }));
        // Points at the config's element, so it stays valid after the loop has moved on, for as
        // long as the flow's config does.
        const Consumables::RewardAmountConfig* row = &reward;
        // Showing an advert is not enough: a result in any state other than Success gives no
        // reward and leaves time running.
        _disposables->Add(button->OnRewardedAdShownAsObservable().Subscribe([this, row](const Services::Ads::RewardedAdResult& result) {
            if (result.State == Services::Ads::RewardedAdResultState::Success)
                OnAdvertSuccess(*row);
        }));
    }
    RebuildList();
}

void TradeScreen::OnAdvertSuccess(const Consumables::RewardAmountConfig& reward) {
    // The first reward waits for its claim; another success must not pause again (pauses are
    // counted) nor take its place.
    if (_claimPending)
        return;
    _claimPending = true;
    if (_rewardPanel)
        _rewardPanel->SetInfo(reward);
    if (_time)
        _time->Pause();
    if (_claimDisposable)
        _claimDisposable->Dispose();
    _claimDisposable = std::make_shared<Engine::CompositeDisposable>();
    if (!_rewardPanel)
        return;
    // The claim comes some time after this call, so the handler keeps its own copy of the reward.
    const Consumables::RewardAmountConfig row = reward;
    _claimDisposable->Add(_rewardPanel->OnClickButtonAsObservable().Subscribe([this, row](const Engine::Unit&) {
        if (!_claimPending)
            return;
        _consumables->TryGiveAmount(row, Consumables::TransactionSource(kRewardedAdSource, Consumables::TransactionType::RV),
                                    1.0f);
        // Comes last because it disposes the subscription this handler runs in; nothing captured
        // may be read after it.
        EndClaim();
    }));
}

void TradeScreen::EndClaim() {
    // Resume answers the one Pause made for this claim, so it runs only while a claim is pending.
    // Stop also calls this method with no claim open, and an unmatched Resume would upset the
    // count.
    if (_claimPending) {
        _claimPending = false;
        if (_time)
            _time->Resume();
    }
    if (_claimDisposable)
        _claimDisposable->Dispose();
    _claimDisposable.reset();
    if (_rewardPanel)
        _rewardPanel->Clear();
}

void TradeScreen::ShowSpeedUpScreen(TradeBuildingFlow& flow) {
    _speedUpScreenPresenter = std::make_shared<SpeedUpScreenPresenter>(flow, Services::Ads::RewardedAdsLocation::SpeedUpTrade);
    // Ends the previous speed-up run, if there is one. Its presenter was just replaced in the
    // member, but that run holds its own reference and can finish its closing.
    CancelSpeedUp();
    _speedUpScreenCts = std::make_unique<Engine::CancellationTokenSource>();
    RunTradeSpeedUpAsync(_speedUpScreenPresenter, _speedUpScreenCts->Token()).Forget();
}

void TradeScreen::CancelSpeedUp() {
    if (!_speedUpScreenCts)
        return;
    _speedUpScreenCts->Cancel();
    _speedUpScreenCts->Dispose();
    _speedUpScreenCts.reset();
}

// Scrolls so that the target's top edge meets the top of the view; a null target, as passed by
// Run, goes to the start of the list.
void TradeScreen::MoveScrollToTarget(Engine::RectTransform* target) {
    if (!_scrollRect || !_scrollRect->Content())
        return;
    Engine::RectTransform* content = _scrollRect->Content();
    if (!target) {
        content->SetAnchoredPosition(glm::vec2(0.0f));
        return;
    }
    // Going to the top first also settles the result for a list that is too short to scroll, which
    // returns below without setting a position.
    _scrollRect->SetVerticalNormalizedPosition(1.0f);
    auto* view = dynamic_cast<Engine::RectTransform*>(_scrollRect->GetGameObject()->GetTransform());
    if (!view)
        return;
    // Both heights are measured in the view's space, so they can be subtracted whatever the two
    // objects' parents are.
    const float cy = view->InverseTransformPoint(content->Position()).y;
    const float ty = view->InverseTransformPoint(target->Position()).y;
    const float th = target->GetRect().height;
    const float range = content->GetRect().height - view->GetRect().height;
    if (range <= 0.0f)
        return;
    // Half the height is added to reach the target's top edge, which assumes a pivot at its
    // middle. With content 1000 high and a view of 400 the range is 600; for cy 200, ty -150 and
    // th 100 the offset is 200 - (-100) = 300. With ty -650 it would be 800 and is cut to 600, the
    // end of the list.
    content->SetAnchoredPosition(glm::vec2(0.0f, std::min(range, cy - (ty + 0.5f * th))));
}

void TradeScreen::OnDestroy() {
    // Set before anything else, because the action below can already lead to Stop, which must then
    // leave the pools alone.
    _destroyed = true;
    // Moved into a local so the function stays alive while it runs: stopping the presenter can
    // replace the member through SetDestroyedAction.
    if (auto action = std::move(_onDestroyed))
        action();
    Stop();
    Gameplay::Ui::ScreenBase::OnDestroy();
}

// Can be called again, as happens when the presenter and OnDestroy both stop the screen: the lists
// are emptied and the owned objects reset, so the second call finds nothing to return.
void TradeScreen::Stop() {
    // While the scene goes, its objects are not moved into pools any more.
    for (auto* item : _getResourceItems) {
        item->Clear();
        if (!_destroyed)
            _tradePanelGetResourcesPool->Push(item->GetGameObject());
    }
    _getResourceItems.clear();
    // Closing the screen with a claim pending gives the game its time back.
    EndClaim();
    for (auto* item : _items) {
        item->Clear();
        if (!_destroyed)
            _tradePanelPool->Push(item->GetGameObject());
    }
    _items.clear();
    _setItemsIsDone = false;
    CancelSpeedUp();
    // Taken out of the member before cancelling, so whatever runs in response to the cancel no
    // longer finds it there.
    if (auto flights = std::move(_flights)) {
        flights->Cancel();
        flights->Dispose();
    }
    if (auto block = std::move(_blockInput))
        block->Dispose();
    // The handlers point into the flow's entries and config, so they are dropped before the screen
    // lets go of the flow below.
    if (_disposables)
        _disposables->Dispose();
    _disposables.reset();
    _flow = nullptr;
}

void TradeScreenPresenter::OnRun(Engine::CancellationToken ct) {
    // The screen may outlive its presenter. The action holds only a weak reference to the flag and
    // calls Stop while the flag exists and is true, so the captured raw pointer is not used after
    // the presenter is gone.
    std::weak_ptr<bool> alive = _presenterAlive;
    Screen()->SetDestroyedAction([this, alive] {
        if (auto living = alive.lock(); living && *living)
            Stop();
    });
    Screen()->Run(_tradeFlowId, ct);
}

void TradeScreenPresenter::OnStop() {
    _tradeFlowId = World::WorldObjectId();
    if (TradeScreen* screen = Screen()) {
        // The action is removed first, so a later destruction of the screen does not stop this
        // presenter again.
        screen->SetDestroyedAction({});
        screen->Stop();
    }
}

} // namespace Tarnvale::Gameplay::Buildings
