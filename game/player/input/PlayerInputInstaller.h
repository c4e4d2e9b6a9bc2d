#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class RectTransform;
}

namespace Tarnvale::Gameplay::Ui {
class PlayerInputView;
}

namespace Tarnvale::Gameplay::Player {

/// Level object scope: binds `PlayerInputService` (also as `Ui::IPlayerInputBlocker`) and
/// `PlayerInputPresenter`, one each, disposed with the scope. The input rectangle and the view are
/// the authored ones or, when none is authored, the HUD screen's "JoystickArea" and the
/// PlayerInputView on it (the HUD canvas is an overlay, so there is no UI camera). The pointer and
/// the keys are the run's. The service is handed to the HUD's input blocks (PlayerInputBlockBase).
class PlayerInputInstaller : public Engine::ComponentInstaller {
public:
    static constexpr const char* JoystickAreaName = "JoystickArea";

    PlayerInputInstaller() = default;
    PlayerInputInstaller(const PlayerInputInstaller&) = default;

    /// Throws InvalidOperationException naming this object when neither an authored rectangle and
    /// view nor the HUD's joystick area with its view are found.
    void InstallBindings(Engine::DiContainer& container) override;

    static const Engine::FieldList<PlayerInputInstaller>& Fields();

private:
    Engine::RectTransform* _inputRect = nullptr;
    Ui::PlayerInputView* _inputView = nullptr;
};

} // namespace Tarnvale::Gameplay::Player
