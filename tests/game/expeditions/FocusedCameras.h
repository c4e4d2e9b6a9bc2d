#pragma once

#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/rx/Subject.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {

/// Focused at once; keeps every request with its target and whether it was finished.
class FocusedCameras : public Interaction::ICameraTargetingService {
public:
    class Handle : public Interaction::ICameraTargetingHandle {
    public:
        Engine::Observable<ICameraTargetingHandle*> ProcessingStarted() const override { return _subject.AsObservable(); }
        Engine::Observable<ICameraTargetingHandle*> Focused() const override { return _subject.AsObservable(); }
        bool IsProcessingStarted() const override { return true; }
        bool IsFocused() const override { return true; }
        void Finish() override { finished = true; }
        Engine::Transform* target = nullptr;
        bool finished = false;

    private:
        Engine::Subject<ICameraTargetingHandle*> _subject;
    };
    std::shared_ptr<Interaction::ICameraTargetingHandle> Enqueue(Engine::Transform* transform) override { return Enqueue(transform, nullptr); }
    std::shared_ptr<Interaction::ICameraTargetingHandle> Enqueue(Engine::Transform* transform,
                                                                 std::shared_ptr<const Interaction::CameraTargetingOverrides>) override {
        auto handle = std::make_shared<Handle>();
        handle->target = transform;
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
    std::vector<std::shared_ptr<Handle>> requests;
};

} // namespace Tarnvale::Gameplay::Expeditions::Testing
