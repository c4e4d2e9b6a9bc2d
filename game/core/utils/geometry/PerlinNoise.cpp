/*
 * Computes gradient noise: Evaluate finds the unit cell around the point, hashes its four corners
 * through a fixed permutation table, and blends the corners' gradient values with eased weights.
 * The table is built on the first call and only read afterwards.
 */
#include <cstddef>
#include "game/core/utils/geometry/PerlinNoise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Tarnvale::Utils {
namespace {

// A fixed permutation of 0..255, made once by a seeded shuffle, doubled to skip wrap-around.
const std::array<std::uint8_t, 512>& Permutation() {
    static const std::array<std::uint8_t, 512> table = [] {
        std::array<std::uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i)
            p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        // The seed and the constants below fix the table; changing one changes the noise
        // everywhere.
        std::uint32_t state = 0x2545F491u;
        for (int i = 255; i > 0; --i) {
            state = state * 1664525u + 1013904223u;
            // The low bits of such a generator repeat in short cycles, so they are shifted out.
            // The range includes i, so an entry may stay in place.
            const int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
            std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
        }
        // The largest index used is 255 + 255 + 1 = 511, the last entry.
        std::array<std::uint8_t, 512> doubled{};
        for (std::size_t i = 0; i < 512; ++i)
            doubled[i] = p[i & 255];
        return doubled;
    }();
    return table;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells join
// without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The low three hash bits pick one of eight directions; the result is its dot product with the
// offset (x, y).
float Gradient(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

} // namespace

float PerlinNoise::Evaluate(float x, float y) {
    const auto& p = Permutation();
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // The mask makes the pattern repeat every 256 units and also handles negatives: x = −0.25 has
    // floor −1, which becomes cell 255 with dx = 0.75.
    const int xi = static_cast<int>(static_cast<std::int64_t>(fx) & 255);
    const int yi = static_cast<int>(static_cast<std::int64_t>(fy) & 255);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    const std::uint8_t aa = p[static_cast<std::size_t>(p[static_cast<std::size_t>(xi)] + yi)];
    const std::uint8_t ab = p[static_cast<std::size_t>(p[static_cast<std::size_t>(xi)] + yi + 1)];
    const std::uint8_t ba = p[static_cast<std::size_t>(p[static_cast<std::size_t>(xi + 1)] + yi)];
    const std::uint8_t bb = p[static_cast<std::size_t>(p[static_cast<std::size_t>(xi + 1)] + yi + 1)];
    // Each corner gets the offset measured from itself, hence the −1 for the right and upper ones.
    const float bottom = Lerp(Gradient(aa, dx, dy), Gradient(ba, dx - 1.0f, dy), u);
    const float top = Lerp(Gradient(ab, dx, dy - 1.0f), Gradient(bb, dx - 1.0f, dy - 1.0f), u);
    // The raw value lies in about −1..1; shift it to about 0..1.
    return (Lerp(bottom, top, v) + 1.0f) * 0.5f;
}

} // namespace Tarnvale::Utils
