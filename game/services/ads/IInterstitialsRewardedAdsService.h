#pragma once

#include <functional>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/services/ads/IInterstitialScreenReference.h"

namespace Tarnvale::Services::Ads {

struct InterstitialConfig;

/// What the rate-us prompt reads of the timed interstitial.
class IInterstitialRateUs {
public:
    virtual ~IInterstitialRateUs() = default;
    /// The interstitial's config record, which carries the rate-us settings.
    virtual const InterstitialConfig& RateUsConfig() const = 0;
    /// Application starts counted so far, this one included.
    virtual int Sessions() const = 0;
};

/// The timed rewarded interstitial of a level and the no-ads flag. Calling order: `Init` during the
/// level's initialisation, the HUD's two subscriptions, then `Run` with the level's token. Main thread.
class IInterstitialsRewardedAdsService : public IInterstitialRateUs, public Engine::IDisposable {
public:
    using ShowScreen = std::function<void(int seconds, const Consumables::RewardAmountConfig& reward)>;

    /// Reads the config record and the saved state; a missing record throws the config lookup's
    /// error, a record the loop cannot use is logged and keeps the loop from starting.
    virtual void Init(IInterstitialScreenReference& interstitialScreenReference) = 0;
    /// The loop; ends with the token, at the no-ads flag, or at once when it cannot run.
    virtual Engine::Task<> Run(Engine::CancellationToken ct) = 0;
    /// Stores the HUD's three callbacks, replacing earlier ones: the pre-roll screen (seconds
    /// left, the reward), its forced hide, and the no-ads icon. Each may be empty.
    virtual void SubscribeShowScreen(ShowScreen showScreen, std::function<void()> forceHide,
                                     std::function<void(bool)> showNoAdsIcon) = 0;
    /// Stores the callback that opens the no-ads promo.
    virtual void SubscribeShowScreenPromo(std::function<void()> showPromo) = 0;
    virtual bool IsNoAdsPurchased() const = 0;
    /// The config's `Enabled`.
    virtual bool Activated() const = 0;
    virtual const std::vector<Consumables::RewardAmountConfig>& ShopReward() const = 0;
    /// The most reward toasts flown for one reward.
    virtual int MaxFlyups() const = 0;
    /// Sets the no-ads flag and writes the shared storage at once; the loop ends at its next pass.
    virtual void Purchase() = 0;
};

} // namespace Tarnvale::Services::Ads
