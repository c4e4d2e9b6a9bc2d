#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/expeditions/IExpeditionLevels.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the cutscenes: the level has no start cutscene and no going-to-expeditions
/// cutscene.
class CutsceneService : public StandinService, public Gameplay::Expeditions::IExpeditionsCutscene {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit CutsceneService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "CutsceneService") {}
    Engine::Task<> RunAsync(Engine::CancellationToken ct) {
        ct.ThrowIfCancellationRequested();
        return RecordAsync("RunAsync");
    }
    /// Completes at once.
    Engine::Task<> RunGoingExpeditionsCutscene(Engine::CancellationToken ct) override {
        ct.ThrowIfCancellationRequested();
        return RecordAsync("RunGoingExpeditionsCutscene");
    }
};

} // namespace Tarnvale::Standins
