#pragma once

#include <memory>

#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Combat {

class UpgradeFlow;
class WeaponAgent;

/// One owned weapon as the weapon screens show it: the weapon's id, the agent that owns it and the
/// level's upgrade object of that weapon (null when the level has none).
struct WeaponInfo {
    UpgradeFlow* Upgrade = nullptr;
    Combat::WeaponAgent* WeaponAgent = nullptr;
    std::shared_ptr<World::WorldObjectId> WeaponId;
};

} // namespace Tarnvale::Gameplay::Combat
