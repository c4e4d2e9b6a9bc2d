#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace Tarnvale::Core {
class ScriptableId;
}

namespace Tarnvale::Gameplay::Hud {

/// What the quests button's unlock reads of the quests service. Main thread only.
class IHudQuests {
public:
    virtual ~IHudQuests() = default;
    /// False while the level has no quests: the button then stays hidden.
    virtual bool IsInitialized() const = 0;
    /// The weapon level (1-based) from which the quests button shows.
    virtual int WeaponLevel() const = 0;
    /// True while some quest or the progress track has a reward to take; replays its value.
    virtual const Engine::IReadOnlyReactiveProperty<bool>& AnyQuestOrProgressIsCompleted() const = 0;
};

/// The states of the shop's special items (the shop's own int values).
enum class ShopSpecialItemStates : int { Free = 0, RewardedAd = 1, Refresh = 2 };

/// What the shop button's unlock reads of the shop service. Main thread only.
class IHudShop {
public:
    virtual ~IHudShop() = default;
    virtual bool IsShopAvailable() const = 0;
    /// The weapon level (1-based) from which the shop button shows.
    virtual int WeaponLevel() const = 0;
    /// Whether at least one special item is Free now.
    virtual bool AnySpecialItemFree() const = 0;
    /// Emits each time a special item's state changes.
    virtual Engine::Observable<Engine::Unit> OnSpecialItemStateChangedAsObservable() const = 0;
};

/// What the HUD's booster panels read of the level's boosters, polled once per frame: nothing
/// here allocates. Main thread only.
class IHudBoosters {
public:
    virtual ~IHudBoosters() = default;
    // The speed-up booster.
    virtual float SpeedUpMultiplier() const = 0;
    virtual bool IsSpeedBoosted() const = 0;
    virtual float SpeedUpActiveTimeLeft() const = 0;
    virtual float SpeedUpActiveDuration() const = 0;
    // The damage booster.
    virtual int DamageBoostMultiplier() const = 0;
    /// False until the booster's timeline has found the player's weapon.
    virtual bool IsDamageBoosterRunning() const = 0;
    /// True while the offer window is open.
    virtual bool IsDamageBoostAvailable() const = 0;
    virtual float DamageShowTimeLeft() const = 0;
    virtual bool IsDamageBoosted() const = 0;
    virtual float DamageActiveTimeLeft() const = 0;
    virtual float DamageActiveDuration() const = 0;
    /// The saved mark of the first (free) boost taken.
    virtual bool IsFirstDamageBoost() const = 0;
    /// Takes the open offer; nothing outside an offer window.
    virtual void DamageBoost() = 0;
};

} // namespace Tarnvale::Gameplay::Hud
