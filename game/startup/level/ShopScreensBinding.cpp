/*
 * Gives the HUD the means to open the shop and crystal special screens. When the container is
 * built, MakeShopHudScreens collects the shop's services and registers two presenter factories and
 * a scroll action. The shop factory and the scroll action meet in ShopHudScreens, where the
 * factory records the presenter it made last and the action looks it up. Without a shop service
 * nothing is registered.
 */
#include "game/startup/level/ShopScreensBinding.h"

#include <memory>
#include <utility>

#include "engine/di/DiContainer.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/pools/level/ItemFlyersPool.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/shop/liveops/ILiveopsService.h"
#include "game/shop/screens/CrystalSpecialScreen.h"
#include "game/shop/screens/ShopScreenPresenter.h"
#include "game/shop/service/ShopService.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Startup {

namespace {
using Gameplay::Hud::AnyScreenPresenter;
using Gameplay::Hud::GameplayScreenPresenter;
using Gameplay::Hud::HudScreenKind;

/// What the HUD holds of the shop screens; the screens' services live as long as it does.
struct ShopHudScreens {
    // Null in a level without a shop.
    std::shared_ptr<Gameplay::Ui::ScreenFactory> Factory;
    // Weak, so remembering the presenter does not keep a closed shop screen alive.
    std::weak_ptr<Shop::Screens::ShopScreenPresenter> Shop;
};

std::shared_ptr<ShopHudScreens> MakeShopHudScreens(Engine::DiContainer& c) {
    auto screens = std::make_shared<ShopHudScreens>();
    auto shop = c.TryResolve<Shop::ShopService>();
    // Returns the empty state rather than null, so the binding still has an instance. It comes
    // before the required Resolve calls, which a level without a shop need not satisfy.
    if (!shop)
        return screens;
    auto hud = c.Resolve<GameplayScreenPresenter>();
    auto factory = c.Resolve<Gameplay::Ui::ScreenFactory>();
    screens->Factory = factory;
    auto indicators = c.TryResolve<Gameplay::Indicators::OffscreenIndicatorsService>();
    auto pools = c.TryResolve<World::GameplayPoolsService>();

    Shop::Screens::ShopScreenServices services;
    services.PlayerInput = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    services.Shop = shop;
    services.Consumables = c.Resolve<Consumables::ConsumablesService>();
    services.ConsumablesData = c.Resolve<Consumables::ConsumablesData>();
    services.Liveops = c.TryResolve<Shop::Liveops::ILiveopsService>();
    // Looks the pool up when it is needed. The raw pointer is valid only while the pools service
    // lives, and null means there is no pool to use.
    services.ItemFlyersPool = [pools = std::weak_ptr(pools)]() -> Pools::ISceneObjectPool* {
        auto alive = pools.lock();
        return alive ? &alive->Get<Pools::ItemFlyersPool>() : nullptr;
    };
    services.SetIndicatorsVisible = [indicators = std::weak_ptr(indicators)](bool visible) {
        if (auto service = indicators.lock())
            service->SetIndicatorsVisible(visible);
    };
    std::weak_ptr<ShopHudScreens> weak = screens;
    // The factory and services are captured by value, so they outlast this method and each new
    // presenter starts from the same set.
    hud->SetPresenterFactory(HudScreenKind::Shop, [factory, services, weak]() -> std::shared_ptr<AnyScreenPresenter> {
        auto presenter = std::make_shared<Shop::Screens::ShopScreenPresenter>(*factory, services);
        // Replaces the previous presenter, so scrolling goes to the newest shop screen. If the
        // state is gone, the screen still opens but is not recorded.
        if (auto held = weak.lock())
            held->Shop = presenter;
        return presenter;
    });
    hud->SetShopScrollAction([weak](Gameplay::Hud::ShopScreenParameters target) {
        auto held = weak.lock();
        // Does nothing when no shop presenter is alive: before the first opening, after the last
        // one was released or once the state has gone.
        if (auto presenter = held ? held->Shop.lock() : nullptr)
            presenter->MoveScrollToTarget(target);
    });
    hud->SetPresenterFactory(HudScreenKind::CrystalSpecial, [factory, shop]() -> std::shared_ptr<AnyScreenPresenter> {
        return std::make_shared<Shop::Screens::CrystalSpecialPresenter>(*factory, shop);
    });
    return screens;
}
} // namespace

void BindShopScreens(Engine::DiContainer& container) {
    // Built without being asked for, since the useful result is what it registers on the HUD; the
    // weak captures above work as long as this instance is held.
    container.Bind<ShopHudScreens>().FromMethod(MakeShopHudScreens).NonLazy();
}

} // namespace Tarnvale::Startup
