/*
 * Copies chosen Euler angles of the canvas camera onto a transform on every update. The factory
 * passes its camera to each presenter; Run starts the updates and Dispose ends them.
 */
#include "game/presentation/ui/BillboardPresenter.h"

#include "engine/rx/EveryUpdate.h"
#include "engine/scene/Rotation.h"
#include "engine/ui/ICanvasCamera.h"

namespace Tarnvale::Gameplay::Ui {

BillboardPresenter::BillboardPresenter(Engine::Transform* transform, const Engine::ICanvasCamera* camera, BillboardAxis axis)
    : _transform(transform ? transform->GetHandleAs<Engine::Transform>() : Engine::Handle<Engine::Transform>()),
      _camera(camera),
      _axis(axis) {}

void BillboardPresenter::Run() {
    RefreshRotation();
    // A repeated Run replaces the old subscription, so the rotation is not refreshed twice per
    // update.
    if (_disposable)
        _disposable->Dispose();
    _disposable = Engine::EveryUpdate().Subscribe([this](const std::int64_t&) { RefreshRotation(); });
}

void BillboardPresenter::Dispose() {
    // Moving the subscription out leaves the member empty, so a second Dispose does nothing and
    // Run can start again.
    if (auto subscription = std::move(_disposable))
        subscription->Dispose();
}

void BillboardPresenter::RefreshRotation() {
    Engine::Transform* transform = _transform.Get();
    if (!transform || !_camera)
        return;
    const glm::vec3 own = Engine::Rotation::ToEuler(transform->Rotation());
    const glm::vec3 camera = Engine::Rotation::ToEuler(_camera->Rotation());
    // With the axis Y, own angles (10, 20, 30) and camera angles (40, 90, 0) give (10, 90, 30).
    const glm::vec3 angles{HasAxis(_axis, BillboardAxis::X) ? camera.x : own.x,
                           HasAxis(_axis, BillboardAxis::Y) ? camera.y : own.y,
                           HasAxis(_axis, BillboardAxis::Z) ? camera.z : own.z};
    transform->SetRotation(Engine::Rotation::Euler(angles));
}

std::shared_ptr<BillboardPresenter> BillboardPresenterFactory::Create(Engine::Transform* transform, BillboardAxis axis) const {
    return std::make_shared<BillboardPresenter>(transform, _camera, axis);
}

// The subscription holds only a bare `this`, so the caller must keep the returned pointer and
// dispose it to stop the updates.
Engine::DisposablePtr BillboardPresenterFactory::CreateAndRun(Engine::Transform* transform, BillboardAxis axis) const {
    auto presenter = Create(transform, axis);
    presenter->Run();
    return presenter;
}

} // namespace Tarnvale::Gameplay::Ui
