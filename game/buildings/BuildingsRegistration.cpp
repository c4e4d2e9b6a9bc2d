/*
 * Fills the content loader's registries with the types of the buildings module, so that scene and
 * template files can refer to them by name. One public function does the whole module: it calls a
 * helper for the exit types, registers the unlock, upgrade and booster types itself, and hands
 * craft types to their own registration function and collector and trade types to a second helper.
 * Components and assets go to separate registries, which the caller owns and passes in. The calls
 * use RegisterOnce, so running the whole sequence again changes nothing.
 */
#include "game/buildings/BuildingsRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/ExtraConsumablesScreen.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/craft/CraftBuildingsRegistration.h"
#include "game/buildings/exits/LevelLeaveBuilding.h"
#include "game/buildings/exits/UnlockExpeditionsBuildingView.h"
#include "game/buildings/ui/ExitBuildingScreens.h"
#include "game/buildings/collector/CollectorBuildingAnimations.h"
#include "game/buildings/collector/CollectorBuildingData.h"
#include "game/buildings/collector/CollectorBuildingFlow.h"
#include "game/buildings/collector/CollectorBuildingInteractable.h"
#include "game/buildings/collector/CollectorBuildingView.h"
#include "game/buildings/trade/TradeBuildingAnimations.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/trade/TradeBuildingInteractables.h"
#include "game/buildings/trade/TradeBuildingView.h"
#include "game/buildings/ui/TraderPopupScreen.h"
#include "game/buildings/ui/trade/TradeScreen.h"
#include "game/buildings/ui/trade/TradeScreenGetResourcesPanel.h"
#include "game/buildings/ui/trade/TradeScreenPanel.h"
#include "game/buildings/boosters/BoosterInstaller.h"
#include "game/buildings/boosters/BoosterPickupFlows.h"
#include "game/buildings/boosters/BoosterPickupView.h"
#include "game/buildings/ui/UnlockBuildingScreen.h"
#include "game/buildings/ui/UnlockConsumablesAmountPanel.h"
#include "game/buildings/ui/UnlockConsumablesPopupPanel.h"
#include "game/buildings/ui/UnlockProgressPanel.h"
#include "game/buildings/ui/UpgradeBuildingScreen.h"
#include "game/buildings/unlock/AnimationUnlockBuildingAction.h"
#include "game/buildings/unlock/SceneObjectsUnlockBuildingAction.h"
#include "game/buildings/unlock/UnlockBuildingAnimations.h"
#include "game/buildings/unlock/UnlockBuildingDie.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingInteractable.h"
#include "game/buildings/unlock/UnlockBuildingView.h"
#include "game/buildings/unlock/WorldObjectsUnlockBuildingAction.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingInteractable.h"
#include "game/buildings/upgrade/UpgradeBuildingView.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
// Needs both registries, because the collector's data is an asset while its flow, view,
// interactable and animations are components.
void RegisterCollectorAndTradeTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    components.RegisterOnce<CollectorBuildingFlow>("CollectorBuildingFlow");
    components.RegisterOnce<CollectorBuildingView>("CollectorBuildingView");
    components.RegisterOnce<CollectorBuildingInteractable>("CollectorBuildingInteractable");
    components.RegisterOnce<CollectorBuildingAnimations>("CollectorBuildingAnimations");
    // The one asset type registered directly in these functions. Its name comes from a constant on
    // the class rather than a literal here, so a change of that constant also changes the name
    // content must use.
    assets.RegisterOnce<CollectorBuildingData>(CollectorBuildingData::kAssetTypeName);
    components.RegisterOnce<TradeBuildingFlow>("TradeBuildingFlow");
    components.RegisterOnce<TradeBuildingView>("TradeBuildingView");
    components.RegisterOnce<TradeBuildingAnimations>("TradeBuildingAnimations");
    components.RegisterOnce<TradeBuildingInteractables>("TradeBuildingInteractables");
    // Screens and their panels are registered in the same way as the world-side parts, as
    // components with names of their own.
    components.RegisterOnce<TraderPopupScreen>("TraderPopupScreen");
    components.RegisterOnce<TradeScreen>("TradeScreen");
    components.RegisterOnce<TradeScreenPanel>("TradeScreenPanel");
    components.RegisterOnce<TradeScreenGetResourcesPanel>("TradeScreenGetResourcesPanel");
}
// Covers the expeditions building and the level-leave building. Both consist of components only,
// so the asset registry is not passed in.
void RegisterExitTypes(Engine::ComponentTypeRegistry& components) {
    components.RegisterOnce<UnlockExpeditionsBuildingView>("UnlockExpeditionsBuildingView");
    components.RegisterOnce<ExpeditionsBuildingScreen>("ExpeditionsBuildingScreen");
    components.RegisterOnce<LevelLeaveBuildingFlow>("LevelLeaveBuildingFlow");
    components.RegisterOnce<LevelLeaveBuildingInteractable>("LevelLeaveBuildingInteractable");
    components.RegisterOnce<LevelLeaveBuildingView>("LevelLeaveBuildingView");
    components.RegisterOnce<LevelLeaveBuildingScreen>("LevelLeaveBuildingScreen");
}
} // namespace

