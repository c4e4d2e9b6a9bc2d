#pragma once

#include <functional>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Tarnvale::Gameplay::Buildings {

class ISimpleGetAgent;

/// Opens the "get" screen, where the player obtains an agent's product for a rewarded advert or
/// hard currency. Bound by the shop once it has the screen; a level without a binding offers no
/// "get" button. Main thread only.
class ISimpleGetScreenRunner {
public:
    virtual ~ISimpleGetScreenRunner() = default;
    /// Runs one screen for `agent` until it closes or `ct` is cancelled; `notEnoughHardCurrency`
    /// runs when the player presses the price without the hard currency it needs. `agent` outlives
    /// the run.
    virtual Engine::Task<> RunSimpleGetScreenAsync(ISimpleGetAgent& agent, std::function<void()> notEnoughHardCurrency,
                                                   std::string placement, Ui::ScreenOpenType openType,
                                                   Engine::CancellationToken ct) = 0;
};

} // namespace Tarnvale::Gameplay::Buildings
