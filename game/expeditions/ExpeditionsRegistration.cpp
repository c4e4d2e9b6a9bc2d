/*
 * Connects the type names written in content files to the C++ components and assets that implement
 * them, and gives scripted runs a way to look into an expedition. One function does it all against
 * the two registries it is handed: components first, then assets, then the probes. The registries
 * only learn the types here; a level's container is looked at later, when a probe is called.
 */
#include "game/expeditions/ExpeditionsRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/expeditions/ExpeditionLevelDataAdditional.h"
#include "game/expeditions/ExpeditionsArgsData.h"
#include "game/expeditions/ExpeditionsInstaller.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/puzzles/PuzzleProbes.h"
#include "game/expeditions/puzzles/PuzzleBossArenaWork.h"
#include "game/expeditions/puzzles/PuzzleDestroyWork.h"
#include "game/expeditions/puzzles/PuzzleDoorLeverWork.h"
#include "game/expeditions/puzzles/PuzzleDoorWork.h"
#include "game/expeditions/puzzles/PuzzleElevatorGeneratorsWork.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleGeneratorsElevatorDoorWork.h"
#include "game/expeditions/puzzles/PuzzleInteractable.h"
#include "game/expeditions/puzzles/PuzzleLaserGeneratorWork.h"
#include "game/expeditions/puzzles/PuzzleLeverDisabledWork.h"
#include "game/expeditions/puzzles/PuzzleView.h"
#include "game/expeditions/puzzles/PuzzleWorldObjectId.h"
#include "game/expeditions/ui/ExpeditionRequirementScreen.h"
#include "game/expeditions/ui/ExpeditionResultScreen.h"
#include "game/expeditions/ui/ExpeditionReviveScreen.h"
#include "game/expeditions/ui/ExpeditionTutorialScreen.h"
#include "game/expeditions/ui/ExpeditionsPanelView.h"
#include "game/expeditions/ui/ExpeditionsScreen.h"
#include "game/expeditions/ui/ExpeditionsSelectionScreen.h"
#include "game/expeditions/world/AcidObjectFlow.h"
#include "game/expeditions/world/ExpeditionBossZone.h"
#include "game/expeditions/world/ExpeditionChest.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"

