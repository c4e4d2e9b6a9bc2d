#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::World {
class PickupablesPool;
}

namespace Tarnvale::Gameplay::Buildings {

class IBoosterFlow;

/// The look of a booster pickup: its skin from the level's pickupables pool under the pickup's
/// id, spinning about its up axis while the pickup runs. It sits on a booster pickup flow; on any
/// other flow its init fails naming the object.
class BoosterPickupView : public World::WorldObjectComponentBase {
public:
    BoosterPickupView() = default;
    BoosterPickupView(const BoosterPickupView& other)
        : WorldObjectComponentBase(other), _skinRoot(other._skinRoot), _rotateSpeed(other._rotateSpeed) {}
    ~BoosterPickupView() override;

    Engine::GameObject* Skin() const { return _skin; }
    IBoosterFlow* BoosterFlow() const { return _boosterFlow; }

    /// Authoring, for objects built by code.
    void Set(Engine::Transform* skinRoot, float rotateSpeed) {
        _skinRoot = skinRoot;
        _rotateSpeed = rotateSpeed;
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<BoosterPickupView>& Fields();

protected:
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;

private:
    Engine::Task<> RotateAsync(Engine::CancellationToken ct);

    Engine::Transform* _skinRoot = nullptr;
    /// Degrees per frame.
    float _rotateSpeed = 0.0f;
    IBoosterFlow* _boosterFlow = nullptr;
    World::PickupablesPool* _pool = nullptr;
    Engine::GameObject* _skin = nullptr;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
};

} // namespace Tarnvale::Gameplay::Buildings
