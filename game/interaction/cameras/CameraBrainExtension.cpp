/*
 * Waits out a camera blend by polling the brain's state rather than an event, so a blend that
 * starts after the wait has ended goes unseen.
 */
#include "game/interaction/cameras/CameraBrainExtension.h"

#include "engine/async/Awaiters.h"
#include "engine/render/CameraBrain.h"

namespace Tarnvale::Gameplay::Interaction {

Engine::Task<> CameraBrainExtension::WaitForBlendCompletionAsync(Engine::CameraBrain& brain, Engine::CancellationToken ct,
                                                                 bool performInitialManualUpdate) {
    if (performInitialManualUpdate)
        brain.ManualUpdate();
    while (brain.IsBlending())
        co_await Engine::Yield(ct);
}

} // namespace Tarnvale::Gameplay::Interaction
