#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::World {
class PickupablesPool;
}
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
class OffscreenIndicatorsService;
} // namespace Tarnvale::Gameplay::Indicators

namespace Tarnvale::Gameplay::Pickup {

class PickupFlow;

/// The pickup's spinning skin, popped from the level's PickupablesPool under the pickup's own id
/// and turned `_rotateSpeed` degrees every frame (per frame, not per second). With an indicator id
/// it keeps an off-screen indicator with the first row's consumable icon while not collected; a
/// pickup whose first row is no consumable shows none. The spin loop allocates nothing.
class PickupView : public World::WorldObjectComponentBase {
public:
    PickupView() = default;
    PickupView(const PickupView& other)
        : WorldObjectComponentBase(other), _skinRoot(other._skinRoot), _rotateSpeed(other._rotateSpeed),
          _offscreenIndicatorId(other._offscreenIndicatorId) {}
    ~PickupView() override;

    /// Passes the flag to the current indicator; nothing without one.
    void SetVisibleOffscreenIndicator(bool isVisible);
    /// The skin popped for this run, or null.
    Engine::GameObject* Skin() const { return _skin; }
    Indicators::OffscreenIndicator* OffscreenIndicator() const { return _offscreenIndicator; }

    /// Authoring, for objects built by code.
    void Set(Engine::Transform* skinRoot, float rotateSpeed, std::string offscreenIndicatorId) {
        _skinRoot = skinRoot;
        _rotateSpeed = rotateSpeed;
        _offscreenIndicatorId = std::move(offscreenIndicatorId);
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PickupView>& Fields();

protected:
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;

private:
    Engine::Task<> RunLoopAsync(Engine::CancellationToken ct);
    void UpdateOffscreenIndicator(bool isEnabled);

    Engine::Transform* _skinRoot = nullptr;
    float _rotateSpeed = 0.0f;
    std::string _offscreenIndicatorId;

    PickupFlow* _flow = nullptr;
    World::PickupablesPool* _pool = nullptr;
    std::shared_ptr<Indicators::OffscreenIndicatorsService> _offscreenIndicatorsService;
    Indicators::OffscreenIndicator* _offscreenIndicator = nullptr;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    Engine::GameObject* _skin = nullptr;
};

} // namespace Tarnvale::Gameplay::Pickup
