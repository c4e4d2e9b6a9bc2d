#pragma once

#include <memory>

#include "engine/rx/Observable.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// The player's equipment levels as the player's skin reads them; the equipment service
/// implements it. Read at the player's init and on every level change, so it may look up saves.
class IEquipmentLevels {
public:
    virtual ~IEquipmentLevels() = default;
    /// `id` is set and a saved level exists for it.
    virtual bool HasLevel(const WorldObjectId* id) const = 0;
    /// The saved level of an item HasLevel accepts (-1 = not owned); -1 for any other id.
    virtual int LevelOf(const WorldObjectId& id) const = 0;
    /// Emits the id of every item whose level changed. Subscribers dispose their handles.
    virtual Engine::Observable<std::shared_ptr<const WorldObjectId>> OnLevelChangeAsObservable() const = 0;
};

} // namespace Tarnvale::World
