/*
 * Connects the in-play HUD's buttons, world events and interstitial callbacks to the full screens
 * they open. Run does the wiring; afterwards a click or event ends up at the slot of its screen
 * kind, which holds that kind's presenter and cancellation source. Most openers go through
 * OpenKind or OpenPerCall, while those that must hand data to a presenter between ending the old
 * run and starting the new one drive the slot themselves. Subscriptions gather in _disposable and
 * the loops share _token, so Dispose can end both in one place. Setters that feed Run have to be
 * called before it, and Dispose while the screen still exists.
 */
#include "game/presentation/hud/GameplayScreenPresenter.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/rx/EveryUpdate.h"
#include "engine/scene/GameObject.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/presentation/hud/ConsumableCounterHardView.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/inventory/IInventoryEquipments.h"
#include "game/presentation/inventory/PlayerInventoryButton.h"
#include "game/presentation/inventory/PlayerInventoryPresenter.h"
#include "game/presentation/widgets/BaseButton.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Hud {

using Ui::ScreenOpenType;

// An empty camera source is replaced by one that yields a null camera, so the popups always
// receive a callable function. The three service checks throw here because Run and the methods
// under it dereference these pointers without testing them; Liveops is tested at each use instead.
GameplayScreenPresenter::GameplayScreenPresenter(GameplayScreen& screen, IHudConsumables& consumables,
                                                 IHudExpeditions& expeditions, Toasts::ToastsService* toasts,
                                                 Ui::ScreenFactory& factory, HudServices services,
                                                 Ui::GameplayScreenPopups::MainCameraSource mainCamera)
    : _screen(screen),
      _consumables(consumables),
      _expeditions(expeditions),
      _toasts(toasts),
      _factory(factory),
      _services(services),
      _screenPopups(std::make_unique<Ui::GameplayScreenPopups>(
          factory, mainCamera ? std::move(mainCamera) : [] { return static_cast<const Engine::ICanvasCamera*>(nullptr); })) {
    if (!_services.World)
        throw Engine::ArgumentNullException("services.World");
    if (!_services.MinimapIndicators)
        throw Engine::ArgumentNullException("services.MinimapIndicators");
    if (!_services.Interstitials)
        throw Engine::ArgumentNullException("services.Interstitials");
}

// The pointer behind _self is cleared first: until the members are destroyed the weak pointers
// held by service callbacks can still be locked, and the null makes Running reject this
// half-destroyed object. If Dispose has run, the loops' source is already gone and only the slots'
// own destruction remains.
GameplayScreenPresenter::~GameplayScreenPresenter() {
    *_self = nullptr;
    // The screen may already be gone with its scene: only what the presenter owns is ended here.
    // The kinds Dispose leaves running end with their slots.
    if (_disposed)
        return;
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cancellationTokenSource);
    for (ScreenKindSlot& slot : _slots)
        slot.End();
    _disposable->Dispose();
}

// Meant for a single call: nothing here checks for an earlier one, and a second would add every
// click and event subscription again, so one click would open its screen twice.
void GameplayScreenPresenter::Run() {
    _screen.Run(_consumables, _toasts, _expeditions);
    _screenPopups->SetSafeArea(_screen.PopupsSafeTop(), GameplayScreen::kPopupsSafeMargin);
    RunConsumableCounter();
    RunCraftStatus();
    RunWeaponAsync(_token).Forget(); // the inventory's steps join this loop
    RunMinimap();
    RunTrade();
    RunAllExpeditions(_token);
    RunQuests(_token).Forget();
    RunShopAsync(_token).Forget();
    RunAdOffer();
    RunCombatPowerRequirementScreen();
    RunPause();
    RunSpeedUpBoosterPanel(_token);
    RunWeaponDamageBoost(_token).Forget();
    RunExpeditionRevive();
    RunOneTimeWeapon();
    RunInterstitial();
    RunInterstitialPromo();
    BindLiveopsPanels();
    // Without the inventory's presenter the weapon loop leaves its button alone: it opens the kind
    // once a presenter is handed in.
    if (!_inventory.Presenter)
        BindButton(_screen.InventoryButton(), HudScreenKind::Inventory);
}

