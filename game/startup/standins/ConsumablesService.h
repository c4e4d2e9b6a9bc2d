#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/LevelCatalogues.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the consumables ledger: one per level, built on the level's catalogue.
class ConsumablesService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog, ConsumablesData>;
    ConsumablesService(std::shared_ptr<StandinCallLog> log, std::shared_ptr<ConsumablesData> data)
        : StandinService(std::move(log), "ConsumablesService"), _data(std::move(data)) {}
    void Init() { Record("Init"); }
    const ConsumablesData& Data() const { return *_data; }

private:
    std::shared_ptr<ConsumablesData> _data;
};

} // namespace Tarnvale::Standins
