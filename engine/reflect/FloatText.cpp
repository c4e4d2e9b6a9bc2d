/*
 * Widens floats to double by way of their shortest decimal text, so the double prints as briefly
 * as the float did.
 */
#include "engine/reflect/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Engine {

std::string FloatText::Shortest(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double FloatText::ToJsonNumber(float value) {
    // Infinities and NaN skip the text round trip and are widened directly.
    if (!std::isfinite(value))
        return static_cast<double>(value);
    const std::string text = Shortest(value);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

} // namespace Engine
