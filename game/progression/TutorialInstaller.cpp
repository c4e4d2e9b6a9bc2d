#include "game/progression/TutorialInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/progression/screen/TutorialScreenPresenter.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<TutorialInstaller>& TutorialInstaller::Fields() {
    static const Engine::FieldList<TutorialInstaller> fields = Engine::FieldList<TutorialInstaller>("TutorialInstaller");
    return fields;
}

void TutorialInstaller::InstallBindings(Engine::DiContainer& container) {
    container.BindInterfacesAndSelfTo<TutorialScreenPresenter>();
}

} // namespace Tarnvale::Gameplay::Tutorial
