/*
 * Plays the camera targeting service for tests without moving a camera. Enqueue makes a handle,
 * keeps it in requests and returns the same shared pointer, so the test can drive the very handle
 * that its caller holds. Focus marks it focused and publishes the event, and Finish sets a flag
 * that Open reads.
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

namespace Tarnvale::Testing {

/// A camera whose requests reach their target when the test calls Focus (or at once with
/// `focusAtOnce`); Finish ends them. Keeps every request with its target.
class FakeCameras : public Gameplay::Interaction::ICameraTargetingService {
public:
    class Handle : public Gameplay::Interaction::ICameraTargetingHandle {
    public:
        Engine::Observable<ICameraTargetingHandle*> ProcessingStarted() const override { return _started.AsObservable(); }
        Engine::Observable<ICameraTargetingHandle*> Focused() const override { return _focused.AsObservable(); }
        // True from the start, and nothing is ever sent through _started, so a subscriber to
        // ProcessingStarted gets no event.
        bool IsProcessingStarted() const override { return true; }
        bool IsFocused() const override { return focused; }
        void Finish() override { finished = true; }
        void Focus() {
            // Set before publishing, so a subscriber that asks IsFocused during the event already
            // gets true.
            focused = true;
            _focused.OnNext(this);
        }
        Engine::Transform* target = nullptr;
        bool focused = false, finished = false;

    private:
        Engine::Subject<ICameraTargetingHandle*> _started, _focused;
    };
    std::shared_ptr<Gameplay::Interaction::ICameraTargetingHandle> Enqueue(Engine::Transform* t) override {
        return Enqueue(t, nullptr);
    }
    // The overrides are ignored, so both overloads give the same result.
    std::shared_ptr<Gameplay::Interaction::ICameraTargetingHandle> Enqueue(
        Engine::Transform* t, std::shared_ptr<const Gameplay::Interaction::CameraTargetingOverrides>) override {
        auto handle = std::make_shared<Handle>();
        handle->target = t;
        // With focusAtOnce the handle starts out focused and no Focused event is sent; callers
        // learn of it through IsFocused.
        handle->focused = focusAtOnce;
        requests.push_back(handle);
        return handle;
    }
    bool IsRunningTarget(const Engine::Transform*) const override { return false; }
    Engine::Task<> WaitForRunningTargetFocusAsync(Engine::CancellationToken) override { co_return; }
    /// Requests not finished yet.
    int Open() const {
        int open = 0;
        for (const auto& request : requests)
            open += request->finished ? 0 : 1;
        return open;
    }

    bool focusAtOnce = false;
    std::vector<std::shared_ptr<Handle>> requests;
};

} // namespace Tarnvale::Testing
