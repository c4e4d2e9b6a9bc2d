#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the level pools: no pool to prewarm.
class GameplayPoolsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit GameplayPoolsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "GameplayPoolsService") {}
    /// Completes at once (honours the token).
    Engine::Task<> InitAsync(Engine::CancellationToken ct) {
        ct.ThrowIfCancellationRequested();
        return RecordAsync("InitAsync");
    }
};

} // namespace Tarnvale::Standins
