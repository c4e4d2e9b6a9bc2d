/*
 * Registers the tutorial's screen presenter, highlight component and trade-step query with the
 * container it is given.
 */
#include "game/progression/TutorialInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/progression/guidance/HighlightInfoComponent.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/progression/steps/TradeTutorialStep.h"
#include "game/world/ILevelRun.h"

namespace Tarnvale::Gameplay::Tutorial {

// The list is built on the first call and shared afterwards. It names no field, so the installer
// has nothing to author.
const Engine::FieldList<TutorialInstaller>& TutorialInstaller::Fields() {
    static const Engine::FieldList<TutorialInstaller> fields = Engine::FieldList<TutorialInstaller>("TutorialInstaller");
    return fields;
}

void TutorialInstaller::InstallBindings(Engine::DiContainer& container) {
    // Bound under its own type as well as its interfaces, whereas the two below can be asked for
    // by interface only.
    container.BindInterfacesAndSelfTo<TutorialScreenPresenter>();
    container.BindInterfacesTo<HighlightInfoComponent>();
    // The trade screen asks it whether the running step opens a tutorial-locked offer.
    container.BindInterfacesTo<TradeTutorialSteps>();
}

} // namespace Tarnvale::Gameplay::Tutorial
