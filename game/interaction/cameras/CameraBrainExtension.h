#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {
class CameraBrain;
}

namespace Tarnvale::Gameplay::Interaction {

struct CameraBrainExtension {
    /// Ends when the brain no longer blends, checking once per frame; with
    /// `performInitialManualUpdate` the brain first updates at once, so a blend just asked for is
    /// seen. A brain that is not blending ends it without waiting a frame. The brain must outlive it.
    static Engine::Task<> WaitForBlendCompletionAsync(Engine::CameraBrain& brain, Engine::CancellationToken ct,
                                                      bool performInitialManualUpdate = true);
};

} // namespace Tarnvale::Gameplay::Interaction
