#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "game/world/ITargetDescriptionTutorialComponent.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Persistence {
class LevelPersistenceService;
}
namespace Tarnvale::World {
class WorldObjectsService;
}
namespace Tarnvale::Gameplay::Pickup {
class PickupFlow;
}

namespace Tarnvale::Gameplay::Combat {

/// Releases the pickup placed under its object when the object's health reaches 0: the pickup is
/// added to the registry, run, detached, and thrown along one jump to a random landing point (or
/// to the player's x and z, at its own height). Its id is made from the owner's object name, so
/// its saved collected flag outlives restarts: a collected drop is never released again, and the
/// drop of an object saved dead is back at its placed position, without a throw. Droppers of one
/// level need unique names.
class DropPickupableOnDeath : public World::WorldObjectComponentBase, public World::ITargetDescriptionTutorialComponent {
public:
    static constexpr float kDefaultFlightPower = 5.0f;

    DropPickupableOnDeath() = default;
    DropPickupableOnDeath(const DropPickupableOnDeath& other)
        : WorldObjectComponentBase(other), _pickupFlow(other._pickupFlow), _endPositionPoints(other._endPositionPoints),
          _flightPower(other._flightPower), _flightDuration(other._flightDuration) {}
    ~DropPickupableOnDeath() override;

    Pickup::PickupFlow* PickupFlow() const { return _pickupFlow; }
    /// True when the pickup's saved collected flag is set.
    bool TargetIsCompleted() const override;

    /// The release; `withJump` throws the pickup toward its landing target.
    Engine::Task<> OnDeathAsync(Engine::CancellationToken ct, bool withJump);

    /// Authoring, for objects built by code.
    void Set(Pickup::PickupFlow* pickup, std::vector<Engine::Transform*> endPositionPoints, float flightPower,
             float flightDuration) {
        _pickupFlow = pickup;
        _endPositionPoints = std::move(endPositionPoints);
        _flightPower = flightPower;
        _flightDuration = flightDuration;
    }

    static const Engine::FieldList<DropPickupableOnDeath>& Fields();

protected:
    /// Hides the pickup and gives it the id of the owner's name; InvalidOperationException naming
    /// the object when no pickup is authored.
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;

private:
    void EndWatch();

    Pickup::PickupFlow* _pickupFlow = nullptr;
    std::vector<Engine::Transform*> _endPositionPoints;
    float _flightPower = kDefaultFlightPower;
    float _flightDuration = 0.0f;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    Engine::DisposablePtr _disposable;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
};

} // namespace Tarnvale::Gameplay::Combat