// Walks the consumables twice so that all Hard counters are wired before the Soft ones, whatever
// order the ledger lists them in. With a list of Soft A, Hard B, the first pass wires B to the
// Hard section and the second wires A to the Soft section. Consumables of other types get no link
// to the shop.
void GameplayScreenPresenter::RunConsumableCounter() {
    if (_expeditions.IsExpedition())
        return;
    for (HudConsumableType type : {HudConsumableType::Hard, HudConsumableType::Soft})
        for (const HudConsumableInfo& info : _consumables.Consumables()) {
            if (info.Type != type)
                continue;
            const ShopScreenParameters section = type == HudConsumableType::Hard ? ShopScreenParameters::Hard : ShopScreenParameters::Soft;
            ConsumableCounterHardView* counter = _screen.GetConsumableHardCounter(info.Id);
            // Goes through RunShopScreen rather than BindButton, for two reasons: the section must
            // reach the scroll action, and a click while the shop is already running must not
            // restart it.
            _disposable->Add(counter->OnButtonClickAsObservable().Subscribe(
                [this, section](const Engine::Unit&) { RunShopScreen(ScreenOpenType::RequiredClick, section); }));
        }
}

// A missing button is accepted, so callers may pass a screen getter's result unchecked. The kind's
// presenter is looked up at the click and not here, which is why one handed in after Run still
// works.
void GameplayScreenPresenter::BindButton(Ui::BaseButton* button, HudScreenKind kind) {
    if (!button)
        return;
    _disposable->Add(button->OnButtonClickAsObservable().Subscribe(
        [this, kind](const Engine::Unit&) { OpenKind(kind, ScreenOpenType::RequiredClick); }));
}

void GameplayScreenPresenter::RunCraftStatus() {
    CraftStatusButton* button = _screen.GetCraftStatusButton();
    if (!button)
        return;
    // Returning before the binding also keeps the per-frame query below from starting in an
    // expedition, where it would switch the hidden button on again.
    if (_expeditions.IsExpedition()) {
        button->SetActive(false);
        return;
    }
    BindButton(button, HudScreenKind::CraftStatus);
    // One subscription on the frame loop; the button is touched only when the answer changes.
    _disposable->Add(Engine::EveryUpdate().Subscribe([this, button](const std::int64_t&) {
        const bool show = _services.World->AnyCraftBuildingWorkingOrDone();
        if (button->GetGameObject()->ActiveSelf() != show)
            button->SetActive(show);
    }));
}

// The button starts hidden and is shown either at once, when no unlocking consumable is named, or
// when that consumable's amount first rises above 0. Nothing hides it again: for amounts 0, 2, 0
// the first is filtered out, the 2 shows the button and the last 0 is filtered out too, so it
// stays visible.
void GameplayScreenPresenter::RunMinimap() {
    MinimapButton* button = _screen.GetMinimapButton();
    if (!button)
        return;
    button->SetActive(false);
    if (_expeditions.IsExpedition())
        return;
    if (const std::optional<Core::Guid> unlock = _services.MinimapIndicators->GetConsumableId())
        // The property replays its amount: one already above 0 shows the button now.
        _disposable->Add(_consumables.AmountProperty(*unlock)
                             .AsObservable()
                             .Where([](const int& amount) { return amount > 0; })
                             .Subscribe([button](const int&) { button->SetActive(true); }));
    else
        button->SetActive(true);
    BindButton(button, HudScreenKind::Minimap);
}

// Buildings already in the level come from the list and later ones from the added event, so both
// halves are needed for every building to open the trade screen.
void GameplayScreenPresenter::RunTrade() {
    for (IHudTradeBuilding* building : _services.World->TradeBuildings())
        SubscribeTradeBuilding(*building);
    _disposable->Add(_services.World->OnTradeBuildingAddedAsObservable().Subscribe(
        [this](IHudTradeBuilding* const& building) { SubscribeTradeBuilding(*building); }));
}

// The handler keeps a reference to the building, so it may fire only while that building exists.
// All buildings share the one Trade slot: entering a second building ends the run started by the
// first.
void GameplayScreenPresenter::SubscribeTradeBuilding(IHudTradeBuilding& building) {
    _disposable->Add(building.OnEnterInteractAsObservable().Subscribe([this, &building](const Engine::Unit&) {
        ScreenKindSlot& slot = Slot(HudScreenKind::Trade);
        if (_disposed || !slot.Presenter())
            return;
        // The old run ends before the flow id changes, so a trade screen still open for another
        // building is not switched to this one's flow. The id must also be set before RunCurrent,
        // since the new run starts there.
        slot.ReplaceSource();
        if (_tradeFlowId)
            _tradeFlowId(building.TradeFlowId());
        slot.RunCurrent(ScreenOpenType::RequiredClick);
    }));
}

