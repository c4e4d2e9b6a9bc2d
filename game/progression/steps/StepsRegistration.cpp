/*
 * Ties the name of each tutorial step kind to its C++ class, in one function that fills the
 * component registry it is given. It keeps no state of its own, and the steps themselves are not
 * created here.
 */
#include "game/progression/steps/StepsRegistration.h"

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/progression/steps/BringConsumablesUnlockTutorialStep.h"
#include "game/progression/steps/CollectConsumableTutorialStep.h"
#include "game/progression/steps/CraftSpecialTutorialStep.h"
#include "game/progression/steps/CraftTutorialStep.h"
#include "game/progression/steps/CutSceneTutorialStep.h"
#include "game/progression/steps/DamageTutorialSteps.h"
#include "game/progression/steps/DialogueTutorialStep.h"
#include "game/progression/steps/EnemyKillTutorialSteps.h"
#include "game/progression/steps/EquipmentsTutorialStep.h"
#include "game/progression/steps/ExpeditionBossTutorialStep.h"
#include "game/progression/steps/ExpeditionChestsCollectTutorialStep.h"
#include "game/progression/steps/ExpeditionCompleteTutorialStep.h"
#include "game/progression/steps/ExpeditionTargetTutorialStep.h"
#include "game/progression/steps/ExpeditionTutorialStep.h"
#include "game/progression/steps/GasolineTutorialStep.h"
#include "game/progression/steps/LevelLeaveTutorialStep.h"
#include "game/progression/steps/PickupTutorialStep.h"
#include "game/progression/steps/PlayerMoveTutorialStep.h"
#include "game/progression/steps/MapTutorialStep.h"
#include "game/progression/steps/MoveInteractableStep.h"
#include "game/progression/steps/MysteryTutorialStep.h"
#include "game/progression/steps/PickupTutorialStep.h"
#include "game/progression/steps/PuzzleTutorialSteps.h"
#include "game/progression/steps/SurvivorsTutorialSteps.h"
#include "game/progression/steps/TradeTutorialStep.h"
#include "game/progression/steps/UnlockAnyBuildingTutorialStep.h"
#include "game/progression/steps/UnlockBuildingTutorialStep.h"
#include "game/progression/steps/UpgradeTutorialStep.h"

namespace Tarnvale::Gameplay::Tutorial {

// A new step kind needs two edits here: its header among the includes and a line in this list. The
// template argument picks the class and the string gives its name. In this list the two are
// spelled the same, but the compiler does not compare them, so renaming a class leaves the string
// as it was, and a changed string no longer fits content that uses the former name.
void RegisterStepKinds(Engine::ComponentTypeRegistry& components) {
    components.RegisterOnce<UnlockBuildingTutorialStep>("UnlockBuildingTutorialStep");
    components.RegisterOnce<UnlockAnyBuildingTutorialStep>("UnlockAnyBuildingTutorialStep");
    components.RegisterOnce<UpgradeTutorialStep>("UpgradeTutorialStep");
    components.RegisterOnce<PickupTutorialStep>("PickupTutorialStep");
    // Not every kind has a header named after it: the include list has none for this class or the
    // next, so search for the class name to find the declaration.
    components.RegisterOnce<PickupEquipmentTutorialStep>("PickupEquipmentTutorialStep");
    components.RegisterOnce<PickupWeaponTutorialStep>("PickupWeaponTutorialStep");
    components.RegisterOnce<BringConsumablesUnlockTutorialStep>("BringConsumablesUnlockTutorialStep");
    components.RegisterOnce<CollectConsumableTutorialStep>("CollectConsumableTutorialStep");
    components.RegisterOnce<CraftSpecialTutorialStep>("CraftSpecialTutorialStep");
    components.RegisterOnce<CraftTutorialStep>("CraftTutorialStep");
    components.RegisterOnce<ExpeditionTutorialStep>("ExpeditionTutorialStep");
    components.RegisterOnce<ExpeditionBossTutorialStep>("ExpeditionBossTutorialStep");
    components.RegisterOnce<ExpeditionChestsCollectTutorialStep>("ExpeditionChestsCollectTutorialStep");
    components.RegisterOnce<ExpeditionCompleteTutorialStep>("ExpeditionCompleteTutorialStep");
    components.RegisterOnce<CutSceneTutorialStep>("CutSceneTutorialStep");
    components.RegisterOnce<DamageTutorialStep>("DamageTutorialStep");
    components.RegisterOnce<DamageAnyTutorialStep>("DamageAnyTutorialStep");
    components.RegisterOnce<DamageAnyByIdTutorialStep>("DamageAnyByIdTutorialStep");
    components.RegisterOnce<EnemyKillTutorialStep>("EnemyKillTutorialStep");
    components.RegisterOnce<EnemiesKillTutorialStep>("EnemiesKillTutorialStep");
    components.RegisterOnce<EquipmentsTutorialStep>("EquipmentsTutorialStep");
    // Another kind without a header of its own name among the includes.
    components.RegisterOnce<DoorTutorialStep>("DoorTutorialStep");
    components.RegisterOnce<GasolineTutorialStep>("GasolineTutorialStep");
    // This kind returns null from GetTutorialInfo, so code that handles steps through their base
    // must not count on a task block.
    components.RegisterOnce<PlayerMoveTutorialStep>("PlayerMoveTutorialStep");
    components.RegisterOnce<LevelLeaveTutorialStep>("LevelLeaveTutorialStep");
    components.RegisterOnce<DialogueTutorialStep>("DialogueTutorialStep");
    // This kind and the next three are declared together in PuzzleTutorialSteps.h. Their names are
    // close but their waits differ: two follow a work's states, one waits for a single work, and
    // the last for the whole puzzle.
    components.RegisterOnce<PuzzleElevatorDoorTutorialStep>("PuzzleElevatorDoorTutorialStep");
    components.RegisterOnce<PuzzleElevatorGeneratorTutorialStep>("PuzzleElevatorGeneratorTutorialStep");
    components.RegisterOnce<PuzzleTutorialStep>("PuzzleTutorialStep");
    components.RegisterOnce<PuzzleCompleteTutorialStep>("PuzzleCompleteTutorialStep");
    // The name has no "Tutorial" in it, unlike the others here; the string follows the class name
    // as it stands.
    components.RegisterOnce<MoveInteractableStep>("MoveInteractableStep");
    components.RegisterOnce<MysteryTutorialStep>("MysteryTutorialStep");
    components.RegisterOnce<MapTutorialStep>("MapTutorialStep");
    components.RegisterOnce<ExpeditionTargetTutorialStep>("ExpeditionTargetTutorialStep");
    // This kind ends when its listed survivors are rescued. The next one points at an expedition
    // car and, once waiting, is not ended by a rescue.
    components.RegisterOnce<SurvivorsTutorialStep>("SurvivorsTutorialStep");
    components.RegisterOnce<SurvivorsInExpeditionTutorialStep>("SurvivorsInExpeditionTutorialStep");
    components.RegisterOnce<PickupWithExpeditionsTutorialStep>("PickupWithExpeditionsTutorialStep");
    components.RegisterOnce<TradeTutorialStep>("TradeTutorialStep");
}

} // namespace Tarnvale::Gameplay::Tutorial