namespace Tarnvale::Gameplay::Expeditions {

// The strings are the contract with content: a class can be renamed in C++ freely, but changing
// its string breaks every scene, template or asset that uses it. A new component of this module
// needs a line here before content can name it. RegisterOnce, as its name says, is what allows a
// repeated call.
void RegisterExpeditionsTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    components.RegisterOnce<ExpeditionsInstaller>("ExpeditionsInstaller");
    components.RegisterOnce<ExpeditionUiInstaller>("ExpeditionUiInstaller");
    // The interface types live in the Ui namespace, but their registered names carry no namespace,
    // so a name has to be unique among all registered components, not just within its own
    // namespace.
    components.RegisterOnce<Ui::ExpeditionsPanelView>("ExpeditionsPanelView");
    components.RegisterOnce<Ui::ExpeditionsScreen>("ExpeditionsScreen");
    components.RegisterOnce<Ui::ExpeditionsSelectionPanel>("ExpeditionsSelectionPanel");
    components.RegisterOnce<Ui::ExpeditionsSelectionScreen>("ExpeditionsSelectionScreen");
    components.RegisterOnce<Ui::UiRequirementsUnlockExpeditions>("UiRequirementsUnlockExpeditions");
    components.RegisterOnce<Ui::ExpeditionRequirementScreen>("ExpeditionRequirementScreen");
    components.RegisterOnce<Ui::ExpeditionReviveScreen>("ExpeditionReviveScreen");
    components.RegisterOnce<Ui::ExpeditionResultScreen>("ExpeditionResultScreen");
    components.RegisterOnce<Ui::ExpeditionTutorialScreen>("ExpeditionTutorialScreen");
    // The chest is split over several components, each registered by itself because content names
    // each of them separately.
    components.RegisterOnce<ExpeditionChestFlow>("ExpeditionChestFlow");
    components.RegisterOnce<ExpeditionChestInteractable>("ExpeditionChestInteractable");
    components.RegisterOnce<ExpeditionChestView>("ExpeditionChestView");
    components.RegisterOnce<ExpeditionChestAnimations>("ExpeditionChestAnimations");
    components.RegisterOnce<ExpeditionChestAnimatorProvider>("ExpeditionChestAnimatorProvider");
    components.RegisterOnce<ExpeditionZoneSelectionFlow>("ExpeditionZoneSelectionFlow");
    // The base flow is registered beside the military one, so a boss zone in content can name
    // either of them.
    components.RegisterOnce<ExpeditionsBossZoneFlowBase>("ExpeditionsBossZoneFlowBase");
    components.RegisterOnce<ExpeditionsBossZoneFlowMilitary>("ExpeditionsBossZoneFlowMilitary");
    components.RegisterOnce<DoorFlow>("DoorFlow");
    components.RegisterOnce<AcidObjectFlow>("AcidObjectFlow");
    components.RegisterOnce<ExpeditionWorldObjectSpawnerFlow>("ExpeditionWorldObjectSpawnerFlow");
    components.RegisterOnce<ExpeditionWorldObjectSpawner>("ExpeditionWorldObjectSpawner");
    // The puzzle types follow: the flow, its interactable and view, then the works, each of which
    // is a component with a name of its own.
    components.RegisterOnce<Puzzles::PuzzleFlow>("PuzzleFlow");
    components.RegisterOnce<Puzzles::PuzzleInteractable>("PuzzleInteractable");
    components.RegisterOnce<Puzzles::PuzzleView>("PuzzleView");
    components.RegisterOnce<Puzzles::PuzzleDoorLeverWork>("PuzzleDoorLeverWork");
    components.RegisterOnce<Puzzles::PuzzleDoorWork>("PuzzleDoorWork");
    components.RegisterOnce<Puzzles::PuzzleDestroyWork>("PuzzleDestroyWork");
    components.RegisterOnce<Puzzles::PuzzleLaserGeneratorWork>("PuzzleLaserGeneratorWork");
    components.RegisterOnce<Puzzles::PuzzleLeverDisabledWork>("PuzzleLeverDisabledWork");
    components.RegisterOnce<Puzzles::PuzzleElevatorGeneratorsWork>("PuzzleElevatorGeneratorsWork");
    components.RegisterOnce<Puzzles::PuzzleGeneratorsElevatorDoorWork>("PuzzleGeneratorsElevatorDoorWork");
    components.RegisterOnce<Puzzles::PuzzleBossArenaWork>("PuzzleBossArenaWork");
    // The registered name leaves out the Asset suffix of the C++ type, so asset files must say
    // PuzzleWorldObjectId.
    assets.RegisterOnce<Puzzles::PuzzleWorldObjectIdAsset>("PuzzleWorldObjectId");
    // This asset and the next take their names from a constant on the type itself, so other code
    // can use the same constant and the two cannot drift apart.
    assets.RegisterOnce<ExpeditionsArgsData>(ExpeditionsArgsData::kAssetTypeName);
    assets.RegisterOnce<ExpeditionLevelDataAdditional>(ExpeditionLevelDataAdditional::kAssetTypeName);
    // A scripted run reads the index of the expedition being played; none outside one.
    Utils::ScriptProbes::Register("expedition", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        // A probe may be called with no level, and a level's container may have no expeditions
        // service; both leave the pointer null and end in an empty answer.
        auto service = level ? level->TryResolve<ExpeditionsService>() : nullptr;
        // IsExpedition has to be asked first, because GetExpeditionIndex throws when no entry is
        // being played.
        if (!service || !service->IsExpedition())
            return std::nullopt;
        // The answer is the saved index as a plain JSON number: with index 2 being played, the
        // script reads 2.
        return nlohmann::json(service->GetExpeditionIndex());
    });
    // The boss zone and puzzle code register their own probes, kept next to the types they read.
    RegisterBossZoneProbes();
    Puzzles::RegisterPuzzleProbes();
}

} // namespace Tarnvale::Gameplay::Expeditions
