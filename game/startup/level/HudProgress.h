/*
 * Narrows the level's booster, quest, shop and camera targeting services to the small interfaces
 * that the HUD reads. Each adapter shares ownership of its service, refuses a null one when it is
 * built, and asks the service afresh at every call, so the HUD sees current values and no copy can
 * go stale. Most calls are plain reads; the HUD acts on the level through the damage boost and the
 * camera requests.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/buildings/boosters/BoosterService.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/presentation/hud/IHudStatus.h"
#include "game/persistence/catalogue/BoosterPersistentComponents.h"
#include "game/presentation/hud/IHudProgress.h"
#include "game/quests/QuestsService.h"
#include "game/shop/service/ShopService.h"

namespace Tarnvale::Startup {

/// The HUD's booster panels over the level's boosters. Level object scope; main thread only.
class HudBoosters final : public Gameplay::Hud::IHudBoosters {
public:
    explicit HudBoosters(std::shared_ptr<Gameplay::Buildings::BoosterService> boosters) : _boosters(std::move(boosters)) {
        // Failing here, at construction, lets the reads below use the pointer without a check.
        if (!_boosters)
            throw Engine::ArgumentNullException("boosters");
    }

    // Comes from the booster's config, so it can be read whether or not the boost is running;
    // IsSpeedBoosted tells whether it is.
    float SpeedUpMultiplier() const override { return _boosters->SpeedUpBooster().Config().SpeedUpMultiplier; }
    bool IsSpeedBoosted() const override { return _boosters->SpeedUpBooster().IsSpeedBoosted(); }
    // Time left and duration come from the same booster, so a panel can divide them: 15 left of 60
    // is a quarter.
    float SpeedUpActiveTimeLeft() const override { return _boosters->SpeedUpBooster().GetActiveTimeLeft(); }
    float SpeedUpActiveDuration() const override { return _boosters->SpeedUpBooster().GetActiveTimeDuration(); }
    int DamageBoostMultiplier() const override { return _boosters->DamageBooster().Config().DamageBoostMultiplier; }
    // Running, available and boosted are three separate answers of the damage booster; one should
    // not be used in place of another.
    bool IsDamageBoosterRunning() const override { return _boosters->DamageBooster().IsRunning(); }
    bool IsDamageBoostAvailable() const override { return _boosters->DamageBooster().IsDamageBoostAvailable(); }
    // The time left for showing the offer, read apart from DamageActiveTimeLeft, which belongs to
    // the boost itself.
    float DamageShowTimeLeft() const override { return _boosters->DamageBooster().GetShowTimeLeft(); }
    bool IsDamageBoosted() const override { return _boosters->DamageBooster().IsDamageBoosted(); }
    float DamageActiveTimeLeft() const override { return _boosters->DamageBooster().GetActiveTimeLeft(); }
    float DamageActiveDuration() const override { return _boosters->DamageBooster().GetActiveTimeDuration(); }
    // Reads the saved component, which may be absent; without one the answer is false, as if the
    // first boost were already past.
    bool IsFirstDamageBoost() const override {
        const auto& saved = _boosters->DamageBooster().DamageBoosterPersistentComponent();
        return saved && saved->IsFirstDamageBoost;
    }
    // The one call of this adapter that changes the level's state.
    void DamageBoost() override { _boosters->DamageBooster().DamageBoost(); }

private:
    std::shared_ptr<Gameplay::Buildings::BoosterService> _boosters;
};

/// The HUD quests button's read of the level's quests. Level object scope; main thread only.
class HudQuests final : public Gameplay::Hud::IHudQuests {
public:
    explicit HudQuests(std::shared_ptr<Gameplay::Quests::QuestsService> quests) : _quests(std::move(quests)) {
        if (!_quests)
            throw Engine::ArgumentNullException("quests");
    }
    bool IsInitialized() const override { return _quests->IsInitialized(); }
    // The level set in the quests' config, not the weapon level the player has reached.
    int WeaponLevel() const override { return _quests->Config().WeaponLevel; }
    // Passes on the service's own property rather than a copy, so a caller must not use the
    // reference after the service is gone.
    const Engine::IReadOnlyReactiveProperty<bool>& AnyQuestOrProgressIsCompleted() const override {
        return _quests->AnyQuestOrProgressIsCompleted();
    }

private:
    std::shared_ptr<Gameplay::Quests::QuestsService> _quests;
};

/// The HUD shop button's read of the level's shop. Level object scope; main thread only.
class HudShop final : public Gameplay::Hud::IHudShop {
public:
    explicit HudShop(std::shared_ptr<Shop::ShopService> shop) : _shop(std::move(shop)) {
        if (!_shop)
            throw Engine::ArgumentNullException("shop");
    }
    /// Once the shop has built its offer, so the button's first mark reads the slots.
    bool IsShopAvailable() const override { return _shop->IsShopAvailable() && _shop->GetSpecialItems(); }
    int WeaponLevel() const override { return _shop->GetConfig().WeaponLevel; }
    bool AnySpecialItemFree() const override { return _shop->AnySpecialItemFree(); }
    // Drops the changed item and keeps the signal: three item changes give three units. The
    // listener reads the new state through AnySpecialItemFree.
    Engine::Observable<Engine::Unit> OnSpecialItemStateChangedAsObservable() const override {
        return _shop->OnSpecialItemStateChangeAsObservable().Select(
            [](const std::shared_ptr<Shop::ShopSpecialItemInfo>&) { return Engine::Unit{}; });
    }

private:
    std::shared_ptr<Shop::ShopService> _shop;
};

/// The HUD's camera requests over the level's camera targeting.
class HudCameraTargeting final : public Gameplay::Hud::IHudCameraTargeting {
public:
    explicit HudCameraTargeting(std::shared_ptr<Gameplay::Interaction::ICameraTargetingService> cameras)
        : _cameras(std::move(cameras)) {
        if (!_cameras)
            throw Engine::ArgumentNullException("cameras");
    }
    // The result is a handle even when the service returns none, so the HUD need not test it for
    // null.
    std::shared_ptr<Gameplay::Hud::IHudCameraTargetHandle> Enqueue(Engine::Transform* target) override {
        return std::make_shared<Handle>(_cameras->Enqueue(target));
    }

private:
    // Wraps the service's handle. It has no destructor of its own, so dropping it does not call
    // Finish; the holder must do that.
    class Handle final : public Gameplay::Hud::IHudCameraTargetHandle {
    public:
        explicit Handle(std::shared_ptr<Gameplay::Interaction::ICameraTargetingHandle> handle) : _handle(std::move(handle)) {}
        // With no request behind it the handle counts as focused, so a caller that waits for the
        // focus goes on instead of waiting forever.
        bool IsFocused() const override { return !_handle || _handle->IsFocused(); }
        void Finish() override {
            // Without a request there is nothing to end, and the call does nothing.
            if (_handle)
                _handle->Finish();
        }

    private:
        std::shared_ptr<Gameplay::Interaction::ICameraTargetingHandle> _handle;
    };
    std::shared_ptr<Gameplay::Interaction::ICameraTargetingService> _cameras;
};

} // namespace Tarnvale::Startup
