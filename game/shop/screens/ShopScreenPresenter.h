#pragma once

#include <functional>
#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/shop/screens/ShopHardCurrencyPanelView.h"
#include "game/shop/screens/ShopScreen.h"

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Pools {
class ISceneObjectPool;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
}

namespace Tarnvale::Shop::Liveops {
class ILiveopsService;
}

namespace Tarnvale::Shop::Screens {

/// What the shop screen runs on; the level owns all of them and they outlive the presenter.
struct ShopScreenServices {
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> PlayerInput;
    std::shared_ptr<ShopService> Shop;
    std::shared_ptr<Consumables::ConsumablesService> Consumables;
    std::shared_ptr<Consumables::ConsumablesData> ConsumablesData;
    /// The level's item flyers, looked up at each opening; null: nothing flies.
    std::function<Pools::ISceneObjectPool*()> ItemFlyersPool;
    std::function<void(bool)> SetIndicatorsVisible;
    /// Lists its packs under the screen's offer roots while the screen runs; null: the roots stay hidden.
    std::shared_ptr<Liveops::ILiveopsService> Liveops;
};

/// Runs the "shop" screen: blocks the player's input and hides the off-screen indicators while it
/// runs, sets up the currency counters, shows the premium packs once the shop has them and flies a
/// bought pack's icons to its counter. One per level, kept by the HUD; main thread.
class ShopScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<ShopScreen> {
public:
    ShopScreenPresenter(Gameplay::Ui::ScreenFactory& factory, ShopScreenServices services);
    ~ShopScreenPresenter() override;

    /// Scrolls the open screen to the section; ArgumentOutOfRangeException ("shopScreenParameters")
    /// for a value outside the enum.
    void MoveScrollToTarget(Gameplay::Hud::ShopScreenParameters shopScreenParameters);

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    void AddHardCounter();
    void AddSoftCounter();
    void RegisterInAppOfferRoots();
    void UnregisterInAppOfferRoots();
    Engine::Task<> RunHardCurrencyPanelAsync(Engine::CancellationToken ct);
    void RefreshHardCurrencyPanel();
    void OnClickHardCurrencyBuyAction(const HardCurrencyBuyInfo& itemInfo);
    Engine::Task<> RunPurchaseAsync(HardCurrencyBuyInfo itemInfo);
    Engine::Task<> RunItemFlyerAsync(Engine::CancellationToken ct, HardCurrencyBuyInfo itemInfo);

    ShopScreenServices _services;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Engine::IDisposable> _blockInput;
    std::unique_ptr<Engine::CancellationTokenSource> _itemsFlyerCts;
    Pools::ISceneObjectPool* _itemFlyersPool = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Shop::Screens
