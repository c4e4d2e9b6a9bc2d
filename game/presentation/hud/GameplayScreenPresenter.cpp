#include "game/presentation/hud/GameplayScreenPresenter.h"

#include "engine/scene/GameObject.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/presentation/hud/ConsumableCounterHardView.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/widgets/BaseButton.h"

namespace Tarnvale::Gameplay::Hud {

using Ui::ScreenOpenType;

GameplayScreenPresenter::GameplayScreenPresenter(GameplayScreen& screen, IHudConsumables& consumables,
                                                 IHudExpeditions& expeditions, Toasts::ToastsService* toasts,
                                                 Ui::ScreenFactory& factory,
                                                 Ui::GameplayScreenPopups::MainCameraSource mainCamera)
    : _screen(screen),
      _consumables(consumables),
      _expeditions(expeditions),
      _toasts(toasts),
      _factory(factory),
      _screenPopups(std::make_unique<Ui::GameplayScreenPopups>(
          factory, mainCamera ? std::move(mainCamera) : [] { return static_cast<const Engine::ICanvasCamera*>(nullptr); })) {}

GameplayScreenPresenter::~GameplayScreenPresenter() {
    // The screen may already be gone with its scene: only what the presenter owns is ended here.
    if (_disposed)
        return;
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cancellationTokenSource);
    for (ScreenKindSlot& slot : _slots)
        slot.End();
    _disposable->Dispose();
}

void GameplayScreenPresenter::Run() {
    _screen.Run(_consumables, _toasts, _expeditions);
    RunConsumableCounter();
    RunButtons();
}

void GameplayScreenPresenter::RunConsumableCounter() {
    if (_expeditions.IsExpedition())
        return;
    for (HudConsumableType type : {HudConsumableType::Hard, HudConsumableType::Soft})
        for (const HudConsumableInfo& info : _consumables.Consumables()) {
            if (info.Type != type)
                continue;
            const ShopScreenParameters section = type == HudConsumableType::Hard ? ShopScreenParameters::Hard : ShopScreenParameters::Soft;
            ConsumableCounterHardView* counter = _screen.GetConsumableHardCounter(info.Id);
            _disposable->Add(counter->OnButtonClickAsObservable().Subscribe(
                [this, section](const Engine::Unit&) { RunShopScreen(ScreenOpenType::RequiredClick, section); }));
        }
}

void GameplayScreenPresenter::BindButton(Ui::BaseButton* button, HudScreenKind kind) {
    if (!button)
        return;
    _disposable->Add(button->OnButtonClickAsObservable().Subscribe(
        [this, kind](const Engine::Unit&) { OpenKind(kind, ScreenOpenType::RequiredClick); }));
}

void GameplayScreenPresenter::RunButtons() {
    const bool expedition = _expeditions.IsExpedition();
    if (expedition) {
        // The base's own screens have no place in an expedition.
        for (Ui::BaseButton* button : {static_cast<Ui::BaseButton*>(_screen.GetCraftStatusButton()),
                                       static_cast<Ui::BaseButton*>(_screen.GetMinimapButton()), _screen.AdOfferButton()})
            if (button)
                button->SetActive(false);
    } else {
        BindButton(_screen.GetCraftStatusButton(), HudScreenKind::CraftStatus);
        BindButton(_screen.GetMinimapButton(), HudScreenKind::Minimap);
        BindButton(_screen.AdOfferButton(), HudScreenKind::AdOffer);
    }
    BindButton(_screen.GetPauseButton(), HudScreenKind::Pause);
    BindButton(_screen.QuestsButton(), HudScreenKind::Quests);
    BindButton(_screen.InventoryButton(), HudScreenKind::Inventory);
    if (Ui::BaseButton* shop = _screen.ShopButton())
        _disposable->Add(shop->OnButtonClickAsObservable().Subscribe(
            [this](const Engine::Unit&) { RunShopScreen(ScreenOpenType::RequiredClick, ShopScreenParameters::None); }));
    if (Ui::BaseButton* noAds = _screen.NoAdsButton())
        _disposable->Add(noAds->OnButtonClickAsObservable().Subscribe([this](const Engine::Unit&) { ShowInterstitialPromo(); }));
}

