/*
 * Enters the components of the craft and gas buildings in the registry it is given, from the flow
 * and views in the world to the screens and panels of their popups.
 */
#include "game/buildings/craft/CraftBuildingsRegistration.h"

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/craft/CraftBuildingAnimations.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/CraftBuildingInteractable.h"
#include "game/buildings/craft/CraftBuildingView.h"
#include "game/buildings/craft/GasBuildingView.h"
#include "game/buildings/craft/ui/CraftBuildingScreen.h"
#include "game/buildings/craft/ui/CraftPopupPanel.h"
#include "game/buildings/craft/ui/CraftPopupWorkPanel.h"
#include "game/buildings/craft/ui/GasBuildingScreen.h"
#include "game/buildings/craft/ui/GasPopupWorkPanel.h"

namespace Tarnvale::Gameplay::Buildings {

// A new component of this feature needs its own line here. CraftBuildingViewBase has none because
// it is abstract, so no object of that type can be made.
void RegisterCraftBuildingsTypes(Engine::ComponentTypeRegistry& components) {
    // Each text is spelled like its class. For the views and popup parts whose Fields() names a
    // list, such as GasBuildingView, the same text stands there too, so a rename has to keep them
    // alike.
    components.RegisterOnce<CraftBuildingFlow>("CraftBuildingFlow");
    components.RegisterOnce<CraftBuildingInteractable>("CraftBuildingInteractable");
    components.RegisterOnce<CraftBuildingAnimations>("CraftBuildingAnimations");
    components.RegisterOnce<CraftBuildingView>("CraftBuildingView");
    components.RegisterOnce<GasBuildingView>("GasBuildingView");
    components.RegisterOnce<CraftBuildingScreen>("CraftBuildingScreen");
    components.RegisterOnce<CraftPopupPanel>("CraftPopupPanel");
    components.RegisterOnce<CraftPopupWorkPanel>("CraftPopupWorkPanel");
    components.RegisterOnce<GasBuildingScreen>("GasBuildingScreen");
    components.RegisterOnce<GasPopupWorkPanel>("GasPopupWorkPanel");
}

} // namespace Tarnvale::Gameplay::Buildings
