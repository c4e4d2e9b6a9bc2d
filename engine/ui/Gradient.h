#pragma once

#include <vector>

#include "engine/ui/Color.h"

namespace Engine {

/// A colour key of a gradient: the colour's red, green and blue at a time in 0..1.
struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

/// An alpha key of a gradient: the alpha at a time in 0..1.
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

/// How a gradient goes from key to key: blended linearly, or holding each key's value up to it.
enum class GradientMode { Blend, Fixed };

/// A colour gradient over 0..1: colour keys and alpha keys, each evaluated on its own. Before the
/// first key a gradient holds the first key's value, after the last the last's; a gradient
/// without keys of a kind is white (colour) or opaque (alpha). Keys are kept sorted by time (keys
/// of equal time keep their given order).
class Gradient {
public:
    Gradient() = default;

    /// Replaces the keys; they are sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }
    GradientMode Mode() const { return _mode; }
    void SetMode(GradientMode mode) { _mode = mode; }

    /// The colour at `time` (clamped to 0..1): red, green and blue from the colour keys, alpha from
    /// the alpha keys.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    GradientMode _mode = GradientMode::Blend;
};

} // namespace Engine
