/*
 * Points the camera at a target for a fixed time through a queued request. FocusTarget cancels the
 * running focus, then starts a detached task that holds the new one.
 */
#include "game/startup/standins/TutorialScreenFocus.h"

#include "engine/async/Awaiters.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"

namespace Tarnvale::Standins {

TutorialScreenFocus::TutorialScreenFocus(std::shared_ptr<Gameplay::Interaction::ICameraTargetingService> cameras)
    : _cameras(std::move(cameras)) {}

TutorialScreenFocus::~TutorialScreenFocus() { Dispose(); }

void TutorialScreenFocus::FocusTarget(Engine::Transform* target) {
    if (!target)
        return;
    // Moving out of _cts leaves it null, so a source is cancelled once and a repeated Dispose, as
    // from the destructor, does nothing. A null target returns earlier and leaves the current
    // focus running.
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    FocusAsync(target, _cts->Token()).Forget();
}

void TutorialScreenFocus::Dispose() {
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
}

Engine::Task<> TutorialScreenFocus::FocusAsync(Engine::Transform* target, Engine::CancellationToken ct) {
    // Finishing in a destructor covers each way out of the coroutine, whether the delay runs its
    // course or cancellation cuts it short.
    struct Finish {
        std::shared_ptr<Gameplay::Interaction::ICameraTargetingHandle> handle;
        ~Finish() {
            if (handle)
                handle->Finish();
        }
    } request{_cameras->Enqueue(target)};
    co_await Engine::Delay(kFocusSeconds, ct);
}

} // namespace Tarnvale::Standins
