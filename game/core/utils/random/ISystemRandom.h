#pragma once

namespace Tarnvale::Utils::Random {

/// A seedable pseudo-random generator object, owned by whoever draws from it. Not thread-safe.
class ISystemRandom {
public:
    virtual ~ISystemRandom() = default;
    /// A double from 0 (included) to 1 (excluded).
    virtual double NextDouble() = 0;
    /// An int from 0 to `maxExclusive` − 1; 0 when `maxExclusive` is 0; throws ArgumentOutOfRangeException
    /// when it is negative.
    virtual int Next(int maxExclusive) = 0;
};

} // namespace Tarnvale::Utils::Random
