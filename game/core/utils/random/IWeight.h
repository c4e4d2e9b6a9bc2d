#pragma once

namespace Tarnvale::Utils::Random {

/// Something with a weight for a weighted choice; weights are expected to be zero or positive.
class IWeight {
public:
    virtual ~IWeight() = default;
    virtual float GetWeight() const = 0;
};

} // namespace Tarnvale::Utils::Random
