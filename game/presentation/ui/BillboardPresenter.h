#pragma once

#include "engine/rx/IDisposable.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/presentation/ui/BillboardAxis.h"

namespace Engine {
class ICanvasCamera;
}

namespace Tarnvale::Gameplay::Ui {

/// Turns a transform with the camera every frame: the Euler angles named by its axes are taken
/// from the camera, the others kept. Runs from Run until Dispose; the camera outlives it.
class BillboardPresenter : public Engine::IDisposable {
public:
    BillboardPresenter(Engine::Transform* transform, const Engine::ICanvasCamera* camera, BillboardAxis axis);
    ~BillboardPresenter() override { Dispose(); }

    /// Turns once, then every frame's update.
    void Run();
    void Dispose() override;
    void SetAxis(BillboardAxis axis) { _axis = axis; }
    /// One turn; nothing once the transform is destroyed.
    void RefreshRotation();

private:
    Engine::Handle<Engine::Transform> _transform;
    const Engine::ICanvasCamera* _camera;
    BillboardAxis _axis;
    Engine::DisposablePtr _disposable;
};

/// Makes billboards for the level's game camera (one factory per level scene).
class BillboardPresenterFactory {
public:
    explicit BillboardPresenterFactory(const Engine::ICanvasCamera* camera) : _camera(camera) {}

    /// A billboard, not yet running.
    std::shared_ptr<BillboardPresenter> Create(Engine::Transform* transform, BillboardAxis axis) const;
    /// A running billboard; disposing it stops it.
    Engine::DisposablePtr CreateAndRun(Engine::Transform* transform, BillboardAxis axis) const;

private:
    const Engine::ICanvasCamera* _camera;
};

} // namespace Tarnvale::Gameplay::Ui