// Outside an expedition the button is bound whether or not an offer cycle was supplied; the cycle
// only drives the button and its timer. In an expedition neither the cycle nor the click binding
// starts.
void GameplayScreenPresenter::RunAdOffer() {
    AdOfferButton* button = _screen.AdOfferButton();
    if (!button)
        return;
    if (_expeditions.IsExpedition()) {
        button->SetActive(false);
        if (Ui::TimeProgressPanel* panel = button->TimeProgressPanel())
            panel->GetGameObject()->SetActive(false);
        return;
    }
    if (_adOfferWork)
        _adOfferWork(*button, _token).Forget();
    else if (Ui::TimeProgressPanel* panel = button->TimeProgressPanel())
        panel->GetGameObject()->SetActive(false); // no offer cycle runs, so there is no time to show
    BindButton(button, HudScreenKind::AdOffer);
}

// A presenter handed in earlier wins over the factory, and the factory is consulted only at this
// point, so one set after Run makes nothing. The two openers capture this object directly, so the
// presenter must not call them once the HUD is destroyed. They also differ in effect: the shop
// opener leaves a running shop alone, while the inventory opener goes straight to OpenKind.
void GameplayScreenPresenter::RunCombatPowerRequirementScreen() {
    if (Presenter(HudScreenKind::CombatPowerRequirement) || !_combatPowerFactory)
        return;
    SetPresenter(HudScreenKind::CombatPowerRequirement,
                 _combatPowerFactory([this](ScreenOpenType type) { RunShopScreen(type, ShopScreenParameters::None); },
                                     [this](ScreenOpenType type) { RunInventoryScreen(type); }));
}

void GameplayScreenPresenter::RunPause() {
    if (!Presenter(HudScreenKind::Pause) && _pauseFactory)
        SetPresenter(HudScreenKind::Pause, _pauseFactory([this] {
                         // The presenter is looked up when the action runs. It cannot be captured
                         // here because the factory has not returned it yet, and a captured shared
                         // pointer would make the presenter and its own callback keep each other
                         // alive.
                         if (const auto& pause = Presenter(HudScreenKind::Pause))
                             pause->Stop();
                         RunRewardCodeScreen(ScreenOpenType::Auto);
                     }));
    BindButton(_screen.GetPauseButton(), HudScreenKind::Pause);
}

void GameplayScreenPresenter::RunExpeditionRevive() {
    ScreenKindSlot& revive = Slot(HudScreenKind::ExpeditionRevive);
    // The source is prepared up front because both starts below, the one on a death and the one at
    // level start, call RunCurrent without replacing it.
    revive.ReplaceSource();
    if (IHudPlayer* player = _services.World->FindPlayer()) {
        _disposable->Add(player->OnDeathAfterAnimEndPlayerAsObservable().Subscribe([this, player](const Engine::Unit&) {
            // The expedition state is read at the moment of death, not when the handler is
            // subscribed. The respawn branch gets no HUD token, so disposing the HUD does not
            // cancel a respawn under way.
            if (_expeditions.IsExpedition())
                Slot(HudScreenKind::ExpeditionRevive).RunCurrent(ScreenOpenType::Auto);
            else
                player->RespawnPlayerAsync().Forget();
        }));
    } else {
        Engine::Log::Warning("[Hud] The level has no player: deaths go unhandled by the HUD.");
    }
    // Shows the revive screen as the level starts, with no new death event, when the expedition
    // asks for it. This lies outside the player check, so it also happens in a level without a
    // player.
    if (_expeditions.IsExpedition() && _expeditions.ShouldShowRevive())
        revive.RunCurrent(ScreenOpenType::Auto);
}

