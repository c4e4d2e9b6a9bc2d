/*
 * Runs camera requests one after another: Enqueue starts a handle or parks it, StartProcessing
 * gives it a pooled camera, and ProcessRoutineAsync waits for focus, then for Finish, then hands
 * over to the next handle. A non-null _runningHandle marks the service as busy and keeps later
 * requests in the queue. A used camera goes back to the pool through a routine of its own, so the
 * next request does not wait for it.
 */
#include "game/interaction/cameras/CameraTargetingService.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "game/interaction/cameras/CameraTargetingHandle.h"
#include "game/interaction/cameras/CameraTargetingHandleAsyncExtension.h"

namespace Tarnvale::Gameplay::Interaction {

CameraTargetingService::CameraTargetingService(std::shared_ptr<Engine::CameraBrain> cameraBrain,
                                               Engine::VirtualCamera* primaryCamera, int primaryCameraPriorityOffset)
    : _cameraBrain(std::move(cameraBrain)), _primaryCamera(primaryCamera),
      _virtualCamerasPool(primaryCamera, primaryCameraPriorityOffset) {
    if (!_cameraBrain)
        throw Engine::ArgumentNullException("cameraBrain");
    // The routines reach the brain through this handle, which gives null once the brain's object
    // is gone.
    _brainHandle = _cameraBrain->GetHandleAs<Engine::CameraBrain>();
}

CameraTargetingService::~CameraTargetingService() {
    if (!_routines.IsCancellationRequested())
        _routines.Cancel();
}

void CameraTargetingService::Run() { _blendOverrideStorage.Run(); }

void CameraTargetingService::Dispose() {
    _blendOverrideStorage.Dispose();
    // The routines point at this service; they end with its scope.
    if (!_routines.IsCancellationRequested())
        _routines.Cancel();
}

std::shared_ptr<ICameraTargetingHandle> CameraTargetingService::Enqueue(Engine::Transform* transform) {
    return Enqueue(transform, nullptr);
}

std::shared_ptr<ICameraTargetingHandle> CameraTargetingService::Enqueue(
    Engine::Transform* transform, std::shared_ptr<const CameraTargetingOverrides> overrides) {
    auto handle = std::make_shared<CameraTargetingHandle>(transform, std::move(overrides));
    if (_runningHandle) {
        _pendingHandles.push_back(handle);
    } else {
        _runningHandle = handle;
        StartProcessing(handle);
    }
    return handle;
}

bool CameraTargetingService::IsRunningTarget(const Engine::Transform* transform) const {
    // With nothing running this is false even for a null `transform`.
    return _runningHandle && _runningHandle->Transform() == transform;
}

Engine::Task<> CameraTargetingService::WaitForRunningTargetFocusAsync(Engine::CancellationToken ct) {
    // Held here: the request may end (and the service let go of it) while this waits.
    std::shared_ptr<CameraTargetingHandle> running = _runningHandle;
    if (!running)
        co_return;
    co_await CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*running, ct);
}

void CameraTargetingService::StartProcessing(const std::shared_ptr<CameraTargetingHandle>& handle) {
    handle->StartProcessing();
    Engine::VirtualCamera* camera = _virtualCamerasPool.Pop(handle->Transform(), handle->Overrides());
    // The entry must be in place before the manual update below, because the blend into this
    // camera begins there.
    if (handle->Overrides())
        _blendOverrideStorage.Add(camera, handle->SharedOverrides());
    // The brain picks the new camera and begins its blend in this frame.
    if (Engine::CameraBrain* brain = Brain())
        brain->ManualUpdate();
    ProcessRoutineAsync(handle, camera, _routines.Token()).Forget();
}

Engine::Task<> CameraTargetingService::ProcessRoutineAsync(std::shared_ptr<CameraTargetingHandle> handle,
                                                           Engine::VirtualCamera* camera, Engine::CancellationToken ct) {
    while (true) {
        Engine::CameraBrain* brain = Brain();
        if (!brain)
            co_return;
        // Both conditions are needed: before the blend begins nothing is blending either, but
        // another camera is still active.
        if (!brain->IsBlending() && brain->ActiveVirtualCamera() == camera)
            break;
        co_await Engine::Yield(ct);
    }
    handle->MarkFocused();
    // Finish only sets a flag that is read here, so a request finished early still travels to its
    // target and raises Focused first.
    while (!handle->IsFinished()) {
        co_await Engine::Yield(ct);
        if (!Brain())
            co_return;
    }
    // With the primary at 10 this gives 9, so the camera has already lost its rank when the next
    // request makes the brain update.
    camera->SetPriority(_primaryCamera->Priority() - 1);
    // Add throws for a camera that still has an entry, so it must be gone before the pool can hand
    // this camera out again.
    _blendOverrideStorage.Remove(camera);
    if (_pendingHandles.empty()) {
        _runningHandle.reset();
    } else {
        // Assigned before StartProcessing, so a ProcessingStarted subscriber that enqueues another
        // request finds the service busy and is queued.
        _runningHandle = _pendingHandles.front();
        _pendingHandles.pop_front();
        StartProcessing(_runningHandle);
    }
    // Comes after the next request's manual update, so a blend begun there is already visible to
    // the first check.
    PushVirtualCameraToPoolRoutineAsync(camera, ct).Forget();
}

Engine::Task<> CameraTargetingService::PushVirtualCameraToPoolRoutineAsync(Engine::VirtualCamera* camera,
                                                                           Engine::CancellationToken ct) {
    // Wait for the blend away from the camera to begin (after a cut: the next blend of any kind),
    // then for every blend that still shows it to end.
    while (true) {
        Engine::CameraBrain* brain = Brain();
        if (!brain)
            co_return;
        if (brain->IsBlending())
            break;
        co_await Engine::Yield(ct);
    }
    while (true) {
        Engine::CameraBrain* brain = Brain();
        if (!brain)
            co_return;
        const Engine::CameraBlend* blend = brain->ActiveBlend();
        if (!blend || !blend->Uses(camera))
            break;
        co_await Engine::Yield(ct);
    }
    // Pushing any earlier would let a new request retarget a camera that a blend still shows.
    _virtualCamerasPool.Push(camera);
}

} // namespace Tarnvale::Gameplay::Interaction
