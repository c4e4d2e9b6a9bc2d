#pragma once

#include <string>

namespace Engine {

/// Float text that survives a round trip, for writers that widen floats to double.
struct FloatText {
    /// The shortest text that reads back to `value` ("0.1", "5", "1e-07").
    static std::string Shortest(float value);
    /// The double whose shortest text equals the float's shortest text, so that a JSON writer that
    /// prints doubles writes "0.1" for 0.1f instead of "0.10000000149011612".
    static double ToJsonNumber(float value);
};

} // namespace Engine