void GameplayScreenPresenter::RunInterstitial() {
    if (Ui::BaseButton* noAds = _screen.NoAdsButton())
        _disposable->Add(noAds->OnButtonClickAsObservable().Subscribe([this](const Engine::Unit&) { ShowInterstitialPromo(); }));
    // The service keeps these past the HUD: each one checks that the presenter still lives and
    // runs (its screen may be gone with the scene after Dispose).
    std::weak_ptr<GameplayScreenPresenter*> self = _self;
    // Each call makes a fresh presenter from the seconds and the reward, and OpenKind stores it in
    // place of the previous one. Without a factory the request is dropped.
    auto showScreen = [self](int seconds, const HudInterstitialReward& reward) {
        GameplayScreenPresenter* presenter = Running(self);
        if (presenter && presenter->_interstitialFactory)
            presenter->OpenKind(HudScreenKind::Interstitial, presenter->_interstitialFactory(seconds, reward),
                                ScreenOpenType::Auto);
    };
    auto forceHide = [self] {
        if (GameplayScreenPresenter* presenter = Running(self))
            presenter->ForceHideInterstitial();
    };
    auto showNoAdsIcon = [self](bool show) {
        GameplayScreenPresenter* presenter = Running(self);
        if (Ui::BaseButton* noAds = presenter ? presenter->_screen.NoAdsButton() : nullptr)
            noAds->GetGameObject()->SetActive(show);
    };
    _services.Interstitials->SubscribeShowScreen(showScreen, forceHide, showNoAdsIcon);
}

void GameplayScreenPresenter::RunInterstitialPromo() {
    std::weak_ptr<GameplayScreenPresenter*> self = _self;
    _services.Interstitials->SubscribeShowScreenPromo([self] {
        if (GameplayScreenPresenter* presenter = Running(self))
            presenter->ShowInterstitialPromo();
    });
}

// Covers three stages of the presenter's life: the lock fails once it is destroyed, the stored
// pointer is null while its destructor runs, and _disposed is set after Dispose. The raw result is
// good only for the current call and should not be stored.
GameplayScreenPresenter* GameplayScreenPresenter::Running(const std::weak_ptr<GameplayScreenPresenter*>& self) {
    std::shared_ptr<GameplayScreenPresenter*> alive = self.lock();
    return alive && *alive && !(*alive)->_disposed ? *alive : nullptr;
}

void GameplayScreenPresenter::BindLiveopsPanels() {
    if (_services.Liveops && _screen.InAppOfferButton())
        _services.Liveops->AttachInAppOfferPanel(*_screen.InAppOfferButton());
}

// The kinds to end are written out by hand, so a kind added to HudScreenKind keeps its run past
// Dispose unless it is also named here. Of the 23 kinds, 17 are listed and 6 are left running on
// purpose.
void GameplayScreenPresenter::Dispose() {
    if (_disposed)
        return;
    // Set before anything is torn down: cancelling loops and closing screens can call back into
    // the HUD, and OpenKind, the trade handler and Running all refuse once this flag is true.
    // Setting it last would let such a callback open a screen on a HUD being dismantled.
    _disposed = true;
    _screen.Clear();
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cancellationTokenSource);
    _cancellationTokenSource.reset();
    // Trade, dialog, interstitial, interstitial promo, crystal special and rate us keep their
    // runs: those screens finish on their own and end with the presenter at the latest.
    for (HudScreenKind kind :
         {HudScreenKind::CraftStatus, HudScreenKind::Minimap, HudScreenKind::ExpeditionsSelection,
          HudScreenKind::TutorialNotification, HudScreenKind::ExpeditionRequirement, HudScreenKind::Quests,
          HudScreenKind::Shop, HudScreenKind::CombatPowerRequirement, HudScreenKind::AdOffer, HudScreenKind::Pause,
          HudScreenKind::Inventory, HudScreenKind::GetConsumables, HudScreenKind::WeaponUpgradeResult,
          HudScreenKind::ExpeditionRevive, HudScreenKind::Finds, HudScreenKind::FindsVideo, HudScreenKind::RewardCode})
        Slot(kind).End();
    _disposable->Dispose();
    if (_inventory.Presenter)
        _inventory.Presenter->Clear();
    _screenPopups->Clear();
    // Repeats the condition of BindLiveopsPanels, so a panel is detached exactly where one could
    // have been attached. Change the two together.
    if (_services.Liveops && _screen.InAppOfferButton())
        _services.Liveops->DetachInAppOfferPanel(*_screen.InAppOfferButton());
}

// Only stores the presenter; nothing opens until one of the openers is called for the kind.
void GameplayScreenPresenter::SetPresenter(HudScreenKind kind, std::shared_ptr<AnyScreenPresenter> presenter) {
    Slot(kind).SetPresenter(std::move(presenter));
}