// The string literals are the contract with content files. A C++ class can be renamed freely while
// its literal stays, but changing a literal breaks the files that use the old name. A new
// component of this module needs a line here or in one of the helpers before content can name it.
// Since a name already taken is left alone, a literal repeated by mistake would keep the first
// type and drop the second without an exception, so each literal has to be unique.
void RegisterBuildingsTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    RegisterExitTypes(components);
    components.RegisterOnce<UnlockBuildingFlow>("UnlockBuildingFlow");
    components.RegisterOnce<UnlockBuildingAnimations>("UnlockBuildingAnimations");
    // The three unlock actions are separate types with separate names, so content chooses between
    // them by the name it writes.
    components.RegisterOnce<AnimationUnlockBuildingAction>("AnimationUnlockBuildingAction");
    components.RegisterOnce<SceneObjectsUnlockBuildingAction>("SceneObjectsUnlockBuildingAction");
    components.RegisterOnce<WorldObjectsUnlockBuildingAction>("WorldObjectsUnlockBuildingAction");
    components.RegisterOnce<UnlockBuildingDie>("UnlockBuildingDie");
    components.RegisterOnce<UnlockBuildingInteractable>("UnlockBuildingInteractable");
    components.RegisterOnce<UnlockBuildingView>("UnlockBuildingView");
    components.RegisterOnce<UnlockBuildingScreen>("UnlockBuildingScreen");
    components.RegisterOnce<UnlockConsumablesPopupPanel>("UnlockConsumablesPopupPanel");
    components.RegisterOnce<UnlockConsumablesAmountPanel>("UnlockConsumablesAmountPanel");
    components.RegisterOnce<UnlockProgressPanel>("UnlockProgressPanel");
    // There is no header named after this panel. It is declared in one of the other headers
    // included above, as are several of the upgrade panels below.
    components.RegisterOnce<UnlockClaimPopupPanel>("UnlockClaimPopupPanel");
    components.RegisterOnce<SpeedUpScreen>("SpeedUpScreen");
    components.RegisterOnce<UpgradeBuildingFlow>("UpgradeBuildingFlow");
    components.RegisterOnce<UpgradeBuildingInteractable>("UpgradeBuildingInteractable");
    components.RegisterOnce<UpgradeBuildingView>("UpgradeBuildingView");
    components.RegisterOnce<UpgradeBuildingScreen>("UpgradeBuildingScreen");
    components.RegisterOnce<UpgradePopupPanel>("UpgradePopupPanel");
    components.RegisterOnce<UpgradePopupWorkPanel>("UpgradePopupWorkPanel");
    components.RegisterOnce<UpgradeResultPanel>("UpgradeResultPanel");
    components.RegisterOnce<UpgradeConsumablesAmountPanel>("UpgradeConsumablesAmountPanel");
    // This screen lives in the Ui namespace, hence the qualified type. The registered name leaves
    // the namespace out, as it does for the other types.
    components.RegisterOnce<Gameplay::Ui::ExtraConsumablesScreen>("ExtraConsumablesScreen");
    // Craft buildings keep their own list. New craft types belong there, not here.
    RegisterCraftBuildingsTypes(components);
    RegisterCollectorAndTradeTypes(components, assets);
    components.RegisterOnce<BoosterInstaller>("BoosterInstaller");
    // Speed-up and shield pickups each have their own flow and interactable, while only one pickup
    // view is registered.
    components.RegisterOnce<SpeedUpPickupFlow>("SpeedUpPickupFlow");
    components.RegisterOnce<ShieldPickupFlow>("ShieldPickupFlow");
    components.RegisterOnce<SpeedUpPickupInteractable>("SpeedUpPickupInteractable");
    components.RegisterOnce<ShieldPickupInteractable>("ShieldPickupInteractable");
    components.RegisterOnce<BoosterPickupView>("BoosterPickupView");
}

} // namespace Tarnvale::Gameplay::Buildings
