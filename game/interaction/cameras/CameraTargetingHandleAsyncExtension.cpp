/*
 * Awaits the focus of a camera request, whether it has already come or is still ahead.
 */
#include "game/interaction/cameras/CameraTargetingHandleAsyncExtension.h"

#include "engine/rx/ObservableTasks.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"

namespace Tarnvale::Gameplay::Interaction {

Engine::Task<> CameraTargetingHandleAsyncExtension::WaitForFocusAsync(ICameraTargetingHandle& handle,
                                                                     Engine::CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    // Focused is raised only once, so a wait that subscribed after it would miss it.
    if (handle.IsFocused())
        co_return;
    co_await Engine::FirstAsync(handle.Focused(), ct);
}

} // namespace Tarnvale::Gameplay::Interaction
