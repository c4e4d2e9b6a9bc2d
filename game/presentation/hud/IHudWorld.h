#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/world/IUnlockBuilding.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::World {
class WorldObjectId;
}
namespace Tarnvale::Consumables {
struct RewardAmountConfig;
}

namespace Tarnvale::Gameplay::Hud {

/// The state of a craft building as the HUD reads it: the saved state itself.
using CraftBuildingStates = Persistence::CraftBuildingStates;

/// What the HUD needs of a craft building world object; the building's flow implements it.
/// Main thread only; everything lives as long as the building.
class IHudCraftBuilding {
public:
    virtual ~IHudCraftBuilding() = default;
    /// True when the building has a status view (only those count for the craft status button).
    virtual bool HasCraftBuildingView() const = 0;
    /// The saved state's current value; read every frame, so it must not allocate.
    virtual CraftBuildingStates CraftState() const = 0;
    /// The saved state; replays its value, then every change.
    virtual const Engine::IReadOnlyReactiveProperty<CraftBuildingStates>& CraftStateProperty() const = 0;
    /// Seconds left of the running batch (not above 0 while none runs); replays its value, then
    /// every change.
    virtual const Engine::IReadOnlyReactiveProperty<double>& CraftTimeLeft() const = 0;
    /// The config's product of one unit, and the seconds one unit takes.
    virtual const Consumables::RewardAmountConfig& CraftResult() const = 0;
    virtual float CraftDuration() const = 0;
    /// The units of the running (or finished) batch.
    virtual int CraftAmount() const = 0;
    /// The product's catalogue sprite; empty when the catalogue does not know it.
    virtual std::string CraftResultSprite() const = 0;
    /// Where the camera flies to focus the building.
    virtual Engine::Transform* CraftBuildingTransform() const = 0;
};

/// What the HUD needs of a trade building world object; the building's flow implements it.
class IHudTradeBuilding {
public:
    virtual ~IHudTradeBuilding() = default;
    /// The building's id, handed to the trade screen.
    virtual const World::WorldObjectId& TradeFlowId() const = 0;
    /// Emits each time an agent enters the building's trade interactable. The subscriber disposes
    /// its handle; disposing it after the building is gone is safe.
    virtual Engine::Observable<Engine::Unit> OnEnterInteractAsObservable() const = 0;
};

/// What the HUD needs of an unlockable building (the expeditions' car and expedition buildings).
class IHudUnlockBuilding {
public:
    virtual ~IHudUnlockBuilding() = default;
    /// The saved state; replays its value, then every change. Lives as long as the building.
    virtual const Engine::IReadOnlyReactiveProperty<World::UnlockBuildingStates>& StateProperty() const = 0;
    /// Emits each time the player enters the building's interactable. A building whose own view
    /// already opens the expedition screens there answers a stream that never emits.
    virtual Engine::Observable<Engine::Unit> OnEnterInteractAsObservable() const = 0;
};

/// The guided progression's notification component as the HUD reads it.
class IHudTutorialNotification {
public:
    virtual ~IHudTutorialNotification() = default;
    /// True while no expedition of the first group has been completed.
    virtual bool FirstNotification() const = 0;
    /// The pickup-expeditions step's events: the car building id it points at, or none.
    virtual Engine::Observable<std::shared_ptr<World::WorldObjectId>> OnTutorialStepPickupExpeditionsEventAsObservable() const = 0;
};

/// What the HUD needs of the player's death handling (the player's `PlayerDie`).
class IHudPlayer {
public:
    virtual ~IHudPlayer() = default;
    /// Emits once each time the player's death animation has ended.
    virtual Engine::Observable<Engine::Unit> OnDeathAfterAnimEndPlayerAsObservable() const = 0;
    /// Brings the player back at its spawn point; the HUD starts it without awaiting.
    virtual Engine::Task<> RespawnPlayerAsync() = 0;
    /// The number of enemies that have the player as their target now; the combat music reads it
    /// every frame.
    virtual const Engine::IReadOnlyReactiveProperty<int>& EnemiesCount() const = 0;
    /// The player's transform, which the off-screen indicators measure from; read every frame,
    /// so it must not allocate.
    virtual Engine::Transform* PlayerTransform() const = 0;
};

/// What the HUD reads of the level's world objects. The world's adapter implements it; it
/// outlives the HUD presenter. Main thread only.
class IHudWorld {
public:
    virtual ~IHudWorld() = default;
    /// True while at least one craft building with a status view is not idle. Polled every
    /// frame: walks the registry and allocates nothing.
    virtual bool AnyCraftBuildingWorkingOrDone() const = 0;
    /// The craft buildings in the world now, in registry order (the craft status screen lists
    /// them when it opens).
    virtual std::vector<IHudCraftBuilding*> CraftBuildings() const { return {}; }
    /// The trade buildings in the world now, in registry order.
    virtual std::vector<IHudTradeBuilding*> TradeBuildings() const = 0;
    /// Every trade building added to the world from now on.
    virtual Engine::Observable<IHudTradeBuilding*> OnTradeBuildingAddedAsObservable() const = 0;
    /// The first player of the world, or null when the level has none. Polled every frame by the
    /// combat music: looks again only when the world's objects changed, and allocates nothing.
    virtual IHudPlayer* FindPlayer() const = 0;
    /// The unlockable building with that id, or null while the world holds none. Polled every
    /// frame by the expeditions buttons: allocates nothing.
    virtual IHudUnlockBuilding* FindUnlockBuilding(const World::WorldObjectId& id) const {
        (void)id;
        return nullptr;
    }
    /// The notification component of the first guided-progression runner, or null.
    virtual IHudTutorialNotification* FindTutorialNotification() const { return nullptr; }
};

} // namespace Tarnvale::Gameplay::Hud
