#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the cutscenes: the level has no start cutscene.
class CutsceneService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit CutsceneService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "CutsceneService") {}
    Engine::Task<> RunAsync(Engine::CancellationToken ct) {
        ct.ThrowIfCancellationRequested();
        return RecordAsync("RunAsync");
    }
};

} // namespace Tarnvale::Standins
