#pragma once

namespace Tarnvale::Gameplay::Hud {

/// What the interstitial adverts ask of the HUD before they show: whether the shop is open.
class IInterstitialScreenReference {
public:
    virtual ~IInterstitialScreenReference() = default;
    /// True while the shop screen runs.
    virtual bool ShopScreenActive() const = 0;
};

} // namespace Tarnvale::Gameplay::Hud