const std::shared_ptr<AnyScreenPresenter>& GameplayScreenPresenter::Presenter(HudScreenKind kind) const {
    return Slot(kind).Presenter();
}

// OpenPerCall is what reads this table. The OpenKind overloads use the slot's stored presenter, so
// a factory set for a kind opened only through them has no effect.
void GameplayScreenPresenter::SetPresenterFactory(HudScreenKind kind,
                                                  std::function<std::shared_ptr<AnyScreenPresenter>()> factory) {
    _factories[static_cast<std::size_t>(kind)] = std::move(factory);
}

void GameplayScreenPresenter::OpenKind(HudScreenKind kind, ScreenOpenType openType) {
    if (_disposed)
        return;
    Slot(kind).Open(openType);
}

void GameplayScreenPresenter::OpenKind(HudScreenKind kind, std::shared_ptr<AnyScreenPresenter> presenter,
                                       ScreenOpenType openType) {
    // Checked before storing, so a disposed HUD does not take hold of a new presenter.
    if (_disposed)
        return;
    Slot(kind).SetPresenter(std::move(presenter));
    Slot(kind).Open(openType);
}

// The new presenter goes into the kind's slot and stays there after the screen closes, until the
// next opening replaces it.
void GameplayScreenPresenter::OpenPerCall(HudScreenKind kind, ScreenOpenType openType) {
    const auto& factory = _factories[static_cast<std::size_t>(kind)];
    if (!factory)
        return;
    OpenKind(kind, factory(), openType);
}

void GameplayScreenPresenter::EndKind(HudScreenKind kind) { Slot(kind).End(); }

bool GameplayScreenPresenter::HasRun(HudScreenKind kind) const { return Slot(kind).HasSource(); }

void GameplayScreenPresenter::RunQuestsScreen(ScreenOpenType openType) { OpenKind(HudScreenKind::Quests, openType); }

void GameplayScreenPresenter::RunShopScreen(ScreenOpenType openType) { RunShopScreen(openType, ShopScreenParameters::None); }

// A running shop is left as it is, scroll position included: a click on a Soft counter while the
// shop shows the Hard section changes nothing. On an idle shop the same click opens it first and
// then passes Soft to the scroll action. None is passed on as well, so the action has to accept
// it.
void GameplayScreenPresenter::RunShopScreen(ScreenOpenType openType, ShopScreenParameters param) {
    const std::shared_ptr<AnyScreenPresenter>& presenter = Slot(HudScreenKind::Shop).Presenter();
    if (!presenter || presenter->IsRunning())
        return;
    OpenKind(HudScreenKind::Shop, openType);
    if (_shopScroll)
        _shopScroll(param);
}

void GameplayScreenPresenter::RunInventoryScreen(ScreenOpenType openType) { OpenKind(HudScreenKind::Inventory, openType); }

void GameplayScreenPresenter::RunExpeditionsSelectionScreen(ScreenOpenType openType,
                                                            const Consumables::ConsumablePersistenceId* pickupId,
                                                            const std::string& infoName) {
    // Without the seam there is nobody to take the pickup and the group name, so both are dropped
    // and the kind opens with whatever its presenter holds.
    if (!_expeditionScreens) {
        OpenKind(HudScreenKind::ExpeditionsSelection, openType);
        return;
    }
    ScreenKindSlot& slot = Slot(HudScreenKind::ExpeditionsSelection);
    // The old run ends before the selection info changes, so an open selection never sees the new
    // group. It also means that a pickup without an expedition still closes a selection that was
    // open, since the check below comes later.
    slot.ReplaceSource();
    _expeditionScreens->SetSelectionInfo(pickupId, infoName);
    if (pickupId && !_expeditionScreens->HasExpeditionWithPickup(*pickupId))
        return;
    slot.RunCurrent(openType);
}

void GameplayScreenPresenter::RunExpeditionsScreen(ScreenOpenType openType, const Consumables::ConsumablePersistenceId* pickupId,
                                                   const Persistence::PersistenceId& expeditionId) {
    if (_expeditionScreens)
        _expeditionScreens->RunExpeditionsScreen(openType, pickupId, expeditionId);
}

void GameplayScreenPresenter::ForceStopExpeditionSelectionScreen() { EndKind(HudScreenKind::ExpeditionsSelection); }

