/*
 * Wires the screens of the inventory, the finds, the combat power requirement and the weapon
 * upgrade result into the level's HUD. The presenters take plain references and pointers to
 * services, so each is wrapped in a shared pointer whose deleter holds shares of those services
 * and keeps them alive as long as the presenter. The parts that need few services are bound first;
 * the inventory comes last and is left out as a whole when one of its six required services is
 * missing.
 */
#include "game/startup/level/HudInventoryBinding.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/info/CombatPowerRequirementScreen.h"
#include "game/presentation/info/FindsScreenPresenter.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/inventory/PlayerInventoryPresenter.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/upgrades/WeaponUpgradeScreenPresenter.h"
#include "game/startup/level/HudUpgradeResultWeapons.h"
#include "game/startup/level/InventoryEquipments.h"

namespace Tarnvale::Startup {

namespace {

using Gameplay::Hud::AnyScreenPresenter;
using Gameplay::Hud::GameplayScreenPresenter;
using Gameplay::Ui::ScreenOpenType;

// Makes a factory for one kind of finds screen. TPresenter must convert to AnyScreenPresenter and
// take the screen factory, the input blocker and the arguments, in that order.
template <typename TPresenter>
Gameplay::Hud::FindsPresenterFactory FindsFactory(const std::shared_ptr<Gameplay::Ui::ScreenFactory>& factory,
                                                  const std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker>& input,
                                                  const std::shared_ptr<Gameplay::Toasts::ToastsService>& toasts) {
    // The maker holds its own shares, so it can be called long after the binding function has
    // returned.
    return [factory, input, toasts](const Consumables::ConsumableData& data, bool levelInteract, glm::vec3 position,
                                    Engine::Transform* toastEnd) -> std::shared_ptr<AnyScreenPresenter> {
        Gameplay::Info::FindsScreenArgs args{data, toasts.get(), levelInteract, position, toastEnd};
        auto* made = new TPresenter(*factory, input.get(), std::move(args));
        // The deleter's captures do the real work: they keep alive what the presenter was given by
        // reference or raw pointer, even if the maker itself has been dropped.
        return std::shared_ptr<TPresenter>(made, [factory, input, toasts](TPresenter* p) { delete p; });
    };
}

} // namespace

// Must run on a living HUD, because the inventory's click handler keeps its plain address. The
// early return below skips just the inventory, so a new binding that does not depend on it belongs
// above that check.
void BindHudInventory(GameplayScreenPresenter& hud, Engine::DiContainer& c,
                      const std::shared_ptr<Gameplay::Ui::ScreenFactory>& factory) {
    // The input blocker and the toasts are optional here: without them the screens get null
    // pointers and are bound all the same.
    auto input = c.TryResolve<Gameplay::Ui::IPlayerInputBlocker>();
    auto toasts = c.TryResolve<Gameplay::Toasts::ToastsService>();
    hud.SetFindsFactories(FindsFactory<Gameplay::Info::FindsScreenPresenter>(factory, input, toasts),
                          FindsFactory<Gameplay::Info::FindsVideoScreenPresenter>(factory, input, toasts));
    hud.SetCombatPowerRequirementFactory(
        [factory, input](GameplayScreenPresenter::OpenAction shop,
                         GameplayScreenPresenter::OpenAction inventory) -> std::shared_ptr<AnyScreenPresenter> {
            // The two open actions are moved in for this one screen; each call of the maker brings
            // its own pair.
            auto* made = new Gameplay::Info::CombatPowerRequirementScreenPresenter(*factory, input.get(), std::move(shop),
                                                                                   std::move(inventory));
            return std::shared_ptr<Gameplay::Info::CombatPowerRequirementScreenPresenter>(
                made, [factory, input](auto* p) { delete p; });
        });

    // The weapon upgrade result, opened by the HUD at each rise of the weapon's level.
    if (auto playerInventory = c.TryResolve<Gameplay::Combat::PlayerInventoryService>()) {
        if (auto resultConfigs = c.TryResolve<Core::IConfigsService>()) {
            // The weapons data may be null and is passed on as it is; the player's inventory and
            // the configs have been checked above.
            auto resultWeapons = std::make_shared<HudUpgradeResultWeapons>(
                playerInventory, resultConfigs, c.TryResolve<Gameplay::Combat::WeaponsData>());
            // The presenter takes the weapons adapter by reference, and no one else here owns it.
            // That is why the deleter below captures it too: without that share the adapter would
            // die at the end of this block.
            auto* made = new Gameplay::Upgrades::WeaponUpgradeScreenPresenter(*factory, input.get(), *resultWeapons);
            hud.SetPresenter(Gameplay::Hud::HudScreenKind::WeaponUpgradeResult,
                             std::shared_ptr<Gameplay::Upgrades::WeaponUpgradeScreenPresenter>(
                                 made, [factory, input, resultWeapons](auto* p) { delete p; }));
        }
    }

    auto service = c.TryResolve<Gameplay::Combat::EquipmentsService>();
    auto data = c.TryResolve<Gameplay::Combat::EquipmentsData>();
    auto configs = c.TryResolve<Core::IConfigsService>();
    auto consumables = c.TryResolve<Consumables::ConsumablesService>();
    auto consumablesData = c.TryResolve<Consumables::ConsumablesData>();
    auto weapons = c.TryResolve<Gameplay::Inventory::IInventoryWeapons>();
    // These six are required together, since the inventory is bound whole or not at all. The input
    // blocker, the sound and the indicators are absent from the test and may be null.
    if (!service || !data || !configs || !consumables || !consumablesData || !weapons) {
        Engine::Log::Warning("HudInstaller: the level lacks a service of the inventory; its button opens nothing.");
        return;
    }
    auto equipments = std::make_shared<InventoryEquipments>(service, data, configs, consumables);
    auto sound = c.TryResolve<Gameplay::Audio::SoundServiceBase>();
    auto indicators = c.TryResolve<Gameplay::Indicators::OffscreenIndicatorsService>();
    Gameplay::Inventory::PlayerInventoryServices services{input.get(),       weapons.get(), consumablesData.get(),
                                                          consumables.get(), equipments.get(), sound.get(),
                                                          indicators.get()};
    // The inventory's finds open the HUD's finds screens, flying nothing.
    GameplayScreenPresenter* owner = &hud;
    // Holds the HUD by plain pointer, because the presenter that owns this handler is itself
    // handed to the HUD; a share would risk a cycle that keeps both alive.
    auto findsClick = [owner](const Consumables::ConsumableData& find, ScreenOpenType openType) {
        // A find with a video clip name opens the video screen, one with an empty name the
        // ordinary screen.
        if (!find.VideoClip().empty())
            owner->RunFindsVideo(find, openType, false, glm::vec3(0.0f));
        else
            owner->RunFinds(find, openType, false, glm::vec3(0.0f));
    };
    auto* made = new Gameplay::Inventory::PlayerInventoryPresenter(*factory, services, std::move(findsClick));
    // Eight shares, one for the factory and one for each pointer in the services struct. A service
    // added to that struct needs its share here as well.
    std::shared_ptr<Gameplay::Inventory::PlayerInventoryPresenter> presenter(
        made, [factory, input, weapons, consumablesData, consumables, equipments, sound, indicators](auto* p) { delete p; });
    // The weapons and the equipments go in as raw pointers, which stay valid while the presenter
    // beside them lives, as its deleter holds both.
    hud.SetInventory({presenter, weapons.get(), equipments.get()});
}

} // namespace Tarnvale::Startup
