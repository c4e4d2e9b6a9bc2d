/*
 * Opens and closes the shop screen around one set of per-run objects: the subscription bag, the
 * flights' token source and the input block. OnRun creates them before the counters and the pack
 * panel, which add to the bag, and OnStop takes them down. Packs may arrive later, so a background
 * task waits for them and then rebinds the panel at each list update. A press runs the purchase
 * and, on success, flies icons from the pack to its counter. The panel and purchase tasks check
 * `_alive` after waiting, before they touch the presenter again.
 */
#include "game/shop/liveops/ILiveopsService.h"
#include "game/shop/liveops/InAppOfferRootView.h"
#include "game/shop/screens/ShopScreenPresenter.h"

#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/persistence/ObservableValuePersistentComponent.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/shop/ShopData.h"
#include "game/shop/ShopItems.h"
#include "game/shop/screens/ShopItemFlight.h"
#include "game/shop/service/ShopService.h"

namespace Tarnvale::Shop::Screens {

using Gameplay::Hud::ShopScreenParameters;

ShopScreenPresenter::ShopScreenPresenter(Gameplay::Ui::ScreenFactory& factory, ShopScreenServices services)
    : ScreenPresenterBase(factory), _services(std::move(services)) {}

// The waiting tasks hold their own share of the flag, so they can still read false from it after
// the presenter is gone.
ShopScreenPresenter::~ShopScreenPresenter() {
    *_alive = false;
    if (_itemsFlyerCts)
        _itemsFlyerCts->Cancel();
}

void ShopScreenPresenter::OnRun(Engine::CancellationToken ct) {
    ShopScreen* screen = Screen();
    if (_services.PlayerInput)
        _blockInput = _services.PlayerInput->BlockInput();
    screen->Init();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    _itemsFlyerCts = std::make_unique<Engine::CancellationTokenSource>();
    if (_services.SetIndicatorsVisible)
        _services.SetIndicatorsVisible(false);
    // Counters are handed out from the last child backwards, so the hard one gets the last place
    // and the soft one the place before it; without a hard counter the soft one takes the last.
    AddHardCounter();
    AddSoftCounter();
    RegisterInAppOfferRoots();
    _itemFlyersPool = _services.ItemFlyersPool ? _services.ItemFlyersPool() : nullptr;
    RunHardCurrencyPanelAsync(ct).Forget();
}

void ShopScreenPresenter::AddHardCounter() {
    const auto* packs = _services.Shop->GetHardCurrencyItems();
    if (!packs || packs->empty() || !packs->front().Data || !packs->front().Data->Id)
        return;
    const Consumables::ConsumableData* data = _services.ConsumablesData->GetData(*packs->front().Data->Id);
    auto amount = data ? _services.Consumables->GetObservableAmount(*data->Id()) : nullptr;
    // A counter is taken only once there is an amount for it, so none is shown without a value.
    Gameplay::Ui::ConsumablesAmountPanel* panel = amount ? Screen()->AddConsumablePanel() : nullptr;
    if (!panel)
        return;
    panel->SetId(*data->Id());
    panel->SetIcon(data->Sprite());
    // The present value goes in without animation; changes after it animate.
    panel->SetAmountAnimated(amount->Value(), false);
    _disposable->Add(amount->OnValueChangeAsObservable().Subscribe(
        [panel](const int& value) { panel->SetAmountAnimated(value, true); }));
}

void ShopScreenPresenter::AddSoftCounter() {
    const auto* items = _services.Shop->GetSoftCurrencyItems();
    if (!items || items->empty())
        return;
    const Consumables::ConsumableData* data = items->front().ConsumableData;
    Gameplay::Ui::ConsumablesAmountPanel* panel = data ? Screen()->AddConsumablePanel() : nullptr;
    if (!panel)
        return;
    const auto& amount = _services.Consumables->GetAmountProp(*data->Id());
    panel->SetId(*data->Id());
    panel->SetIcon(data->Sprite());
    panel->SetAmountAnimated(amount.Value(), false);
    // The property replays its value on subscription; Skip(1) drops that one, since it is already
    // shown.
    _disposable->Add(amount.AsObservable().Skip(1).Subscribe([panel](const int& value) { panel->SetAmountAnimated(value, true); }));
}

Engine::Task<> ShopScreenPresenter::RunHardCurrencyPanelAsync(Engine::CancellationToken ct) {
    ShopScreen* screen = Screen();
    ShopHardCurrencyPanelView* panel = screen ? screen->HardCurrencyPanel() : nullptr;
    if (!panel)
        co_return;
    // Hidden is also the sign RefreshHardCurrencyPanel goes by to call Init on the panel.
    panel->GetGameObject()->SetActive(false);
    const std::shared_ptr<bool> alive = _alive;
    // The service may go with the level while this waits (a level torn down with the shop open).
    const std::weak_ptr<ShopService> weakShop = _services.Shop;
    // The wait holds only a weak reference and reads no member, so it neither keeps the service
    // alive nor needs the presenter; a service that is gone ends the wait too.
    auto loadedOrGone = [weakShop] {
        const auto service = weakShop.lock();
        return !service || service->GetHardCurrencyItems() != nullptr;
    };
    try {
        co_await Engine::WaitUntil(loadedOrGone, ct);
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    const std::shared_ptr<ShopService> shop = weakShop.lock();
    // `*alive` comes before the calls that read this object, which may be gone by now. The rest
    // catch a screen that was stopped, or stopped and opened anew, during the wait.
    if (!shop || !*alive || !IsRunning() || Screen() != screen || !_disposable)
        co_return;
    RefreshHardCurrencyPanel();
    _disposable->Add(shop->OnHardCurrencyItemsUpdateAsObservable().Subscribe([this](const Engine::Unit&) { RefreshHardCurrencyPanel(); }));
}

void ShopScreenPresenter::RefreshHardCurrencyPanel() {
    ShopScreen* screen = Screen();
    ShopHardCurrencyPanelView* panel = screen ? screen->HardCurrencyPanel() : nullptr;
    if (!panel)
        return;
    const auto* packs = _services.Shop->GetHardCurrencyItems();
    if (!packs || packs->empty()) {
        // Clear lets go of the button subscriptions, and hiding makes the next non-empty list go
        // through Init again.
        panel->Clear();
        panel->GetGameObject()->SetActive(false);
        return;
    }
    if (!panel->GetGameObject()->ActiveSelf()) {
        panel->GetGameObject()->SetActive(true);
        panel->Init(*_services.Shop);
    }
    panel->Run([this](const HardCurrencyBuyInfo& info) { OnClickHardCurrencyBuyAction(info); });
    // The set of visible packs may have changed, and MoveScrollToTarget reads positions and
    // heights, so the layout is rebuilt now.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(dynamic_cast<Engine::RectTransform*>(panel->GetGameObject()->GetTransform()));
}

void ShopScreenPresenter::OnClickHardCurrencyBuyAction(const HardCurrencyBuyInfo& itemInfo) {
    if (ShopScreen* screen = Screen())
        screen->ScreenAction(itemInfo.Type);
    RunPurchaseAsync(itemInfo).Forget();
}

// Takes the press by value, as the caller's record may end before the store answers.
Engine::Task<> ShopScreenPresenter::RunPurchaseAsync(HardCurrencyBuyInfo itemInfo) {
    const std::shared_ptr<bool> alive = _alive;
    const ShopHardCurrencyItemData* data = itemInfo.Info ? itemInfo.Info->Data : nullptr;
    if (!data)
        co_return;
    // The record may be replaced while the store answers: the flight keeps its own copy.
    const ShopHardCurrencyItemInfo info = *itemInfo.Info;
    bool success = false;
    // A purchase already under way throws; it is logged and leaves `success` false, so nothing
    // flies.
    try {
        success = co_await _services.Shop->PurchaseHardCurrencyItemAsync(data->Name, data->Amount, itemInfo.ButtonName);
    } catch (const Engine::InvalidOperationException& e) {
        Engine::Log::Warning("[ShopScreen] {}", e.what());
    }
    if (!success || !*alive || !_itemsFlyerCts || !IsRunning())
        co_return;
    // Points at the copy in this coroutine's frame. The flight is awaited rather than forgotten,
    // which keeps that frame, and so the copy, alive until it ends.
    itemInfo.Info = &info;
    co_await RunItemFlyerAsync(_itemsFlyerCts->Token(), itemInfo);
}

Engine::Task<> ShopScreenPresenter::RunItemFlyerAsync(Engine::CancellationToken ct, HardCurrencyBuyInfo itemInfo) {
    ShopScreen* screen = Screen();
    if (!screen || !itemInfo.View || !itemInfo.Info->Data->Id)
        co_return;
    // The icons fly to the counter that shows the pack's own consumable; with no such counter the
    // purchase stands and nothing flies.
    Gameplay::Ui::ConsumablesAmountPanel* counter = screen->GetConsumablePanel(*itemInfo.Info->Data->Id);
    if (!counter)
        co_return;
    try {
        co_await FlyShopItemsAsync(_itemFlyersPool, screen->GetGameObject()->GetTransform(), itemInfo.View->Position(),
                                   itemInfo.Info->ConsumableIcon, itemInfo.Info->Data->Amount,
                                   counter->GetGameObject()->GetTransform()->Position(), ct);
    } catch (const Engine::OperationCanceledException&) {
    }
}

void ShopScreenPresenter::MoveScrollToTarget(ShopScreenParameters shopScreenParameters) {
    ShopScreen* screen = Screen();
    auto rectOf = [](ShopPanelView* panel) {
        return panel ? dynamic_cast<Engine::RectTransform*>(panel->GetGameObject()->GetTransform()) : nullptr;
    };
    switch (shopScreenParameters) {
    case ShopScreenParameters::None:
        if (screen)
            screen->MoveScrollToTarget(nullptr);
        return;
    case ShopScreenParameters::Hard:
    case ShopScreenParameters::Soft:
        // The soft panel is not built yet: both targets scroll to the packs.
        if (screen)
            if (Engine::RectTransform* target = rectOf(screen->HardCurrencyPanel()))
                screen->MoveScrollToTarget(target);
        return;
    }
    throw Engine::ArgumentOutOfRangeException("shopScreenParameters " + std::to_string(static_cast<int>(shopScreenParameters)));
}

void ShopScreenPresenter::RegisterInAppOfferRoots() {
    if (!_services.Liveops)
        return;
    for (Liveops::InAppOfferRootView& root : Screen()->InAppOfferRoots()) {
        if (!root.IsValid())
            continue;
        root.ResetScrollPosition();
        // Passes the address of the vector's own element, and UnregisterInAppOfferRoots passes the
        // same one, so the vector must not grow or shrink while the screen runs.
        _services.Liveops->RegisterInAppOfferRoot(&root);
    }
}

void ShopScreenPresenter::UnregisterInAppOfferRoots() {
    ShopScreen* screen = Screen();
    if (!_services.Liveops || !screen)
        return;
    for (Liveops::InAppOfferRootView& root : screen->InAppOfferRoots())
        if (root.IsValid())
            _services.Liveops->UnregisterInAppOfferRoot(&root);
}

void ShopScreenPresenter::OnStop() {
    if (_services.SetIndicatorsVisible)
        _services.SetIndicatorsVisible(true);
    UnregisterInAppOfferRoots();
    if (ShopScreen* screen = Screen()) {
        screen->ClearConsumablePanels();
        if (ShopHardCurrencyPanelView* panel = screen->HardCurrencyPanel())
            panel->Clear();
    }
    // Moved into a local first, so the member is already null while Cancel runs, and a purchase
    // that ends later finds null and starts no flight. The bag and the input block go the same
    // way.
    if (auto cts = std::move(_itemsFlyerCts))
        cts->Cancel();
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (auto block = std::move(_blockInput))
        block->Dispose();
}

} // namespace Tarnvale::Shop::Screens
