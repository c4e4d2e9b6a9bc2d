#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// What the interstitial service asks of the HUD presenter.
class IInterstitialScreenReference {
public:
    virtual ~IInterstitialScreenReference() = default;
    virtual bool ShopScreenActive() const = 0;
};

} // namespace Tarnvale::Standins
