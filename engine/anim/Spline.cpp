/*
 * Evaluates a chain of cubic Bezier segments by travelled length instead of raw curve parameter.
 * Edits only mark the length table dirty; the next length query or evaluation rebuilds it by
 * sampling every segment. Locate turns a fraction of the length into a segment and a local
 * parameter through that table, and the segment functions compute the point or derivative there.
 */
#include "engine/anim/Spline.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
constexpr int SamplesPerSegment = 32;
}

Spline::Spline(std::vector<BezierKnot> knots, bool closed) : _knots(std::move(knots)), _closed(closed) {}

Spline Spline::CatmullRom(std::span<const glm::vec3> points, bool closed) {
    std::vector<BezierKnot> knots;
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        // A closed spline wraps to the other end, with `+ n` keeping the index from going
        // negative; an open one uses the end point itself as its missing neighbour.
        const glm::vec3& prev = points[static_cast<size_t>(closed ? (i - 1 + n) % n : std::max(i - 1, 0))];
        const glm::vec3& next = points[static_cast<size_t>(closed ? (i + 1) % n : std::min(i + 1, n - 1))];
        // The Catmull-Rom tangent is (next - prev) / 2 and a Bezier handle is a third of the
        // tangent, hence 6. With x at 0, 3 and 6 the middle handle is 1 and the first, on an open
        // spline, 0.5.
        const glm::vec3 handle = (next - prev) / 6.0f;
        knots.push_back(BezierKnot{points[static_cast<size_t>(i)], -handle, handle});
    }
    return Spline(std::move(knots), closed);
}

void Spline::Add(const BezierKnot& knot) {
    _knots.push_back(knot);
    _dirty = true;
}

void Spline::SetKnot(int index, const BezierKnot& knot) {
    if (index < 0 || index >= Count())
        throw ArgumentOutOfRangeException("No spline knot " + std::to_string(index) + ".");
    _knots[static_cast<size_t>(index)] = knot;
    _dirty = true;
}

void Spline::SetClosed(bool closed) {
    _closed = closed;
    _dirty = true;
}

int Spline::SegmentCount() const {
    const int n = Count();
    if (n < 2)
        return 0;
    // Three knots make two segments when open and three when closed, the last one running back to
    // the first knot.
    return _closed ? n : n - 1;
}

glm::vec3 Spline::SegmentPoint(int segment, float s) const {
    const BezierKnot& a = _knots[static_cast<size_t>(segment)];
    // The modulo matters for the closing segment, whose end is knot 0.
    const BezierKnot& b = _knots[static_cast<size_t>((segment + 1) % Count())];
    const glm::vec3 p0 = a.position;
    const glm::vec3 p1 = a.position + a.tangentOut;
    const glm::vec3 p2 = b.position + b.tangentIn;
    const glm::vec3 p3 = b.position;
    const float u = 1.0f - s;
    return u * u * u * p0 + 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s * p3;
}

glm::vec3 Spline::SegmentDerivative(int segment, float s) const {
    const BezierKnot& a = _knots[static_cast<size_t>(segment)];
    const BezierKnot& b = _knots[static_cast<size_t>((segment + 1) % Count())];
    const glm::vec3 p0 = a.position;
    const glm::vec3 p1 = a.position + a.tangentOut;
    const glm::vec3 p2 = b.position + b.tangentIn;
    const glm::vec3 p3 = b.position;
    const float u = 1.0f - s;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * s * (p2 - p1) + 3.0f * s * s * (p3 - p2);
}

void Spline::EnsureLengths() const {
    if (!_dirty)
        return;
    _dirty = false;
    _lengths.clear();
    const int segments = SegmentCount();
    if (segments == 0)
        return;
    // The table holds segments * SamplesPerSegment + 1 entries, starting at 0: three open knots
    // give 65. Locate relies on this layout to get from an index back to a segment.
    _lengths.push_back(0.0f);
    float total = 0.0f;
    glm::vec3 prev = SegmentPoint(0, 0.0f);
    for (int seg = 0; seg < segments; ++seg)
        for (int k = 1; k <= SamplesPerSegment; ++k) {
            const glm::vec3 p = SegmentPoint(seg, static_cast<float>(k) / SamplesPerSegment);
            total += glm::length(p - prev);
            _lengths.push_back(total);
            prev = p;
        }
}

float Spline::GetLength() const {
    EnsureLengths();
    return _lengths.empty() ? 0.0f : _lengths.back();
}

void Spline::Locate(float t, int& segment, float& s) const {
    EnsureLengths();
    const int segments = SegmentCount();
    // Needs at least one segment, or the table is empty; both callers check that first.
    const float total = _lengths.back();
    float sample = 0.0f;
    if (total > 0.0f) {
        const float d = std::clamp(t, 0.0f, 1.0f) * total;
        const auto it = std::lower_bound(_lengths.begin(), _lengths.end(), d);
        // At d = 0 lower_bound returns entry 0, so the floor of 1 keeps `k - 1` in range.
        const size_t k = std::clamp<size_t>(static_cast<size_t>(it - _lengths.begin()), 1, _lengths.size() - 1);
        const float a = _lengths[k - 1];
        const float b = _lengths[k];
        // Interpolates between the two samples around d; the check avoids 0 / 0 when the curve
        // starts with a stretch of no length.
        sample = static_cast<float>(k - 1) + (b > a ? (d - a) / (b - a) : 0.0f);
    } else {
        // All samples coincide, so there is no length to divide and t is spread evenly over them.
        sample = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments * SamplesPerSegment);
    }
    // With two segments, sample 40 gives segment 1 and s = 0.25. The end, sample 64, would give
    // segment 2, so it is held at segment 1 with s = 1.
    segment = std::min(static_cast<int>(sample / SamplesPerSegment), segments - 1);
    s = std::clamp(sample / SamplesPerSegment - static_cast<float>(segment), 0.0f, 1.0f);
}

glm::vec3 Spline::EvaluatePosition(float t) const {
    if (_knots.empty())
        return glm::vec3(0.0f);
    if (SegmentCount() == 0)
        return _knots[0].position;
    int segment = 0;
    float s = 0.0f;
    Locate(t, segment, s);
    return SegmentPoint(segment, s);
}

glm::vec3 Spline::EvaluateTangent(float t) const {
    if (SegmentCount() == 0)
        return glm::vec3(0.0f);
    int segment = 0;
    float s = 0.0f;
    Locate(t, segment, s);
    // The result is not a unit vector, and it is zero at a knot whose handle on that side is zero.
    return SegmentDerivative(segment, s);
}

} // namespace Engine
