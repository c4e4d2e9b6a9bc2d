/*
 * Wraps a run of the map in two temporary states: blocked player input and hidden off-screen
 * indicators. OnRun sets both before it starts the screen. OnStop takes the screen down first and
 * then restores both.
 */
#include "game/presentation/minimap/MinimapScreenPresenter.h"

#include "engine/rx/IDisposable.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"

namespace Tarnvale::Gameplay::Minimap {

MinimapScreenPresenter::MinimapScreenPresenter(Ui::ScreenFactory& factory, Ui::IPlayerInputBlocker& input,
                                               IMinimapCameraSource& cameras, World::WorldObjectsService& world,
                                               Indicators::OffscreenIndicatorsService* offscreen,
                                               MinimapIndicatorsService& indicators)
    : Ui::ScreenPresenterBase<MinimapScreen>(factory), _input(input), _cameras(cameras), _world(world),
      _offscreen(offscreen), _indicators(indicators) {}

void MinimapScreenPresenter::OnRun(Engine::CancellationToken) {
    _blockInput = _input.BlockInput();
    // The off-screen service is optional, so both hooks test it.
    if (_offscreen)
        _offscreen->SetIndicatorsVisible(false);
    // The close stream is watched only after the run starts, so a map without a player stops here.
    if (!Screen()->Run(_cameras, _world, _indicators))
        Stop();
}

void MinimapScreenPresenter::OnStop() {
    if (MinimapScreen* screen = Screen())
        screen->Stop();
    if (_offscreen)
        _offscreen->SetIndicatorsVisible(true);
    // The block lasts as long as this handle is undisposed. Moving it out first means a repeated
    // OnStop does not release it twice.
    if (auto block = std::move(_blockInput))
        block->Dispose();
}

} // namespace Tarnvale::Gameplay::Minimap
