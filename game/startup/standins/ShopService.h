/*
 * Accepts the shop's Init and RunAsync calls and logs them under "ShopService", holding no state
 * of its own beyond what the base keeps.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the shop: no items.
class ShopService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit ShopService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "ShopService") {}
    void Init() { Record("Init"); }
    Engine::Task<> RunAsync() { return RecordAsync("RunAsync"); }
};

} // namespace Tarnvale::Standins
