#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// One level-scene analytics tracker.
class IAnalyticsTracker {
public:
    virtual ~IAnalyticsTracker() = default;
    virtual void Run() = 0;
};

} // namespace Tarnvale::Standins
