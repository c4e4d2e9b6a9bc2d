#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Gameplay::Tutorial {

/// Level object scope of every level template: the guided progression's own bindings, the task
/// screen's presenter over the scene's TutorialScreen (the highlights are still start-up's).
class TutorialInstaller : public Engine::ComponentInstaller {
public:
    TutorialInstaller() = default;
    TutorialInstaller(const TutorialInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;
    static const Engine::FieldList<TutorialInstaller>& Fields();
};

} // namespace Tarnvale::Gameplay::Tutorial
