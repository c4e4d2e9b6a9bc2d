#include "game/buildings/BuildingsRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/boosters/BoosterInstaller.h"
#include "game/buildings/boosters/BoosterPickupFlows.h"
#include "game/buildings/boosters/BoosterPickupView.h"
#include "game/buildings/ui/UnlockBuildingScreen.h"
#include "game/buildings/ui/UnlockConsumablesAmountPanel.h"
#include "game/buildings/ui/UnlockConsumablesPopupPanel.h"
#include "game/buildings/ui/UnlockProgressPanel.h"
#include "game/buildings/unlock/AnimationUnlockBuildingAction.h"
#include "game/buildings/unlock/SceneObjectsUnlockBuildingAction.h"
#include "game/buildings/unlock/UnlockBuildingAnimations.h"
#include "game/buildings/unlock/UnlockBuildingDie.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingInteractable.h"
#include "game/buildings/unlock/UnlockBuildingView.h"
#include "game/buildings/unlock/WorldObjectsUnlockBuildingAction.h"

namespace Tarnvale::Gameplay::Buildings {

void RegisterBuildingsTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry&) {
    components.RegisterOnce<UnlockBuildingFlow>("UnlockBuildingFlow");
    components.RegisterOnce<UnlockBuildingAnimations>("UnlockBuildingAnimations");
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
    components.RegisterOnce<UnlockClaimPopupPanel>("UnlockClaimPopupPanel");
    components.RegisterOnce<SpeedUpScreen>("SpeedUpScreen");
    components.RegisterOnce<BoosterInstaller>("BoosterInstaller");
    components.RegisterOnce<SpeedUpPickupFlow>("SpeedUpPickupFlow");
    components.RegisterOnce<ShieldPickupFlow>("ShieldPickupFlow");
    components.RegisterOnce<SpeedUpPickupInteractable>("SpeedUpPickupInteractable");
    components.RegisterOnce<ShieldPickupInteractable>("ShieldPickupInteractable");
    components.RegisterOnce<BoosterPickupView>("BoosterPickupView");
}

} // namespace Tarnvale::Gameplay::Buildings
