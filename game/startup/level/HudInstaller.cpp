#include "game/startup/level/HudInstaller.h"

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/pools/level/ArrowsPool.h"
#include "game/core/pools/level/PointingArrowsPool.h"
#include "game/core/pools/level/UiArrowsPool.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/GameplayUiInstaller.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/indicators/ArrowsService.h"
#include "game/presentation/indicators/PointingArrow.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/ui/BillboardPresenter.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/startup/level/HudConsumables.h"
#include "game/startup/level/HudExpeditions.h"
#include "game/startup/level/HudInterstitials.h"
#include "game/startup/level/AttackTargetToasts.h"
#include "game/startup/level/InterstitialToasts.h"
#include "game/startup/level/HudLiveops.h"
#include "game/presentation/audio/SoundService.h"
#include "game/startup/level/HudSoundHooks.h"
#include "game/startup/level/HudMinimapIndicators.h"
#include "game/startup/level/EnemyIndicators.h"
#include "game/startup/level/ExpeditionScreensBinding.h"
#include "game/startup/level/HudResourcePopups.h"
#include "game/startup/level/HudSpeechBubbles.h"
#include "game/startup/level/PickupFeedback.h"
#include "game/startup/level/HudWorld.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Startup {

namespace {

using Gameplay::Hud::GameplayScreen;
using Gameplay::Hud::GameplayScreenPresenter;
using Gameplay::Hud::GameplayUiRoots;
using Gameplay::Hud::IHudConsumables;
using Gameplay::Hud::IHudExpeditions;
using Gameplay::Hud::IHudInterstitials;
using Gameplay::Hud::IHudMinimapIndicators;
using Gameplay::Hud::IHudWorld;
using Gameplay::Hud::IInterstitialScreenReference;
using Gameplay::Toasts::ToastsService;
using Gameplay::Indicators::ArrowsService;
using Gameplay::Indicators::PointingArrow;
using Gameplay::Indicators::UiArrowsPool;
using Gameplay::Ui::BillboardPresenterFactory;
using Gameplay::Ui::ScreenFactory;
using WorldArrowsPool = Gameplay::Indicators::ArrowsPool;

/// Keeps what a HUD object holds by reference alive until the object itself is gone.
template <typename T, typename... Deps>
std::shared_ptr<T> Owning(T* made, std::shared_ptr<Deps>... deps) {
    return std::shared_ptr<T>(made, [deps...](T* p) { delete p; });
}

} // namespace

const Engine::FieldList<HudInstaller>& HudInstaller::Fields() {
    using S = HudInstaller;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("HudInstaller")
                                                   .Field("_consumableCountersPool", &S::_consumableCountersPool)
                                                   .Field("_consumableCountersHardPool", &S::_consumableCountersHardPool);
    return fields;
}

