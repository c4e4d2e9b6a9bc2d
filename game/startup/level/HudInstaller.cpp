/*
 * Binds the level's HUD objects into a container and assembles the gameplay screen's presenter
 * from them. The factories take required parts with Resolve and optional ones with TryResolve, so
 * a level without a feature gets a null pointer or an unset screen instead of a failed HUD. Many
 * of the objects keep raw pointers or references to their parts, so the shared pointers behind
 * these are stored in the deleter of the object that uses them. The presenter's binding is the
 * hub: it collects services, makes the presenter, then attaches the makers and presenters of the
 * other screens.
 */
#include "game/startup/level/HudInstaller.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/buildings/ui/trade/TradeScreen.h"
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
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/presentation/menus/PauseScreenPresenter.h"
#include "game/presentation/ads/RewardCodeScreenPresenter.h"
#include "engine/platform/IClipboard.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/services/rewardcodes/IRewardCodeService.h"
#include "game/presentation/minimap/MinimapIndicatorsService.h"
#include "game/presentation/minimap/MinimapScreenPresenter.h"
#include "game/presentation/status/CraftStatusScreen.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/startup/level/MinimapCameraSource.h"
#include "game/world/WorldObjectsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/localization/ILocalizationService.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/services/consent/IOskeleService.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/ui/BillboardPresenter.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/startup/level/HudConsumables.h"
#include "game/startup/level/HudExpeditions.h"
#include "game/startup/level/HudInterstitials.h"
#include "game/startup/level/HudInventoryBinding.h"
#include "game/startup/level/AttackTargetToasts.h"
#include "game/startup/level/InterstitialToasts.h"
#include "game/startup/level/InventoryWeapons.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/startup/level/HudLiveops.h"
#include "game/presentation/audio/SoundService.h"
#include "game/startup/level/HudSoundHooks.h"
#include "game/startup/level/HudMinimapIndicators.h"
#include "game/startup/level/EnemyIndicators.h"
#include "game/startup/level/ExpeditionScreensBinding.h"
#include "game/startup/level/ShopScreensBinding.h"
#include "game/startup/level/OfferScreensBinding.h"
#include "game/startup/level/HudResourcePopups.h"
#include "game/startup/level/HudSpeechBubbles.h"
#include "game/startup/level/PickupFeedback.h"
#include "game/startup/level/HudWorld.h"
#include "game/startup/level/HudProgress.h"
#include "game/startup/level/HudRateUs.h"
#include "game/localization/RewardOptionPopupData.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/quests/ui/QuestsScreenPresenter.h"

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
/// The pause presenter's maker, over the level's services; none when a service is missing from
/// the level (its button then opens nothing).
std::function<std::shared_ptr<Gameplay::Hud::AnyScreenPresenter>(std::function<void()>)> PauseFactory(
    Engine::DiContainer& c, const std::shared_ptr<ScreenFactory>& factory,
    const std::shared_ptr<IHudExpeditions>& expeditions) {
    // These lookups run when the HUD presenter is made, not at each opening. `indicators` and
    // `application` may be missing: the check below leaves them out, and they give a null pointer
    // and an empty version text.
    auto sound = c.TryResolve<Gameplay::Audio::SoundServiceBase>();
    auto input = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    auto vibration = c.TryResolve<Core::VibrationService>();
    auto time = c.TryResolve<Core::TimeService>();
    auto indicators = c.TryResolve<Gameplay::Indicators::OffscreenIndicatorsService>();
    auto consent = c.TryResolve<Services::Consent::IOskeleService>();
    auto localization = c.TryResolve<Localization::ILocalizationService>();
    auto application = c.TryResolve<Engine::Application>();
    if (!sound || !input || !vibration || !time || !consent || !localization) {
        Engine::Log::Warning("HudInstaller: the level lacks a service of the pause screen; its button opens nothing.");
        return {};
    }
    const std::string version = application ? application->Version() : std::string();
    // Each call makes a new presenter. The copied shared pointers keep the services alive between
    // openings, for as long as the maker itself exists.
    return [=](std::function<void()> onPromoCode) -> std::shared_ptr<Gameplay::Hud::AnyScreenPresenter> {
        Gameplay::Menus::PauseScreenServices services{sound.get(), input.get(), vibration.get(),
                                                      time.get(), indicators.get(), consent.get()};
        // The presenter receives raw pointers and references, so the deleter below carries the
        // matching shared pointers. Its captures are still alive while `delete p` runs, so the
        // presenter's destructor can use the services too. A service added to the constructor by
        // reference also belongs in that capture list.
        auto* made = new Gameplay::Menus::PauseScreenPresenter(*factory, services, *expeditions, *localization,
                                                               std::move(onPromoCode), version);
        return std::shared_ptr<Gameplay::Menus::PauseScreenPresenter>(
            made, [factory, expeditions, sound, input, vibration, time, indicators, consent, localization](auto* p) {
                delete p;
            });
    };
}

