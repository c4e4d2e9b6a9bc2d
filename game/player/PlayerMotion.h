#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Player {

/// The player's motion. For now it holds only whether the player walks; the motion loop that moves
/// the player and writes the flag comes with the player's input.
class PlayerMotion : public World::WorldObjectComponentBase {
public:
    PlayerMotion() = default;
    PlayerMotion(const PlayerMotion& other) : World::WorldObjectComponentBase(other) {}

    /// Whether the last fixed step moved the player by joystick; notifies on change only.
    const Engine::IReadOnlyReactiveProperty<bool>& IsMoving() const { return _isMoving; }

protected:
    Engine::ReactiveProperty<bool> _isMoving{false};
};

} // namespace Tarnvale::Gameplay::Player
