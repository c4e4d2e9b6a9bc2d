/*
 * Bridges the interstitial advert service to the HUD, so that the HUD need not know the
 * consumables' reward type. The HUD hands over its callbacks once, and the service then calls them
 * itself: the show callback passes through a small converting wrapper, the others go on unchanged.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/di/Inject.h"
#include "game/presentation/hud/IHudServices.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"

namespace Tarnvale::Startup {

/// The HUD's view of the interstitial adverts: the service's reward rows reach the HUD as
/// name and amount. Level object scope.
class HudInterstitials final : public Gameplay::Hud::IHudInterstitials {
public:
    using Inject = Engine::Inject<Services::Ads::IInterstitialsRewardedAdsService>;
    explicit HudInterstitials(std::shared_ptr<Services::Ads::IInterstitialsRewardedAdsService> interstitials)
        : _interstitials(std::move(interstitials)) {
        // The member is tested because the parameter was emptied by the move.
        if (!_interstitials)
            throw Engine::ArgumentNullException("interstitials");
    }

    void SubscribeShowScreen(ShowScreen showScreen, std::function<void()> forceHide,
                             std::function<void(bool)> showNoAdsIcon) override {
        _interstitials->SubscribeShowScreen(
            [showScreen = std::move(showScreen)](int seconds, const Consumables::RewardAmountConfig& reward) {
                // Built anew at each call from the reward row the service passes, so a row with
                // amount 5 reaches the HUD as its name and 5.
                showScreen(seconds, Gameplay::Hud::HudInterstitialReward{reward.Name, reward.Amount});
            },
            std::move(forceHide), std::move(showNoAdsIcon));
    }
    void SubscribeShowScreenPromo(std::function<void()> action) override {
        _interstitials->SubscribeShowScreenPromo(std::move(action));
    }

private:
    std::shared_ptr<Services::Ads::IInterstitialsRewardedAdsService> _interstitials;
};

} // namespace Tarnvale::Startup
