#include "game/progression/steps/StepsRegistration.h"

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/progression/steps/DialogueTutorialStep.h"
#include "game/progression/steps/PickupTutorialStep.h"
#include "game/progression/steps/UnlockAnyBuildingTutorialStep.h"
#include "game/progression/steps/UnlockBuildingTutorialStep.h"
#include "game/progression/steps/UpgradeTutorialStep.h"

namespace Tarnvale::Gameplay::Tutorial {

void RegisterStepKinds(Engine::ComponentTypeRegistry& components) {
    components.RegisterOnce<UnlockBuildingTutorialStep>("UnlockBuildingTutorialStep");
    components.RegisterOnce<DialogueTutorialStep>("DialogueTutorialStep");
    components.RegisterOnce<UnlockAnyBuildingTutorialStep>("UnlockAnyBuildingTutorialStep");
    components.RegisterOnce<UpgradeTutorialStep>("UpgradeTutorialStep");
    components.RegisterOnce<PickupTutorialStep>("PickupTutorialStep");
    components.RegisterOnce<PickupEquipmentTutorialStep>("PickupEquipmentTutorialStep");
    components.RegisterOnce<PickupWeaponTutorialStep>("PickupWeaponTutorialStep");
}

} // namespace Tarnvale::Gameplay::Tutorial
