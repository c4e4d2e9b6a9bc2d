#pragma once

#include <memory>

#include "engine/core/Exceptions.h"
#include "game/presentation/hud/IHudServices.h"
#include "game/shop/liveops/ILiveopsService.h"

namespace Tarnvale::Startup {

/// The HUD's view of the live-ops packs. Level object scope; bound only when the level has a
/// live-ops service.
class HudLiveops final : public Gameplay::Hud::IHudLiveops {
public:
    explicit HudLiveops(std::shared_ptr<Shop::Liveops::ILiveopsService> liveops) : _liveops(std::move(liveops)) {
        if (!_liveops)
            throw Engine::ArgumentNullException("liveops");
    }

    void AttachInAppOfferPanel(Gameplay::Hud::InAppButton& button) override { _liveops->AttachInAppOfferPanel(&button); }
    void DetachInAppOfferPanel(Gameplay::Hud::InAppButton& button) override { _liveops->DetachInAppOfferPanel(&button); }

private:
    std::shared_ptr<Shop::Liveops::ILiveopsService> _liveops;
};

} // namespace Tarnvale::Startup
