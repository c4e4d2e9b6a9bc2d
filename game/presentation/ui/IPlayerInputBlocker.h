#pragma once

#include <memory>

#include "engine/rx/IDisposable.h"

namespace Tarnvale::Gameplay::Ui {

/// What modal screens need of the player's input: a block held from their run to their stop.
/// The player input service implements it.
class IPlayerInputBlocker {
public:
    virtual ~IPlayerInputBlocker() = default;
    /// Raises the block counter by one; disposing the handle lowers it by one (once).
    virtual std::shared_ptr<Engine::IDisposable> BlockInput() = 0;
};

} // namespace Tarnvale::Gameplay::Ui
