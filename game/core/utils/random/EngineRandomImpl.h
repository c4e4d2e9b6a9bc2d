#pragma once

#include "game/core/utils/random/IRandom.h"

namespace Tarnvale::Utils::Random {

/// Draws from EngineRandom over the closed range 0..maxValue. No state of its own.
class EngineRandomImpl : public IRandom {
public:
    float NextFloat(float maxValue) override;
};

} // namespace Tarnvale::Utils::Random
