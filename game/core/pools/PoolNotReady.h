#pragma once

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Pools::Detail {

/// The failure of a call on a pool component whose pool has not been made yet.
[[noreturn]] inline void ThrowPoolNotReady(const Engine::Component& pool) {
    throw Engine::InvalidOperationException("Pool on '" + pool.GetGameObject()->Path() +
                                            "' is used before it was made.");
}

} // namespace Tarnvale::Pools::Detail