/// The reward-code screen's maker: a new presenter at each opening; none when the level lacks
/// its ledger (the pause screen's button then opens nothing). Without a client the screen opens
/// and reports the service unavailable.
std::function<std::shared_ptr<Gameplay::Hud::AnyScreenPresenter>()> RewardCodeFactory(
    Engine::DiContainer& c, const std::shared_ptr<ScreenFactory>& factory) {
    auto input = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    auto consumables = c.TryResolve<Consumables::ConsumablesService>();
    auto data = c.TryResolve<Consumables::ConsumablesData>();
    // An empty function tells the installer to set no maker for this screen. The missing client is
    // deliberately not part of this check, since the screen can open without it; the clipboard and
    // the input block may be null as well.
    if (!consumables || !data) {
        Engine::Log::Warning("HudInstaller: the level has no ledger; the reward-code button opens nothing.");
        return {};
    }
    Gameplay::Ui::Ads::RewardCodeScreenServices services{input.get(), consumables, data,
                                                         c.TryResolve<Services::RewardCodes::IRewardCodeService>(),
                                                         c.TryResolve<Engine::IClipboard>()};
    // `input` enters `services` as a raw pointer, so its shared pointer is captured beside the
    // struct, and again in the deleter. The ledger, catalogue, client and clipboard are handed
    // over as shared pointers and need no such extra.
    return [factory, input, services]() -> std::shared_ptr<Gameplay::Hud::AnyScreenPresenter> {
        auto* made = new Gameplay::Ui::Ads::RewardCodeScreenPresenter(*factory, services);
        return std::shared_ptr<Gameplay::Ui::Ads::RewardCodeScreenPresenter>(made, [factory, input](auto* p) { delete p; });
    };
}

/// Makes the quests screen's presenter, which the HUD builds once the level's quests run; none
/// without the quests or the ledger.
std::function<std::shared_ptr<Gameplay::Hud::AnyScreenPresenter>()> QuestsFactory(Engine::DiContainer& c,
                                                                                 const std::shared_ptr<ScreenFactory>& factory) {
    auto quests = c.TryResolve<Gameplay::Quests::QuestsService>();
    auto consumables = c.TryResolve<Consumables::ConsumablesService>();
    auto data = c.TryResolve<Consumables::ConsumablesData>();
    auto pools = c.TryResolve<World::GameplayPoolsService>();
    // All four are required, because the presenter takes them by reference or reads the catalogue
    // through them; a gap gives an empty function and, unlike the two makers above, no log line.
    // The input block is looked up afterwards because it may be null.
    if (!quests || !consumables || !data || !pools)
        return {};
    auto input = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    return [factory, input, quests, consumables, data, pools]() -> std::shared_ptr<Gameplay::Hud::AnyScreenPresenter> {
        auto* made = new Gameplay::Ui::QuestsScreenPresenter(input.get(), *factory, data, *consumables, *quests, *pools);
        return std::shared_ptr<Gameplay::Ui::QuestsScreenPresenter>(
            made, [factory, input, quests, consumables, data, pools](auto* p) { delete p; });
    };
}

