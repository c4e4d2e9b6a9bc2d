#pragma once

#include <cstdint>

// The building and shop states that saved components hold; saved as their int values.
namespace Tarnvale::Persistence {

enum class CollectorBuildingState : std::int32_t { Work = 0, Done = 1 };
enum class CraftBuildingStates : std::int32_t { Idle = 0, Work = 1, Done = 2 };
enum class TradeBuildingState : std::int32_t { Idle = 0, Work = 1, Done = 2 };
enum class UnlockBuildingStates : std::int32_t { Idle = 0, Progress = 1, Claim = 2, Unlocked = 3 };
enum class UpgradeBuildingStates : std::int32_t { Idle = 0, Work = 1, Done = 2 };
enum class ShopSpecialItemStates : std::int32_t { Free = 0, RewardedAd = 1, Refresh = 2 };

} // namespace Tarnvale::Persistence
