/*
 * Builds the level's expedition screens in a container factory method and plugs them into the HUD
 * presenter. The factory resolves the services, fills one bundle for the selection and list
 * screens and another for the revive screen, then attaches the first set and sets the revive
 * presenter. Several links between these objects are raw pointers, so their validity rests on the
 * returned shared pointer, which holds the services.
 */
#include "game/startup/level/ExpeditionScreensBinding.h"

#include "engine/di/DiContainer.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionHudScreens.h"
#include "game/expeditions/ui/ExpeditionReviveScreen.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/startup/levels/LevelData.h"
#include "game/shop/offers/AdOfferData.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/world/IUnlockBuilding.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Startup {

namespace {
using Gameplay::Expeditions::Ui::ExpeditionHudScreens;

// The result is a second shared_ptr to the same screens, with its own count. Its deleter captures
// the first owner and the services: on the last release it resets the screens, and the services
// are let go only afterwards, with the deleter itself. A service newly passed as a raw pointer
// must join that capture list.
std::shared_ptr<ExpeditionHudScreens> MakeExpeditionHudScreens(Engine::DiContainer& c) {
    auto hud = c.Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    auto factory = c.Resolve<Gameplay::Ui::ScreenFactory>();
    auto expeditions = c.Resolve<Gameplay::Expeditions::ExpeditionsService>();
    auto input = c.Resolve<Gameplay::Ui::IPlayerInputBlocker>();
    // TryResolve is used for what a level may lack, here the indicators and further down the
    // adverts; these can be null from here on.
    auto indicators = c.TryResolve<Gameplay::Indicators::OffscreenIndicatorsService>();
    auto data = c.Resolve<Consumables::ConsumablesData>();
    auto consumables = c.Resolve<Consumables::ConsumablesService>();
    auto equipments = c.Resolve<Gameplay::Combat::EquipmentsService>();
    auto equipmentsData = c.Resolve<Gameplay::Combat::EquipmentsData>();
    auto adverts = c.TryResolve<Services::Ads::RewardedAdsService>();
    auto level = c.Resolve<Persistence::LevelPersistenceService>();
    auto world = c.Resolve<World::WorldObjectsService>();

    Gameplay::Expeditions::Ui::ExpeditionsSelectionServices s;
    s.List.Expeditions = expeditions;
    s.List.PlayerInput = input;
    // Held weakly, so this callback alone does not keep the indicators alive. Without them, lock()
    // yields null and the call does nothing.
    s.List.SetIndicatorsVisible = [indicators = std::weak_ptr(indicators)](bool visible) {
        if (auto service = indicators.lock())
            service->SetIndicatorsVisible(visible);
    };
    s.List.Panel.Expeditions = expeditions.get();
    s.List.Panel.ConsumablesData = data.get();
    s.List.Panel.Consumables = consumables.get();
    // Points at the service's own value instead of copying it, so later changes show through.
    s.List.Panel.CombatPower = &equipments->CombatPower();
    s.List.Panel.CombatPowerSprite = equipmentsData->CombatPowerSprite();
    s.List.Panel.RewardedAds = adverts;
    s.List.Panel.Level = level.get();
    // Evaluated on each call. A group without an unlock building id, or whose building is not
    // found in the world, counts as not unlocked.
    s.BuildingUnlocked = [expeditions = expeditions.get(), world = world.get()](const std::string& group) {
        auto id = expeditions->GetExpeditionBuildingUnlockObjectId(group);
        auto* building = id ? world->GetObject<World::IUnlockBuilding>(*id) : nullptr;
        return building && building->UnlockState().Value() == World::UnlockBuildingStates::Unlocked;
    };
    // The bundle is moved away here and must not be read afterwards.
    auto screens = std::make_shared<ExpeditionHudScreens>(*hud, *factory, std::move(s), level);
    screens->Attach();

    // The revive screen's advert is the level's ad offer; a level without one shows the advert
    // under the empty id.
    Core::ScriptableId adOfferId;
    if (auto levelData = c.TryResolve<Levels::LevelData>())
        if (auto offer = levelData->AdOfferData(); offer && offer->AdOfferId)
            adOfferId = Core::ScriptableId(offer->AdOfferId->GetGuid());
    Gameplay::Expeditions::Ui::ExpeditionReviveServices revive;
    revive.RewardedAds = adverts;
    revive.Expeditions = expeditions;
    revive.Consumables = consumables;
    revive.PlayerInput = input;
    // The HUD world is resolved once, now, but FindPlayer runs on each call, so a player who
    // appears later is still found.
    revive.Player = [world = c.TryResolve<Gameplay::Hud::IHudWorld>()] { return world ? world->FindPlayer() : nullptr; };
    // Captured raw because the presenter is handed to this same HUD; a shared pointer could form a
    // cycle.
    revive.ShowCrystalSpecial = [hud = hud.get()] { hud->ShowCrystalSpecial(); };
    hud->SetPresenter(Gameplay::Hud::HudScreenKind::ExpeditionRevive,
                      std::make_shared<Gameplay::Expeditions::Ui::ExpeditionRevivePresenter>(*factory, std::move(revive), adOfferId));
    // The services the screens point at live as long as they do.
    return std::shared_ptr<ExpeditionHudScreens>(
        screens.get(), [screens, hud, factory, expeditions, input, indicators, data, consumables, equipments, equipmentsData,
                        adverts, level, world](ExpeditionHudScreens*) mutable { screens.reset(); });
}
} // namespace

void BindExpeditionScreens(Engine::DiContainer& container) {
    // NonLazy matters because the factory's side effects, Attach and SetPresenter, are needed even
    // if nobody resolves the screens.
    container.Bind<ExpeditionHudScreens>().FromMethod(MakeExpeditionHudScreens).NonLazy();
}

} // namespace Tarnvale::Startup
