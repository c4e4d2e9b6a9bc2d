#pragma once

namespace Tarnvale::Utils::Random {

/// A source of float draws for weighted choices; scripted in tests.
class IRandom {
public:
    virtual ~IRandom() = default;
    /// A float from 0 to `maxValue`; which ends are included depends on the source.
    virtual float NextFloat(float maxValue) = 0;
};

} // namespace Tarnvale::Utils::Random
