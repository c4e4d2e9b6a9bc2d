#include "game/progression/steps/StepsRegistration.h"

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/progression/steps/DamageTutorialSteps.h"
#include "game/progression/steps/EnemyKillTutorialSteps.h"
#include "game/progression/steps/EquipmentsTutorialStep.h"
#include "game/progression/steps/PickupTutorialStep.h"
#include "game/progression/steps/UnlockAnyBuildingTutorialStep.h"
#include "game/progression/steps/UnlockBuildingTutorialStep.h"
#include "game/progression/steps/UpgradeTutorialStep.h"

namespace Tarnvale::Gameplay::Tutorial {

void RegisterStepKinds(Engine::ComponentTypeRegistry& components) {
    components.RegisterOnce<UnlockBuildingTutorialStep>("UnlockBuildingTutorialStep");
    components.RegisterOnce<UnlockAnyBuildingTutorialStep>("UnlockAnyBuildingTutorialStep");
    components.RegisterOnce<UpgradeTutorialStep>("UpgradeTutorialStep");
    components.RegisterOnce<PickupTutorialStep>("PickupTutorialStep");
    components.RegisterOnce<PickupEquipmentTutorialStep>("PickupEquipmentTutorialStep");
    components.RegisterOnce<PickupWeaponTutorialStep>("PickupWeaponTutorialStep");
    components.RegisterOnce<DamageTutorialStep>("DamageTutorialStep");
    components.RegisterOnce<DamageAnyTutorialStep>("DamageAnyTutorialStep");
    components.RegisterOnce<DamageAnyByIdTutorialStep>("DamageAnyByIdTutorialStep");
    components.RegisterOnce<EnemyKillTutorialStep>("EnemyKillTutorialStep");
    components.RegisterOnce<EnemiesKillTutorialStep>("EnemiesKillTutorialStep");
    components.RegisterOnce<EquipmentsTutorialStep>("EquipmentsTutorialStep");
    components.RegisterOnce<DoorTutorialStep>("DoorTutorialStep");
}

} // namespace Tarnvale::Gameplay::Tutorial
