#pragma once

namespace Tarnvale::Utils {

/// Smooth two-dimensional gradient noise, the same for the same input on every run.
class PerlinNoise {
public:
    /// Roughly 0..1 (values slightly outside can occur); 0.5 at every integer lattice point.
    static float Evaluate(float x, float y);
};

} // namespace Tarnvale::Utils
