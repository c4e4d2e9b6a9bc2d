#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "game/consumables/RewardAmountConfig.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Buildings {

/// One offer of the extra-consumables screen: `Consumable` names what can be bought and, in its
/// Amount, the factor on the short price row; `Price` names what pays and, in its Amount, the
/// price per unit bought.
struct ExtraConsumablePriceConfig {
    Consumables::RewardAmountConfig Consumable;
    Consumables::RewardAmountConfig Price;
};

/// The unit prices of the consumables an agent's price may lack.
class IExtraConsumablesPriceConfig {
public:
    virtual ~IExtraConsumablesPriceConfig() = default;
    virtual const std::vector<ExtraConsumablePriceConfig>& ConsumablePrices() const = 0;
    virtual void SetConsumablePrices(std::vector<ExtraConsumablePriceConfig> prices) = 0;
};

/// Per consumable name, the amount one rewarded advert gives.
class IRewardedAdConsumablesAmountConfig {
public:
    virtual ~IRewardedAdConsumablesAmountConfig() = default;
    virtual const std::vector<Consumables::RewardAmountConfig>& RewardedAdConsumablesAmounts() const = 0;
    virtual void SetRewardedAdConsumablesAmounts(std::vector<Consumables::RewardAmountConfig> amounts) = 0;
};

/// A building that can ask the extra-consumables screen for help with its price. The agent
/// outlives every screen it opens. Main thread only.
class IExtraConsumablesAgent {
public:
    virtual ~IExtraConsumablesAgent() = default;
    /// The agent's id; the screen's advert button asks for its advert under it.
    virtual const std::shared_ptr<World::WorldObjectId>& Id() const = 0;
    /// The full price the agent asks now, in row order; null when it asks none.
    virtual const std::vector<Consumables::RewardAmountConfig>* Price() const = 0;
    /// Null while the agent has no price (the screen then finds nothing short).
    virtual const IExtraConsumablesPriceConfig* ExtraConsumablesPriceConfig() const = 0;
    virtual const IRewardedAdConsumablesAmountConfig* RewardedAdConsumablesAmountConfig() const = 0;

    /// The agent's service look-up (its world object's container).
    template <typename T>
    std::shared_ptr<T> Resolve() const {
        return std::static_pointer_cast<T>(ResolveExtraConsumablesService(typeid(T)));
    }

protected:
    /// The instance bound to `type`; throws as the container does when there is none.
    virtual std::shared_ptr<void> ResolveExtraConsumablesService(std::type_index type) const = 0;
};

} // namespace Tarnvale::Gameplay::Buildings
