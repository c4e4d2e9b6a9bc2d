#pragma once

#include <memory>

#include "game/core/utils/random/IRandom.h"
#include "game/core/utils/random/ISystemRandom.h"

namespace Tarnvale::Utils::Random {

/// Draws NextDouble() × maxValue from the generator it shares (0 included, maxValue excluded).
class FrameworkRandomImpl : public IRandom {
public:
    explicit FrameworkRandomImpl(std::shared_ptr<ISystemRandom> random);
    float NextFloat(float maxValue) override;

private:
    std::shared_ptr<ISystemRandom> _random;
};

} // namespace Tarnvale::Utils::Random
