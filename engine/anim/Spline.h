#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// A point of a spline with its Bezier handles, given as offsets from the point.
struct BezierKnot {
    glm::vec3 position{0.0f};
    glm::vec3 tangentIn{0.0f};
    glm::vec3 tangentOut{0.0f};

    static const FieldList<BezierKnot>& Fields();
};

/// A chain of cubic Bezier segments through its knots (open, or closed back to the first knot).
/// Evaluation takes t in 0..1 over the length of the whole spline (constant speed; values outside
/// are clamped). A spline with one knot is that point; an empty one is the origin.
class Spline {
public:
    Spline() = default;
    explicit Spline(std::vector<BezierKnot> knots, bool closed = false);
    /// A smooth spline through `points` with Catmull-Rom handles.
    static Spline CatmullRom(std::span<const glm::vec3> points, bool closed = false);

    void Add(const BezierKnot& knot);
    void Add(const glm::vec3& position) { Add(BezierKnot{position, glm::vec3(0.0f), glm::vec3(0.0f)}); }
    void SetKnot(int index, const BezierKnot& knot);
    const std::vector<BezierKnot>& Knots() const { return _knots; }
    int Count() const { return static_cast<int>(_knots.size()); }
    bool Closed() const { return _closed; }
    void SetClosed(bool closed);

    glm::vec3 EvaluatePosition(float t) const;
    /// The curve's direction at t (derivative along the segment; zero for fewer than two knots).
    glm::vec3 EvaluateTangent(float t) const;
    float GetLength() const;

private:
    int SegmentCount() const;
    glm::vec3 SegmentPoint(int segment, float s) const;
    glm::vec3 SegmentDerivative(int segment, float s) const;
    /// Segment and local parameter at fraction t of the length.
    void Locate(float t, int& segment, float& s) const;
    void EnsureLengths() const;

    std::vector<BezierKnot> _knots;
    bool _closed = false;
    mutable std::vector<float> _lengths; ///< cumulative length at each sample
    mutable bool _dirty = true;
};

} // namespace Engine