void GameplayScreenPresenter::Dispose() {
    if (_disposed)
        return;
    _disposed = true;
    _screen.Clear();
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cancellationTokenSource);
    _cancellationTokenSource.reset();
    // Every kind's run ends with the HUD, the trade, dialog, interstitial and offer screens too:
    // a screen left running would outlive the presenter that owns its source.
    for (ScreenKindSlot& slot : _slots)
        slot.End();
    _disposable->Dispose();
    _screenPopups->Clear();
}

void GameplayScreenPresenter::SetPresenter(HudScreenKind kind, std::shared_ptr<AnyScreenPresenter> presenter) {
    Slot(kind).SetPresenter(std::move(presenter));
}

const std::shared_ptr<AnyScreenPresenter>& GameplayScreenPresenter::Presenter(HudScreenKind kind) const {
    return Slot(kind).Presenter();
}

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
    if (_disposed)
        return;
    Slot(kind).SetPresenter(std::move(presenter));
    Slot(kind).Open(openType);
}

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

void GameplayScreenPresenter::RunShopScreen(ScreenOpenType openType, ShopScreenParameters param) {
    const std::shared_ptr<AnyScreenPresenter>& presenter = Slot(HudScreenKind::Shop).Presenter();
    if (!presenter || presenter->IsRunning())
        return;
    OpenKind(HudScreenKind::Shop, openType);
    if (_shopScroll)
        _shopScroll(param);
}

void GameplayScreenPresenter::RunInventoryScreen(ScreenOpenType openType) { OpenKind(HudScreenKind::Inventory, openType); }

void GameplayScreenPresenter::RunExpeditionsSelectionScreen(ScreenOpenType openType) {
    OpenKind(HudScreenKind::ExpeditionsSelection, openType);
}

void GameplayScreenPresenter::ForceStopExpeditionSelectionScreen() { EndKind(HudScreenKind::ExpeditionsSelection); }

void GameplayScreenPresenter::RunExpeditionsRequirementScreen(ScreenOpenType openType) {
    OpenKind(HudScreenKind::ExpeditionRequirement, openType);
}

void GameplayScreenPresenter::ShowCombatPowerRequirementScreen(ScreenOpenType openType) {
    OpenKind(HudScreenKind::CombatPowerRequirement, openType);
}

void GameplayScreenPresenter::ForceHideExpeditionGetConsumablesScreen() { EndKind(HudScreenKind::GetConsumables); }

void GameplayScreenPresenter::RunRewardCodeScreen(ScreenOpenType openType) { OpenPerCall(HudScreenKind::RewardCode, openType); }

void GameplayScreenPresenter::ShowInterstitialPromo() { OpenPerCall(HudScreenKind::InterstitialPromo, ScreenOpenType::Auto); }

void GameplayScreenPresenter::ShowCrystalSpecial() { OpenPerCall(HudScreenKind::CrystalSpecial, ScreenOpenType::Auto); }

void GameplayScreenPresenter::ShowRateUs() { OpenPerCall(HudScreenKind::RateUs, ScreenOpenType::Auto); }

void GameplayScreenPresenter::RunFinds(ScreenOpenType openType) { OpenPerCall(HudScreenKind::Finds, openType); }

void GameplayScreenPresenter::RunFindsVideo(ScreenOpenType openType) { OpenPerCall(HudScreenKind::FindsVideo, openType); }

void GameplayScreenPresenter::ForceHideInterstitial() {
    ScreenKindSlot& slot = Slot(HudScreenKind::Interstitial);
    if (!slot.Presenter() || !slot.Presenter()->IsRunning())
        return;
    slot.CancelOnly();
    slot.Presenter()->Stop();
}

bool GameplayScreenPresenter::ShopScreenActive() const {
    const auto& presenter = Slot(HudScreenKind::Shop).Presenter();
    return presenter && presenter->IsRunning();
}

} // namespace Tarnvale::Gameplay::Hud
