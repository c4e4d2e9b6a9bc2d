#pragma once

#include <vector>

#include "game/consumables/RewardAmountConfig.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Consumables {
class ConsumableData;
}

namespace Tarnvale::Gameplay::Buildings {

/// Where a building measured in consumables stands; each building maps its own states onto these.
enum class ConsumableFlowState { Idle = 0, InProgress = 1, Completed = 2 };

/// A building whose progress is measured in consumables (unlock, craft, weapon upgrade), as the
/// guided steps and the task screen read it. Main thread only.
class IConsumableFlow {
public:
    virtual ~IConsumableFlow() = default;
    /// Idle before the first step, InProgress while it works, Completed when done.
    virtual ConsumableFlowState GetConsumableFlowState() const = 0;
    /// The price rows; null for a building without a config.
    virtual const std::vector<Consumables::RewardAmountConfig>* Price() const = 0;
    /// Units of `data`'s consumable that count towards the row `entry` now; `entry` must be a row
    /// of Price() (ArgumentOutOfRangeException otherwise).
    virtual int GetCurrentAmount(const Consumables::RewardAmountConfig& entry, const Consumables::ConsumableData& data) = 0;
    /// GetCurrentAmount(entry, data) >= amount.
    bool IsMaxConsumableCount(const Consumables::RewardAmountConfig& entry, const Consumables::ConsumableData& data,
                              int amount) {
        return GetCurrentAmount(entry, data) >= amount;
    }
    /// The building's own transform: a target for arrows and the camera focus.
    virtual Engine::Transform* GetTransform() const = 0;
};

} // namespace Tarnvale::Gameplay::Buildings
