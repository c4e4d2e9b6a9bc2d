/*
 * Stands in for the camera targeting service in tests, with no camera moving behind it. Enqueue
 * stores a new handle in a public list and returns the same shared object, so a test steers
 * through the list the very handle its caller is holding.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {

/// A camera whose requests reach their target when the test calls Focus (or at once with
/// `focusAtOnce`); Finish ends them. Keeps every request.
class FakeCameras : public Interaction::ICameraTargetingService {
public:
    class Handle : public Interaction::ICameraTargetingHandle {
    public:
        Engine::Observable<ICameraTargetingHandle*> ProcessingStarted() const override { return _started.AsObservable(); }
        Engine::Observable<ICameraTargetingHandle*> Focused() const override { return _focused.AsObservable(); }
        // Requests count as started from the beginning, while ProcessingStarted never emits, so a
        // caller must ask this before waiting for the event.
        bool IsProcessingStarted() const override { return true; }
        bool IsFocused() const override { return focused; }
        void Finish() override { finished = true; }
        void Focus() {
            // The flag is set before the event goes out, so a subscriber that asks IsFocused sees
            // true.
            focused = true;
            _focused.OnNext(this);
        }
        bool focused = false, finished = false;

    private:
        Engine::Subject<ICameraTargetingHandle*> _started, _focused;
    };
    std::shared_ptr<Interaction::ICameraTargetingHandle> Enqueue(Engine::Transform* t) override { return Enqueue(t, nullptr); }
    std::shared_ptr<Interaction::ICameraTargetingHandle> Enqueue(
        Engine::Transform*, std::shared_ptr<const Interaction::CameraTargetingOverrides>) override {
        requests.push_back(std::make_shared<Handle>());
        // Only the flag is set here; Focused does not emit for a request that is focused at once.
        // The target and the overrides are not kept.
        requests.back()->focused = focusAtOnce;
        return requests.back();
    }
    bool IsRunningTarget(const Engine::Transform*) const override { return false; }
    Engine::Task<> WaitForRunningTargetFocusAsync(Engine::CancellationToken) override { co_return; }

    bool focusAtOnce = false;
    std::vector<std::shared_ptr<Handle>> requests;
};

} // namespace Tarnvale::Gameplay::Tutorial::Testing