void GameplayScreenPresenter::RunExpeditionsRequirementScreen(ScreenOpenType openType, const std::string& infoName,
                                                              const Persistence::PersistenceId* otherExpeditionId) {
    // The presenter is tested before the source is replaced, so a call without one leaves the slot
    // and the stored requirement info untouched. The info is optional: without the seam the screen
    // still opens.
    ScreenKindSlot& slot = Slot(HudScreenKind::ExpeditionRequirement);
    if (!slot.Presenter())
        return;
    slot.ReplaceSource();
    if (_expeditionScreens)
        _expeditionScreens->SetRequirementInfo(infoName, otherExpeditionId);
    slot.RunCurrent(openType);
}

void GameplayScreenPresenter::ShowExpeditionGetConsumablesScreen(ScreenOpenType, const Core::ScriptableId&,
                                                                 const Persistence::PersistenceId& expeditionsId,
                                                                 const Consumables::RewardAmountConfig* customReward) {
    Engine::Log::Info("[HUD] The get-consumables screen of entry {} for '{}' is not built yet; nothing opens",
                      expeditionsId.GetGuid().ToString(), customReward ? customReward->Name : std::string());
}

void GameplayScreenPresenter::ShowCombatPowerRequirementScreen(ScreenOpenType openType) {
    OpenKind(HudScreenKind::CombatPowerRequirement, openType);
}

void GameplayScreenPresenter::ForceHideExpeditionGetConsumablesScreen() { EndKind(HudScreenKind::GetConsumables); }

void GameplayScreenPresenter::RunRewardCodeScreen(ScreenOpenType openType) { OpenPerCall(HudScreenKind::RewardCode, openType); }

void GameplayScreenPresenter::ShowInterstitialPromo() { OpenPerCall(HudScreenKind::InterstitialPromo, ScreenOpenType::Auto); }

void GameplayScreenPresenter::ShowCrystalSpecial() { OpenPerCall(HudScreenKind::CrystalSpecial, ScreenOpenType::Auto); }

void GameplayScreenPresenter::ShowRateUs() { OpenPerCall(HudScreenKind::RateUs, ScreenOpenType::Auto); }

void GameplayScreenPresenter::RunFinds(const Consumables::ConsumableData& consumableData, ScreenOpenType openType,
                                       bool levelInteract, glm::vec3 targetPosition) {
    RunFindsKind(HudScreenKind::Finds, _findsFactory, consumableData, openType, levelInteract, targetPosition);
}

void GameplayScreenPresenter::RunFindsVideo(const Consumables::ConsumableData& consumableData, ScreenOpenType openType,
                                            bool levelInteract, glm::vec3 targetPosition) {
    RunFindsKind(HudScreenKind::FindsVideo, _findsVideoFactory, consumableData, openType, levelInteract, targetPosition);
}

void GameplayScreenPresenter::RunFindsKind(HudScreenKind kind, const FindsPresenterFactory& factory,
                                           const Consumables::ConsumableData& data, ScreenOpenType openType,
                                           bool levelInteract, glm::vec3 position) {
    // The kind's general factory serves as a fallback when no finds maker is set. It takes no
    // arguments, so the find, its position and the pickup flag do not reach that presenter.
    if (!factory) {
        OpenPerCall(kind, openType);
        return;
    }
    Ui::BaseButton* inventory = _screen.InventoryButton();
    OpenKind(kind, factory(data, levelInteract, position, inventory ? inventory->GetTransform() : nullptr), openType);
}

// A request that arrives while no interstitial is running leaves the slot untouched. Otherwise the
// cancel comes before Stop, so the run's token already reads as cancelled when the presenter is
// told to stop.
void GameplayScreenPresenter::ForceHideInterstitial() {
    ScreenKindSlot& slot = Slot(HudScreenKind::Interstitial);
    if (!slot.Presenter() || !slot.Presenter()->IsRunning())
        return;
    slot.CancelOnly();
    slot.Presenter()->Stop();
}

// Uses the same test as RunShopScreen: while this returns true, a request to open the shop is
// ignored.
bool GameplayScreenPresenter::ShopScreenActive() const {
    const auto& presenter = Slot(HudScreenKind::Shop).Presenter();
    return presenter && presenter->IsRunning();
}

} // namespace Tarnvale::Gameplay::Hud
