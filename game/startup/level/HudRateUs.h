#pragma once

#include <memory>

#include "game/services/ratings/IRateUsService.h"

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
class ScreenFactory;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Startup {

/// Opens the rate-us screen through the HUD's RateUs kind: each opening hands the kind a maker of
/// a `RateUsPresenter` around the asking service, then opens it (open type Auto). The HUD, the
/// ledger, the factory and the service live in the level's scope as long as this adapter.
class HudRateUs final : public Services::Ratings::IRateUsScreenOpener {
public:
    HudRateUs(std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> hud,
              std::shared_ptr<Consumables::ConsumablesService> consumables,
              std::shared_ptr<const Consumables::ConsumablesData> consumablesData,
              std::shared_ptr<Gameplay::Ui::ScreenFactory> factory, std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> input);

    void ShowRateUs(Services::Ratings::IRateUsService& service) override;

private:
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _hud;
    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<const Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<Gameplay::Ui::ScreenFactory> _factory;
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> _input;
};

} // namespace Tarnvale::Startup
