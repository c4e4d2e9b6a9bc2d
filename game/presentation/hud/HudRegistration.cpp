/*
 * Fills a component registry with the HUD's screens, counters, buttons, booster and status panels
 * and the toasts, tying each C++ type to the string that authored content uses for it. It keeps no
 * state of its own: whatever it adds lives in the registry passed in.
 */
#include "game/presentation/hud/HudRegistration.h"

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/ScriptableId.h"
#include "game/presentation/hud/BoosterPanels.h"
#include "game/presentation/hud/ConsumableCounterHardView.h"
#include "game/presentation/hud/ConsumableCounterView.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayUiInstaller.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/status/CraftStatusPanel.h"
#include "game/presentation/status/CraftStatusScreen.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"
#include "game/presentation/toasts/ConsumableFlyToast.h"
#include "game/presentation/toasts/ConsumableToast.h"
#include "game/presentation/toasts/ToastAnimation.h"
#include "game/presentation/widgets/BaseButton.h"

namespace Tarnvale::Gameplay::Hud {

// Only BaseButton is looked up first, so a registry that already holds that name keeps its entry.
// The registrations after it run unconditionally, which is why the function is meant to run once
// per registry.
void RegisterHudTypes(Engine::ComponentTypeRegistry& components) {
    // The shared button base has no registration of its own yet; the HUD's plain buttons use it.
    if (!components.Find("BaseButton"))
        components.Register<Ui::BaseButton>("BaseButton");
    // The string, not the C++ type, is what authored content refers to: if a class is renamed, its
    // string has to stay as it is.
    components.Register<GameplayScreen>("GameplayScreen");
    components.Register<GameplayUiInstaller>("GameplayUiInstaller");
    components.Register<ConsumableCounterView>("ConsumableCounterView");
    components.Register<ConsumableCounterHardView>("ConsumableCounterHardView");
    components.Register<ExpeditionsButton>("ExpeditionsButton");
    components.Register<InAppButton>("InAppButton");
    components.Register<AdOfferButton>("AdOfferButton");
    components.Register<PauseButton>("PauseButton");
    components.Register<MinimapButton>("MinimapButton");
    components.Register<CraftStatusButton>("CraftStatusButton");
    components.Register<QuestsButton>("QuestsButton");
    components.Register<ShopButton>("ShopButton");
    // NoAdsButton adds no behaviour to BaseButton but still has an entry, so that its name yields
    // this type with its own field list and not the plain base.
    components.Register<NoAdsButton>("NoAdsButton");
    components.Register<SpeedUpBoosterPanel>("SpeedUpBoosterPanel");
    components.Register<WeaponBoosterFreeButton>("WeaponBoosterFreeButton");
    components.Register<WeaponBoosterButton>("WeaponBoosterButton");
    components.Register<WeaponBoosterPanel>("WeaponBoosterPanel");
    components.Register<OneTimeWeaponPanel>("OneTimeWeaponPanel");
    // Names leave out the namespace: Ui::WeaponUpgradeStatusPanel becomes
    // "WeaponUpgradeStatusPanel". Types from Hud, Ui and Toasts therefore share one set of names,
    // and a new type needs a string that none of them uses.
    components.Register<Ui::WeaponUpgradeStatusPanel>("WeaponUpgradeStatusPanel");
    components.Register<Ui::CraftStatusPanel>("CraftStatusPanel");
    components.Register<Ui::CraftStatusScreen>("CraftStatusScreen");
    components.Register<Toasts::ToastAnimation>("ToastAnimation");
    components.Register<Toasts::ConsumableToast>("ConsumableToast");
    components.Register<Toasts::TextToast>("TextToast");
    components.Register<Toasts::FlyToastAnimation>("FlyToastAnimation");
    components.Register<Toasts::ConsumableFlyToast>("ConsumableFlyToast");
}

} // namespace Tarnvale::Gameplay::Hud
