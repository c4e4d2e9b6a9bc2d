#pragma once

#include <limits>
#include <vector>

namespace Engine {

/// One key of an authored curve: a value at a time, with the slopes on either side.
/// An infinite tangent makes the segment on that side stepped (the curve holds the left value).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    static constexpr float Stepped = std::numeric_limits<float>::infinity();
};

/// An authored curve: keys sorted by time, cubic Hermite segments between them, the first and
/// last values held outside the keyed range. An empty curve evaluates to 0.
/// Used as a custom ease (authored over time 0..1) and by animation code.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// A curve from (t0, v0) to (t1, v1) with flat tangents at both ends (smooth start and stop).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// The curve's value at `time`.
    float Evaluate(float time) const;

    /// Adds a key, keeping the keys sorted; returns its index.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }
    /// Removes every key (keeps the storage, so refilling a pooled curve does not allocate).
    void Clear() { _keys.clear(); }

    bool operator==(const AnimationCurve& other) const;

private:
    std::vector<Keyframe> _keys;
};

} // namespace Engine
