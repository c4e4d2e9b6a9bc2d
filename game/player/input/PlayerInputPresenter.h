#pragma once

#include "game/player/input/JoystickInputView.h"
#include "game/player/input/JoystickPresenter.h"
#include "game/player/input/PlayerInputService.h"

namespace Tarnvale::Gameplay::Player {

/// Draws the player's joystick on the HUD's PlayerInputView; one per level.
class PlayerInputPresenter final : public JoystickPresenter<PlayerInputView, PlayerInputService> {
public:
    using JoystickPresenter::JoystickPresenter;
};


} // namespace Tarnvale::Gameplay::Player
