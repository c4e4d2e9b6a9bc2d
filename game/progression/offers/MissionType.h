#pragma once

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

/// The kind of goal an offer is asked for; each asker reports its constant.
enum class MissionType : int { Collect = 0, CraftBuilding = 1, UnlockBuilding = 2, UpgradeBuilding = 3, WorldObject = 4 };

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
