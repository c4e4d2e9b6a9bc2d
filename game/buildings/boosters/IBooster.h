#pragma once

#include <string>
#include <utility>

#include "game/consumables/RewardAmountConfig.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/persistence/PersistenceId.h"

namespace Tarnvale::Gameplay::Buildings {

/// A booster taken at a world pickup, as its pickup and popup see it.
class IBooster {
public:
    virtual ~IBooster() = default;
    /// Never taken yet: the offer is free.
    virtual bool IsFirstTime() const = 0;
    /// What the offer costs instead of a rewarded advert.
    virtual const Consumables::RewardAmountConfig& Price() const = 0;
    virtual const std::string& AdsLocation() const = 0;
    /// The saved-object id, also the rewarded-advert placement id.
    virtual const Persistence::PersistenceId& GetBoosterId() const = 0;
    /// The player took the booster: apply it now.
    virtual void ActiveBooster() = 0;
    /// The name in the offer popup: the binding and its fallback text.
    virtual std::pair<const Localization::DynamicLocalizationBinding*, std::string> BoosterLabel() const = 0;
};

/// A pickup world object of a booster.
class IBoosterFlow {
public:
    virtual ~IBoosterFlow() = default;
    /// Set when the player takes the booster at this pickup.
    virtual bool IsUsed() const = 0;
    virtual void SetIsUsed(bool value) = 0;
    virtual IBooster* Booster() const = 0;
};

} // namespace Tarnvale::Gameplay::Buildings
