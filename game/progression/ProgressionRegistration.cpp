#include "game/progression/ProgressionRegistration.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialInstaller.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/offers/TargetResourceFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Tutorial {

void RegisterProgressionTypes(Engine::ComponentTypeRegistry& components) {
    components.RegisterOnce<Utils::Tutorial::TutorialFlow>("TutorialFlow");
    components.RegisterOnce<Utils::Tutorial::TutorialStepContext>("TutorialStepContext");
    components.RegisterOnce<TutorialInstaller>("TutorialInstaller");
    components.RegisterOnce<OneTimeResource::Consumable::TargetResourceFlow>("TargetResourceFlow");
    // The running slot's index (from 0); none before the first step or in a level without a runner.
    Utils::ScriptProbes::Register("TutorialSlot", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        auto* flow = world ? world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>() : nullptr;
        if (!flow || flow->CurrentTutorialStepIndex() < 0)
            return std::nullopt;
        return nlohmann::json(flow->CurrentTutorialStepIndex());
    });
}

} // namespace Tarnvale::Gameplay::Tutorial
