/*
 * Adapts a shared ISystemRandom to the IRandom interface, refusing a null generator at
 * construction so that draws need no check.
 */
#include "game/core/utils/random/FrameworkRandomImpl.h"

#include "engine/core/Exceptions.h"

namespace Tarnvale::Utils::Random {

FrameworkRandomImpl::FrameworkRandomImpl(std::shared_ptr<ISystemRandom> random) : _random(std::move(random)) {
    // Tests the member because the parameter has been moved from and is null by now.
    if (_random == nullptr)
        throw Engine::ArgumentNullException("random");
}

float FrameworkRandomImpl::NextFloat(float maxValue) {
    return static_cast<float>(_random->NextDouble() * static_cast<double>(maxValue));
}

} // namespace Tarnvale::Utils::Random
