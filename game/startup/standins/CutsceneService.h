#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/buildings/exits/IExitServices.h"
#include "game/cheats/ICheatCutscenes.h"
#include "game/expeditions/IExpeditionLevels.h"
#include "game/progression/IStartCutscenes.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the cutscenes: the level has no start cutscene (the guided runner waits for
/// none) and no going-to-expeditions cutscene; a building's cutscene is recorded and completes at once.
class CutsceneService : public StandinService,
                        public Gameplay::Expeditions::IExpeditionsCutscene,
                        public Gameplay::Buildings::IBuildingCutscenes,
                        public Gameplay::Tutorial::IStartCutscenes,
                        public Project::Cheats::ICheatCutscenes {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit CutsceneService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "CutsceneService") {}
    Engine::Task<> RunAsync(Engine::CancellationToken ct) {
        ct.ThrowIfCancellationRequested();
        return RecordAsync("RunAsync");
    }
    bool HasCutScene() const override { return false; }
    /// No start cutscene runs: nothing to end.
    void CheatCancel() override { Record("CheatCancel"); }
    bool IsCutSceneFinished() const override { return true; }
    /// Completes at once.
    Engine::Task<> RunGoingExpeditionsCutscene(Engine::CancellationToken ct) override {
        ct.ThrowIfCancellationRequested();
        return RecordAsync("RunGoingExpeditionsCutscene");
    }
    Engine::Task<> PlayCutsceneAsync(const Persistence::PersistenceId&, Engine::CancellationToken ct, bool dontSave,
                                     bool inPause) override {
        ct.ThrowIfCancellationRequested();
        return RecordAsync(dontSave ? (inPause ? "PlayCutsceneAsync(dontSave, inPause)" : "PlayCutsceneAsync(dontSave)")
                                    : (inPause ? "PlayCutsceneAsync(inPause)" : "PlayCutsceneAsync"));
    }
};

} // namespace Tarnvale::Standins
