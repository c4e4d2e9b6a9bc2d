#include "game/startup/standins/HudStandinsInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/startup/standins/GameplayScreenPresenter.h"
#include "game/startup/standins/ToastsService.h"

namespace Tarnvale::Standins {

void HudStandinsInstaller::InstallBindings(Engine::DiContainer& container) {
    container.Bind<GameplayScreenPresenter, IInterstitialScreenReference>().To<GameplayScreenPresenter>();
    container.Bind<ToastsService>();
}

} // namespace Tarnvale::Standins
