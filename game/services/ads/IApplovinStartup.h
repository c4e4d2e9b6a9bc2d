#pragma once

#include "engine/async/Task.h"

namespace Tarnvale::Services::Ads {

/// The ad-mediation start.
class IApplovinStartup {
public:
    virtual ~IApplovinStartup() = default;
    /// Called once by the application start-up, which does not await it; reports its own failures.
    virtual Engine::Task<> Start() = 0;
};

} // namespace Tarnvale::Services::Ads
