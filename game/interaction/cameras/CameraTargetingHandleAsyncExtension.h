#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Tarnvale::Gameplay::Interaction {

class ICameraTargetingHandle;

struct CameraTargetingHandleAsyncExtension {
    /// Ends when `handle` is focused: at once when it already is; cancelled at once when `ct`
    /// already is, or later with `ct` (the request itself runs on until finished).
    static Engine::Task<> WaitForFocusAsync(ICameraTargetingHandle& handle, Engine::CancellationToken ct);
};

} // namespace Tarnvale::Gameplay::Interaction
