#pragma once

#include <glm/vec4.hpp>

namespace Engine {

/// A linear RGBA colour with components in 0..1; the UI widgets and the renderer share it.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    /// The same colour with its alpha multiplied by `factor` (how group alpha reaches a graphic).
    constexpr Color WithAlphaScaled(float factor) const { return {r, g, b, a * factor}; }
    /// Component-wise product (how a tint transition reaches a graphic's colour).
    constexpr Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    constexpr bool operator==(const Color&) const = default;

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
};

} // namespace Engine
