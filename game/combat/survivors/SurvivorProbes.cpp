/*
 * Registers a probe that gathers the survivors' visible texts into a JSON object. The lambda is
 * handed the level at each call and resolves the objects service anew, so it holds nothing between
 * calls.
 */
#include "game/combat/survivors/SurvivorProbes.h"

#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/ui/Text.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/combat/survivors/SurvivorView.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

void SurvivorProbes::Register() {
    Utils::ScriptProbes::Register("SurvivorTexts", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        // No level or no service gives no value, unlike a level where no text shows, which gives
        // an empty object.
        if (!world)
            return std::nullopt;
        nlohmann::json texts = nlohmann::json::object();
        for (SurvivorFlow* survivor : world->GetObjects<SurvivorFlow>()) {
            SurvivorView* view = survivor->IsInited() ? survivor->Get<SurvivorView>() : nullptr;
            if (view && view->Text() && view->Text()->GetGameObject()->ActiveInHierarchy())
                texts[survivor->GetGameObject()->Name()] = view->Text()->GetText();
        }
        return texts;
    });
}

} // namespace Tarnvale::Gameplay::Combat
