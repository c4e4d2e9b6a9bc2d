#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include "game/startup/standins/IInterstitialScreenReference.h"
namespace Tarnvale::Standins {

/// Least form of the HUD presenter: no screen, never showing the shop.
class GameplayScreenPresenter : public StandinService, public IInterstitialScreenReference {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit GameplayScreenPresenter(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "GameplayScreenPresenter") {}
    void Run() { Record("Run"); }
    bool ShopScreenActive() const override { return false; }
};

} // namespace Tarnvale::Standins
