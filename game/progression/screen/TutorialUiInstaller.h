#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Tutorial {

class TutorialScreen;

/// Scene scope of a level: makes the task screen from its template under the HUD's canvas and
/// binds its TutorialScreen; the level object scope's TutorialInstaller binds its presenter.
class TutorialUiInstaller : public Engine::ComponentInstaller {
public:
    TutorialUiInstaller() = default;
    TutorialUiInstaller(const TutorialUiInstaller&) = default;

    /// Instantiates the screen once (a second install reuses it). Throws InvalidOperationException
    /// naming this object, and the object and field of a missing required reference.
    void InstallBindings(Engine::DiContainer& container) override;
    TutorialScreen* Screen() const { return _screen; }

    static const Engine::FieldList<TutorialUiInstaller>& Fields();

private:
    Engine::TemplateRef _tutorialScreen;
    Engine::Transform* _canvas = nullptr;
    TutorialScreen* _screen = nullptr;
};

} // namespace Tarnvale::Gameplay::Tutorial
