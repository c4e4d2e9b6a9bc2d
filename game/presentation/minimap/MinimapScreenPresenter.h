#pragma once

#include <memory>

#include "game/presentation/minimap/MinimapScreen.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class IDisposable;
}
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicatorsService;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
}

namespace Tarnvale::Gameplay::Minimap {

/// Runs the minimap from the HUD's map button: the player's input is blocked and the off-screen
/// indicators hidden while it is open; game time is not paused. One per base level. Every service
/// outlives the presenter.
class MinimapScreenPresenter final : public Ui::ScreenPresenterBase<MinimapScreen> {
public:
    MinimapScreenPresenter(Ui::ScreenFactory& factory, Ui::IPlayerInputBlocker& input, IMinimapCameraSource& cameras,
                           World::WorldObjectsService& world, Indicators::OffscreenIndicatorsService* offscreen,
                           MinimapIndicatorsService& indicators);

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    Ui::IPlayerInputBlocker& _input;
    IMinimapCameraSource& _cameras;
    World::WorldObjectsService& _world;
    Indicators::OffscreenIndicatorsService* _offscreen;
    MinimapIndicatorsService& _indicators;
    std::shared_ptr<Engine::IDisposable> _blockInput;
};

} // namespace Tarnvale::Gameplay::Minimap
