#pragma once

namespace Tarnvale::Services::Ads {

/// What the timed interstitial asks of the HUD before it shows: whether the shop is open. The HUD
/// presenter implements it.
class IInterstitialScreenReference {
public:
    virtual ~IInterstitialScreenReference() = default;
    /// True while the shop screen runs.
    virtual bool ShopScreenActive() const = 0;
};

} // namespace Tarnvale::Services::Ads
