#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the quests: the level has no quests flow.
class QuestsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit QuestsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "QuestsService") {}
    void Init() { Record("Init"); }
    /// Never initialised for quests: there are none.
    bool IsInitialized() const { return false; }
};

} // namespace Tarnvale::Standins
