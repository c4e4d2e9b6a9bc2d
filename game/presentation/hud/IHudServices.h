#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/core/ids/Guid.h"

namespace Tarnvale::Gameplay::Hud {

class InAppButton;

/// What the minimap indicators service tells the HUD.
class IHudMinimapIndicators {
public:
    virtual ~IHudMinimapIndicators() = default;
    /// The consumable whose first unit unlocks the minimap button; none shows it at once.
    virtual std::optional<Core::Guid> GetConsumableId() const = 0;
};

/// The reward an interstitial announces.
struct HudInterstitialReward {
    std::string ConsumableName;
    int Amount = 0;
};

/// The interstitial adverts' hooks into the HUD. Each Subscribe replaces the callbacks stored
/// before. The service calls them on the main thread only; the callbacks the HUD hands in stay
/// safe to call after the HUD is gone (they then do nothing).
class IHudInterstitials {
public:
    using ShowScreen = std::function<void(int seconds, const HudInterstitialReward& reward)>;

    virtual ~IHudInterstitials() = default;
    /// `showScreen` some seconds before an interstitial; `forceHide` when one comes due while the
    /// shop is open; `showNoAdsIcon` shows (true) or hides (false) the HUD's no-ads button.
    virtual void SubscribeShowScreen(ShowScreen showScreen, std::function<void()> forceHide,
                                     std::function<void(bool)> showNoAdsIcon) = 0;
    /// Called when the no-ads promotion is due.
    virtual void SubscribeShowScreenPromo(std::function<void()> action) = 0;
};

/// The live-ops packs' hold on the HUD's in-app offer button.
class IHudLiveops {
public:
    virtual ~IHudLiveops() = default;
    /// Takes over the button's visibility and click; attaching the attached button does nothing.
    virtual void AttachInAppOfferPanel(InAppButton& button) = 0;
    /// Releases the button when it is the attached one.
    virtual void DetachInAppOfferPanel(InAppButton& button) = 0;
};

} // namespace Tarnvale::Gameplay::Hud
