#pragma once

#include <memory>

#include "engine/rx/Subject.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Interaction {

class CameraTargetingOverrides;

/// One camera request of the targeting service: its target, its overrides, and its progress.
class CameraTargetingHandle final : public ICameraTargetingHandle {
public:
    /// `overrides` may be null.
    CameraTargetingHandle(Engine::Transform* transform, std::shared_ptr<const CameraTargetingOverrides> overrides)
        : _transform(transform), _overrides(std::move(overrides)) {}

    /// The target; not owned.
    Engine::Transform* Transform() const { return _transform; }
    /// Null when the request changes nothing.
    const CameraTargetingOverrides* Overrides() const { return _overrides.get(); }
    const std::shared_ptr<const CameraTargetingOverrides>& SharedOverrides() const { return _overrides; }
    bool IsFinished() const { return _isFinished; }

    Engine::Observable<ICameraTargetingHandle*> ProcessingStarted() const override { return _processingStarted.AsObservable(); }
    Engine::Observable<ICameraTargetingHandle*> Focused() const override { return _focused.AsObservable(); }
    bool IsProcessingStarted() const override { return _isProcessingStarted; }
    bool IsFocused() const override { return _isFocused; }

    /// Marks the start and raises ProcessingStarted; InvalidOperationException the second time.
    void StartProcessing();
    /// Marks the arrival and raises Focused; InvalidOperationException the second time.
    void MarkFocused();
    void Finish() override { _isFinished = true; }

private:
    Engine::Transform* _transform;
    std::shared_ptr<const CameraTargetingOverrides> _overrides;
    bool _isFinished = false;
    Engine::Subject<ICameraTargetingHandle*> _processingStarted;
    Engine::Subject<ICameraTargetingHandle*> _focused;
    bool _isProcessingStarted = false;
    bool _isFocused = false;
};

} // namespace Tarnvale::Gameplay::Interaction
