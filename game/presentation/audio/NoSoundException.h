#pragma once

#include "engine/core/Exceptions.h"

namespace Tarnvale::Gameplay::Audio {

/// A sound id with no binding in the level's table, when the service is set to treat that as an
/// error: "No sound: <id name>".
class NoSoundException : public Engine::InvalidOperationException {
public:
    using Engine::InvalidOperationException::InvalidOperationException;
};

} // namespace Tarnvale::Gameplay::Audio