void HudInstaller::InstallBindings(Engine::DiContainer& container) {
    const std::string where = "HudInstaller on '" + GetGameObject()->Path() + "'";
    if (!_consumableCountersPool)
        throw Engine::InvalidOperationException(where + " has no _consumableCountersPool (a pool under the level's Pools).");
    if (!_consumableCountersHardPool)
        throw Engine::InvalidOperationException(where + " has no _consumableCountersHardPool (a pool under the level's Pools).");
    container.Resolve<GameplayScreen>()->SetCounterPools(_consumableCountersPool, _consumableCountersHardPool);

    container.Bind<HudConsumables, IHudConsumables, Engine::IDisposable>().To<HudConsumables>();
    container.Bind<HudExpeditions, IHudExpeditions>().To<HudExpeditions>();
    container.Bind<HudWorld, IHudWorld>().To<HudWorld>();
    container.Bind<HudMinimapIndicators, IHudMinimapIndicators>().To<HudMinimapIndicators>();
    container.Bind<HudInterstitials, IHudInterstitials>().To<HudInterstitials>();
    container.Bind<InterstitialToasts, Services::Ads::IInterstitialToasts>().To<InterstitialToasts>();
    container.Bind<AttackTargetToasts, Gameplay::Combat::IAttackTargetToasts>().To<AttackTargetToasts>();
    container.Bind<HudResourcePopups, Gameplay::Interaction::IResourcePopups>().To<HudResourcePopups>();
    container.Bind<HudSpeechBubbles, Gameplay::Player::ISpeechBubbles>().To<HudSpeechBubbles>();
    container.Bind<Gameplay::Pickup::IPickupFeedback>().FromMethod([](Engine::DiContainer& c) {
        return std::static_pointer_cast<Gameplay::Pickup::IPickupFeedback>(std::make_shared<PickupFeedback>(c));
    });
    container.Bind<Gameplay::Pickup::IPickupItems>().FromMethod([](Engine::DiContainer& c) {
        return std::static_pointer_cast<Gameplay::Pickup::IPickupItems>(std::make_shared<PickupItems>(c));
    });
    container.BindInterfacesTo<HudSoundHooks>();
    container.Bind<ToastsService, Engine::IDisposable>().FromMethod([](Engine::DiContainer& c) {
        auto pools = c.Resolve<World::GameplayPoolsService>();
        auto roots = c.Resolve<GameplayUiRoots>();
        auto consumables = c.Resolve<IHudConsumables>();
        auto screen = c.Resolve<GameplayScreen>();
        auto expeditions = c.Resolve<IHudExpeditions>();
        Engine::Camera* camera = Engine::Camera::Main();
        return Owning(new ToastsService(*pools, roots->ToastsRoot, *consumables, camera ? camera->GetTransform() : nullptr,
                                        *screen, *expeditions),
                      consumables, expeditions);
    });
    container.Bind<EnemyIndicators, Gameplay::Combat::IEnemyIndicators>().To<EnemyIndicators>();
    container.Bind<ArrowsService>().To<ArrowsService>();
    container.Bind<WorldArrowsPool, Engine::IDisposable>().FromMethod([](Engine::DiContainer& c) {
        auto pools = c.Resolve<World::GameplayPoolsService>();
        auto roots = c.Resolve<GameplayUiRoots>();
        auto arrows = c.Resolve<ArrowsService>();
        auto billboards = c.Resolve<BillboardPresenterFactory>();
        return Owning(new WorldArrowsPool(pools->Get<Pools::ArrowsPool>(), roots->ArrowsRoot, *arrows, *billboards), arrows,
                      billboards);
    });
    container.Bind<UiArrowsPool, Engine::IDisposable>().FromMethod([](Engine::DiContainer& c) {
        auto pools = c.Resolve<World::GameplayPoolsService>();
        auto roots = c.Resolve<GameplayUiRoots>();
        auto arrows = c.Resolve<ArrowsService>();
        return Owning(new UiArrowsPool(pools->Get<Pools::UiArrowsPool>(), roots->UiArrowsRoot, *arrows), arrows);
    });
    container.Bind<PointingArrow, Engine::IDisposable>().FromMethod([](Engine::DiContainer& c) {
        return std::make_shared<PointingArrow>(*c.Resolve<World::GameplayPoolsService>());
    });
    container.Bind<ScreenFactory>().FromMethod([](Engine::DiContainer& c) {
        auto pools = c.Resolve<World::GameplayPoolsService>();
        return std::make_shared<ScreenFactory>(*pools, c.Resolve<GameplayUiRoots>()->UiScreenParent);
    });
    container.Bind<GameplayScreenPresenter, IInterstitialScreenReference, Engine::IDisposable>().FromMethod(
        [](Engine::DiContainer& c) {
            auto screen = c.Resolve<GameplayScreen>();
            auto consumables = c.Resolve<IHudConsumables>();
            auto expeditions = c.Resolve<IHudExpeditions>();
            auto toasts = c.Resolve<ToastsService>();
            auto factory = c.Resolve<ScreenFactory>();
            auto world = c.Resolve<IHudWorld>();
            auto minimap = c.Resolve<IHudMinimapIndicators>();
            auto interstitials = c.Resolve<IHudInterstitials>();
            // Live-ops may be absent from a level: the in-app button is then left alone.
            std::shared_ptr<HudLiveops> liveops;
            if (auto service = c.TryResolve<Standins::ILiveopsService>())
                liveops = std::make_shared<HudLiveops>(std::move(service));
            Gameplay::Hud::HudServices services{world.get(), minimap.get(), interstitials.get(), liveops.get()};
            auto mainCamera = [] { return static_cast<const Engine::ICanvasCamera*>(Engine::Camera::Main()); };
            return Owning(new GameplayScreenPresenter(*screen, *consumables, *expeditions, toasts.get(), *factory, services,
                                                      mainCamera),
                          consumables, expeditions, toasts, factory, world, minimap, interstitials, liveops);
        });
    BindExpeditionScreens(container);
}

} // namespace Tarnvale::Startup
