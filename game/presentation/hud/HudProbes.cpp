/*
 * Hands the script probes one callback that walks from the level's container to the gameplay
 * screen, its weapon chip and the chip's label, and answers nullopt at the first step that is
 * missing or hidden.
 */
#include "game/presentation/hud/HudProbes.h"

#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"

namespace Tarnvale::Gameplay::Hud {

void HudProbes::Register() {
    Utils::ScriptProbes::Register("WeaponChip", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto screen = level ? level->TryResolve<GameplayScreen>() : nullptr;
        Ui::WeaponUpgradeStatusPanel* chip = screen ? screen->WeaponUpgradeStatusPanel() : nullptr;
        if (!chip || !chip->GetGameObject()->ActiveInHierarchy())
            return std::nullopt;
        Engine::Transform* label = chip->GetTransform()->Find("Level");
        auto* text = label ? label->GetGameObject()->GetComponent<Engine::Text>() : nullptr;
        // A missing label leaves `text` null, so the first test returns before `label` is
        // dereferenced; a label hidden under a visible chip also gives nullopt.
        if (!text || !label->GetGameObject()->ActiveInHierarchy())
            return std::nullopt;
        return text->GetText();
    });
}

} // namespace Tarnvale::Gameplay::Hud
