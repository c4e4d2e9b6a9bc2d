#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace Tarnvale::World {

/// Marks the player's world-object flow, so that modules below the player (combat's equipment
/// service, ...) find the player among the registry's objects: the first added flow that is an
/// IPlayerFlow is the player. The player flow implements it.
class IPlayerFlow {
public:
    virtual ~IPlayerFlow() = default;
};

/// The player's death handling as the modules below it read it: the player's death component
/// (a component of the player's world object) implements it.
class IPlayerRespawnSource {
public:
    virtual ~IPlayerRespawnSource() = default;
    /// Emits once each time the player is brought back after a death. The pooled player object is
    /// reused, so one subscription serves every respawn; the subscriber disposes its handle.
    virtual Engine::Observable<Engine::Unit> OnRespawnAsObservable() const = 0;
};

} // namespace Tarnvale::World
