#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace Tarnvale::World {

/// An upgradable world object's saved level as lower modules read it (the player's speed follows
/// the speed upgrade's); the combat module's upgrade flow implements it.
class IUpgradeLevelSource {
public:
    virtual ~IUpgradeLevelSource() = default;
    /// The stored, 0-based level; notifies on every raise. Valid between the object's Init and Clear.
    virtual const Engine::IReadOnlyReactiveProperty<int>& StoredLevelProperty() const = 0;
};

} // namespace Tarnvale::World
