/*
 * Builds a blended gradient by sampling both inputs at a shared list of key times. The short forms
 * all pass through the five-argument Lerp, where the two flags only choose which key times are
 * collected; colour and alpha are both sampled at whatever times remain.
 */
#include "game/core/utils/geometry/GradientLerp.h"

#include <algorithm>
#include <vector>

namespace Tarnvale::Utils::GradientLerp {

namespace {

void AddTime(std::vector<float>& times, float time) {
    // Equality is exact, so times that differ by a rounding step both stay.
    if (std::find(times.begin(), times.end(), time) == times.end())
        times.push_back(time);
}

} // namespace

Engine::Gradient Lerp(const Engine::Gradient& a, const Engine::Gradient& b, float t) { return Lerp(a, b, t, false, false); }

Engine::Gradient LerpNoAlpha(const Engine::Gradient& a, const Engine::Gradient& b, float t) {
    return Lerp(a, b, t, true, false);
}

Engine::Gradient LerpNoColor(const Engine::Gradient& a, const Engine::Gradient& b, float t) {
    return Lerp(a, b, t, false, true);
}

Engine::Gradient Lerp(const Engine::Gradient& a, const Engine::Gradient& b, float t, bool noAlpha, bool noColor) {
    // Times stay in the order met, not sorted: keys at 0 and 1 in `a` and 0 and 0.5 in `b` give 0,
    // 1, 0.5. With both flags set the list stays empty, and so do the key lists.
    std::vector<float> times;
    if (!noColor) {
        for (const auto& key : a.ColorKeys())
            AddTime(times, key.time);
        for (const auto& key : b.ColorKeys())
            AddTime(times, key.time);
    }
    if (!noAlpha) {
        for (const auto& key : a.AlphaKeys())
            AddTime(times, key.time);
        for (const auto& key : b.AlphaKeys())
            AddTime(times, key.time);
    }
    t = std::clamp(t, 0.0f, 1.0f);
    std::vector<Engine::GradientColorKey> colorKeys;
    std::vector<Engine::GradientAlphaKey> alphaKeys;
    colorKeys.reserve(times.size());
    alphaKeys.reserve(times.size());
    for (float time : times) {
        const Engine::Color first = a.Evaluate(time);
        const Engine::Color second = b.Evaluate(time);
        // With t = 0.25, a red of 0.2 in `a` and 1.0 in `b` gives 0.4.
        const Engine::Color mixed(first.r + (second.r - first.r) * t, first.g + (second.g - first.g) * t,
                                  first.b + (second.b - first.b) * t, first.a + (second.a - first.a) * t);
        // Alpha travels in its own key list, so the colour key carries a plain 1.
        colorKeys.push_back({Engine::Color(mixed.r, mixed.g, mixed.b, 1.0f), time});
        alphaKeys.push_back({mixed.a, time});
    }
    Engine::Gradient result;
    result.SetMode(a.Mode());
    result.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    return result;
}

} // namespace Tarnvale::Utils::GradientLerp
