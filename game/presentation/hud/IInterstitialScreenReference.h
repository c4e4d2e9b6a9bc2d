#pragma once

#include "game/services/ads/IInterstitialScreenReference.h"

namespace Tarnvale::Gameplay::Hud {

/// The HUD implements the timed interstitial's question (is the shop open?).
using IInterstitialScreenReference = Services::Ads::IInterstitialScreenReference;

} // namespace Tarnvale::Gameplay::Hud
