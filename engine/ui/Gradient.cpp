/*
 * Evaluates a gradient by running one key search twice, once over the colour keys and once over
 * the alpha keys, and joining the two results. The search depends on the ordering that SetKeys
 * establishes.
 */
#include "engine/ui/Gradient.h"

#include <algorithm>

namespace Engine {

namespace {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

/// Where `time` falls among sorted keys: the keys on either side and the blend between them.
template <typename Key, typename Value, typename Get, typename Mix>
Value EvaluateKeys(const std::vector<Key>& keys, float time, GradientMode mode, Value none, Get get, Mix mix) {
    if (keys.empty())
        return none;
    if (time <= keys.front().time)
        return get(keys.front());
    if (time >= keys.back().time)
        return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& next = keys[i];
        if (time > next.time)
            continue;
        // Between keys at 0.25 and 0.75, time 0.375 gives the later key's value here, whereas
        // blending gives a quarter of the way from the earlier to the later.
        if (mode == GradientMode::Fixed)
            return get(next);
        const Key& previous = keys[i - 1];
        const float span = next.time - previous.time;
        const float blend = span > 0.0f ? (time - previous.time) / span : 1.0f;
        return mix(get(previous), get(next), blend);
    }
    return get(keys.back());
}

} // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // The stable sort matters for keys of equal time: the first ends the blend before that time
    // and the last begins the one after, which makes a hard step.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    time = Clamp01(time);
    // The alpha of a colour key is dropped; only the alpha keys decide it.
    const Color rgb = EvaluateKeys(
        _colorKeys, time, _mode, Color::White(), [](const GradientColorKey& key) { return key.color; },
        [](const Color& a, const Color& b, float t) {
            return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f);
        });
    const float alpha = EvaluateKeys(
        _alphaKeys, time, _mode, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; },
        [](float a, float b, float t) { return a + (b - a) * t; });
    return Color(rgb.r, rgb.g, rgb.b, alpha);
}

} // namespace Engine
