#pragma once

#include <memory>
#include <utility>

#include "engine/di/Inject.h"
#include "game/cheats/ICheatCutscenes.h"
#include "game/progression/cutscenes/CutsceneService.h"

namespace Tarnvale::Startup {

/// The debug panel's jump ends a running start cutscene through the level's cutscenes.
class CheatCutscenes final : public Project::Cheats::ICheatCutscenes {
public:
    using Inject = Engine::Inject<Cutscene::CutsceneService>;
    explicit CheatCutscenes(std::shared_ptr<Cutscene::CutsceneService> cutscenes) : _cutscenes(std::move(cutscenes)) {}
    void CheatCancel() override { _cutscenes->CheatCancel(); }

private:
    std::shared_ptr<Cutscene::CutsceneService> _cutscenes;
};

} // namespace Tarnvale::Startup
