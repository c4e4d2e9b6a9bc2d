#pragma once

#include "game/presentation/ui/JoystickInputView.h"
#include "game/player/input/JoystickPresenter.h"
#include "game/player/input/PlayerInputService.h"

namespace Tarnvale::Gameplay::Player {

/// Draws the player's joystick on the HUD's PlayerInputView; one per level.
class PlayerInputPresenter final : public JoystickPresenter<Ui::PlayerInputView, PlayerInputService> {
public:
    using JoystickPresenter::JoystickPresenter;
};


} // namespace Tarnvale::Gameplay::Player