/// The minimap presenter of a base level with markers and a map camera; none elsewhere (a base
/// level without its camera or bounds says so once).
std::shared_ptr<Gameplay::Hud::AnyScreenPresenter> MinimapPresenter(Engine::DiContainer& c,
                                                                    const std::shared_ptr<ScreenFactory>& factory,
                                                                    const IHudExpeditions& expeditions,
                                                                    const std::string& where) {
    // Expeditions and levels without the markers service leave here, before the camera checks, so
    // they log no error for a map they are not meant to have.
    auto indicators = c.TryResolve<Gameplay::Minimap::MinimapIndicatorsService>();
    if (expeditions.IsExpedition() || !indicators)
        return nullptr;
    auto cameras = c.TryResolve<Gameplay::Interaction::CameraProvider>();
    auto source = c.TryResolve<Gameplay::Minimap::IMinimapCameraSource>();
    auto input = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    auto world = c.TryResolve<World::WorldObjectsService>();
    // The presenter takes `source`, `input` and `world` by reference, so a null one must stop here
    // too. `cameras` serves just this check and is therefore not held by the deleter, while
    // `offscreen` below may be null and is passed on as a pointer.
    if (!cameras || !cameras->MinimapCamera() || !cameras->MinimapCameraBounds() || !source || !input || !world) {
        Engine::Log::Error("{}: the level has no minimap camera or bounds; its map button opens nothing.", where);
        return nullptr;
    }
    auto offscreen = c.TryResolve<Gameplay::Indicators::OffscreenIndicatorsService>();
    auto* made = new Gameplay::Minimap::MinimapScreenPresenter(*factory, *input, *source, *world, offscreen.get(),
                                                               *indicators);
    return std::shared_ptr<Gameplay::Minimap::MinimapScreenPresenter>(
        made, [factory, indicators, source, input, world, offscreen](auto* p) { delete p; });
}

