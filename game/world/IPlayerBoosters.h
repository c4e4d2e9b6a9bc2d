#pragma once

#include "engine/rx/Observable.h"

namespace Tarnvale::World {

/// The edges of the level's speed and damage boosters as the player's skin reads them; the
/// booster service implements it. The streams carry edges only: no value at subscription.
class IPlayerBoosters {
public:
    virtual ~IPlayerBoosters() = default;
    /// True when a speed boost starts, false when it ends. Subscribers dispose their handles.
    virtual Engine::Observable<bool> OnSpeedUpBoostedAsObservable() const = 0;
    /// True when a damage boost becomes active, false when it ends.
    virtual Engine::Observable<bool> OnDamageBoostedAsObservable() const = 0;
};

} // namespace Tarnvale::World
