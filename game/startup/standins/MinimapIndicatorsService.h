#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/core/ids/ScriptableId.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the minimap indicators: no consumable unlocks the minimap, so its button shows
/// from the start.
class MinimapIndicatorsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit MinimapIndicatorsService(std::shared_ptr<StandinCallLog> log)
        : StandinService(std::move(log), "MinimapIndicatorsService") {}
    /// The unlock consumable's id, or null for none.
    std::shared_ptr<const Core::ScriptableId> GetConsumableId() const { return nullptr; }
};

} // namespace Tarnvale::Standins