// Takes ownership of `made` and stores copies of `deps` in the deleter. They are released after
// the deleter has run, so the destructor of `T` can still reach them. In `Owning(new
// UiArrowsPool(..., *arrows), arrows)` the service stays alive at least until the pool is deleted,
// even if the other owners let go earlier. Null entries are harmless. A dependency left out of the
// list, such as `pools` there, must outlive the object by other means.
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
    // Both pools are checked before the first Bind, so a level that fails here has had no HUD
    // binding added to its container.
    if (!_consumableCountersPool)
        throw Engine::InvalidOperationException(where + " has no _consumableCountersPool (a pool under the level's Pools).");
    if (!_consumableCountersHardPool)
        throw Engine::InvalidOperationException(where + " has no _consumableCountersHardPool (a pool under the level's Pools).");
    // Resolved during the install itself, so GameplayScreen must already be bound when this
    // installer runs. The factories below resolve from the container they are handed instead.
    container.Resolve<GameplayScreen>()->SetCounterPools(_consumableCountersPool, _consumableCountersHardPool);

    // Binding it as IDisposable too lets the container end the subscriptions behind the hard
    // currency amounts.
    container.Bind<HudConsumables, IHudConsumables, Engine::IDisposable>().To<HudConsumables>();
    container.Bind<HudExpeditions, IHudExpeditions>().To<HudExpeditions>();
    container.Bind<HudWorld, IHudWorld>().To<HudWorld>();
    // TryResolve lets the source be made in a level without a camera provider; MinimapPresenter
    // tests the provider, its camera and its bounds before it uses the source.
    container.Bind<Gameplay::Minimap::IMinimapCameraSource>().FromMethod([](Engine::DiContainer& c) {
        return std::static_pointer_cast<Gameplay::Minimap::IMinimapCameraSource>(
            std::make_shared<MinimapCameraSource>(c.TryResolve<Gameplay::Interaction::CameraProvider>()));
    });
    container.Bind<HudMinimapIndicators, IHudMinimapIndicators>().FromMethod([](Engine::DiContainer& c) {
        return std::make_shared<HudMinimapIndicators>(c.TryResolve<Gameplay::Minimap::MinimapIndicatorsService>());
    });
    container.Bind<HudInterstitials, IHudInterstitials>().To<HudInterstitials>();
    container.Bind<InterstitialToasts, Services::Ads::IInterstitialToasts>().To<InterstitialToasts>();
    // Two interfaces named IInventoryWeapons, one for ads and one for the inventory, are served by
    // this one class. The gameplay screen's presenter below asks for the inventory one. The
    // inventory service is required, the weapons data may be absent.
    container.Bind<InventoryWeapons, Services::Ads::IInventoryWeapons, Gameplay::Inventory::IInventoryWeapons>().FromMethod(
        [](Engine::DiContainer& c) {
            return std::make_shared<InventoryWeapons>(c.Resolve<Gameplay::Combat::PlayerInventoryService>(),
                                                      c.TryResolve<Gameplay::Combat::WeaponsData>());
        });
    container.Bind<AttackTargetToasts, Gameplay::Combat::IAttackTargetToasts>().To<AttackTargetToasts>();
    container.Bind<HudResourcePopups, Gameplay::Interaction::IResourcePopups>().To<HudResourcePopups>();
    container.Bind<HudSpeechBubbles, Gameplay::Player::ISpeechBubbles>().To<HudSpeechBubbles>();
    // PickupFeedback and, below, PickupItems receive the container itself, so their dependencies
    // cannot be read from this list.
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
        // The camera that draws the game places the fly toasts' last leg on the HUD.
        auto cameras = c.TryResolve<Gameplay::Interaction::CameraProvider>();
        // The choice is made once, when the service is created: the provider's game camera first,
        // then the main camera. If neither exists, the service gets a null transform and a null
        // camera.
        Engine::Camera* camera = cameras && cameras->GameCamera() ? cameras->GameCamera() : Engine::Camera::Main();
        return Owning(new ToastsService(*pools, roots->ToastsRoot, *consumables, camera ? camera->GetTransform() : nullptr,
                                        *screen, *expeditions, camera),
                      consumables, expeditions);
    });
    container.Bind<EnemyIndicators, Gameplay::Combat::IEnemyIndicators>().To<EnemyIndicators>();
    container.Bind<ArrowsService>().To<ArrowsService>();
    // Two types share a short name here: WorldArrowsPool is the indicators' ArrowsPool being
    // built, while `Pools::ArrowsPool` is the object pool it draws from. The arrows service and
    // the billboard factory are passed by reference, hence their place in Owning.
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
    // Disposed with the level's container, so an open trade screen closes before its views go.
    container.Bind<Gameplay::Buildings::TradeScreenPresenter, Engine::IDisposable>().FromMethod([](Engine::DiContainer& c) {
        return std::make_shared<Gameplay::Buildings::TradeScreenPresenter>(*c.Resolve<ScreenFactory>());
    });
    // Works in four steps: resolve the required parts, fill `services`, make the presenter, attach
    // the other screens. `services` mostly holds raw pointers, so the shared pointers behind them
    // are declared at function level, outside the `if` blocks, to be still alive when Owning
    // copies them. `where` is captured by copy because it is a local of InstallBindings, which may
    // have returned by the time this runs.
    container.Bind<GameplayScreenPresenter, IInterstitialScreenReference, Engine::IDisposable>().FromMethod(
        [where](Engine::DiContainer& c) {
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
            if (auto service = c.TryResolve<Shop::Liveops::ILiveopsService>())
                liveops = std::make_shared<HudLiveops>(std::move(service));
            Gameplay::Hud::HudServices services;
            services.World = world.get();
            services.MinimapIndicators = minimap.get();
            services.Interstitials = interstitials.get();
            services.Liveops = liveops.get();
            // The progress features (quests, shop, boosters, weapon) come from the level when it has them.
            std::shared_ptr<HudQuests> quests;
            // Quests, shop, boosters and camera targeting follow one pattern: if the level has the
            // service, an adapter is made around it and its address goes into `services`;
            // otherwise the adapter stays null and the field is left as it was.
            if (auto service = c.TryResolve<Gameplay::Quests::QuestsService>()) {
                quests = std::make_shared<HudQuests>(std::move(service));
                services.Quests = quests.get();
            }
            std::shared_ptr<HudShop> shop;
            if (auto service = c.TryResolve<Shop::ShopService>()) {
                shop = std::make_shared<HudShop>(std::move(service));
                services.Shop = shop.get();
            }
            std::shared_ptr<HudBoosters> boosters;
            if (auto service = c.TryResolve<Gameplay::Buildings::BoosterService>()) {
                // `service` is copied here, not moved as for quests and shop, because the damage
                // booster's id is read from it two lines further down; after a move it would be
                // null.
                boosters = std::make_shared<HudBoosters>(service);
                services.Boosters = boosters.get();
                services.DamageBoosterId = std::make_shared<Core::ScriptableId>(service->DamageBooster().GetBoosterId());
            }
            auto weapons = c.TryResolve<Gameplay::Inventory::IInventoryWeapons>();
            services.Weapons = weapons.get();
            std::shared_ptr<HudCameraTargeting> cameras;
            // `cameras` is the targeting adapter here, not the CameraProvider that other factories
            // call by this name. The craft status screen below needs it as well.
            if (auto targeting = c.TryResolve<Gameplay::Interaction::ICameraTargetingService>()) {
                cameras = std::make_shared<HudCameraTargeting>(targeting);
                services.Cameras = cameras.get();
            }
            auto input = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
            services.Input = input.get();
            // Passed as a shared pointer, unlike the raw pointers around it, so it has no entry in
            // the Owning list.
            services.RewardedAds = c.TryResolve<Services::Ads::RewardedAdsService>();
            auto rewardTexts = c.TryResolve<Localization::RewardOptionPopupData>();
            services.RewardOptionTexts = rewardTexts.get();
            // Looks the main camera up at each call, so a camera that changes later is picked up,
            // whereas the toasts keep the one chosen at their creation. Without a main camera the
            // result is null.
            auto mainCamera = [] { return static_cast<const Engine::ICanvasCamera*>(Engine::Camera::Main()); };
            // The adapters for live-ops, quests, shop, boosters and camera targeting are created
            // in this lambda and have no other owner. Dropping one from the list would free it
            // when the lambda returns and leave the presenter with a dangling pointer. Whatever is
            // added to `services` as a raw pointer needs an entry here too.
            auto presenter = Owning(new GameplayScreenPresenter(*screen, *consumables, *expeditions, toasts.get(), *factory,
                                                                services, mainCamera),
                                    consumables, expeditions, toasts, factory, world, minimap, interstitials, liveops,
                                    boosters, weapons, rewardTexts, cameras, input, shop, quests);
            // An empty function tests false, so a screen whose services are missing keeps its
            // maker unset. Pause has its own setter because its maker takes the promo-code
            // callback as an argument; the makers set below take none.
            if (auto pause = PauseFactory(c, factory, expeditions))
                presenter->SetPauseFactory(std::move(pause));
            if (auto rewardCodes = RewardCodeFactory(c, factory))
                presenter->SetPresenterFactory(Gameplay::Hud::HudScreenKind::RewardCode, std::move(rewardCodes));
            if (auto questsScreen = QuestsFactory(c, factory))
                presenter->SetPresenterFactory(Gameplay::Hud::HudScreenKind::Quests, std::move(questsScreen));
            BindHudInventory(*presenter, c, factory);
            // The craft status screen lists the base's craft buildings; an expedition has none.
            if (!expeditions->IsExpedition()) {
                // This presenter is built at once, not on opening, and takes the input block and
                // the targeting adapter by reference, so both must exist. In an expedition the
                // whole block is skipped and nothing is logged.
                if (input && cameras)
                    presenter->SetPresenter(Gameplay::Hud::HudScreenKind::CraftStatus,
                                            Owning(new Gameplay::Ui::CraftStatusScreenPresenter(*factory, *input, *world, *cameras),
                                                   factory, input, world, cameras));
                else
                    Engine::Log::Error("{}: the level has no input block or camera targeting; its craft status button opens nothing.",
                                       where);
            }
            // Null means an expedition, a level without markers or a failed camera check; the last
            // of these has already been logged.
            if (auto map = MinimapPresenter(c, factory, *expeditions, where))
                presenter->SetPresenter(Gameplay::Hud::HudScreenKind::Minimap, std::move(map));
            // One trade screen for the HUD's life, given each entered building before it opens.
            auto trade = c.Resolve<Gameplay::Buildings::TradeScreenPresenter>();
            presenter->SetPresenter(Gameplay::Hud::HudScreenKind::Trade, trade);
            // The action holds the trade presenter weakly, so it adds no owner. Once that
            // presenter is gone, lock() returns null and the call does nothing.
            std::weak_ptr<Gameplay::Buildings::TradeScreenPresenter> weakTrade = trade;
            presenter->SetTradeFlowIdAction([weakTrade](const World::WorldObjectId& id) {
                if (auto shown = weakTrade.lock())
                    shown->SetTradeFlowId(id);
            });
            return presenter;
        });
    // Resolving this brings in the gameplay screen's presenter with all its required parts; here
    // just the input block may be null. The presenter's factory must therefore not ask for
    // HudRateUs or IRateUsScreenOpener, or the two would depend on each other in a circle.
    container.Bind<HudRateUs, Services::Ratings::IRateUsScreenOpener>().FromMethod([](Engine::DiContainer& c) {
        return std::make_shared<HudRateUs>(c.Resolve<GameplayScreenPresenter>(), c.Resolve<Consumables::ConsumablesService>(),
                                           c.Resolve<Consumables::ConsumablesData>(), c.Resolve<ScreenFactory>(),
                                           c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>());
    });
    BindExpeditionScreens(container);
    BindShopScreens(container);
    BindOfferScreens(container);
}

} // namespace Tarnvale::Startup
