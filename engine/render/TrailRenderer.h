#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {

/// A trail behind a moving object: while emitting, each frame the object has moved at least
/// MinVertexDistance from the last point adds a point, and points older than Time seconds drop
/// off the tail. Width and colour run from the start values at the newest point to the end values
/// at the oldest. Room for MaxPoints points is reserved, so simulating allocates nothing; when the
/// trail is full the oldest point gives way.
class TrailRenderer : public Component {
public:
    TrailRenderer();
    TrailRenderer(const TrailRenderer& other);
    ~TrailRenderer() override;

    /// Seconds a point lives.
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance) { _minVertexDistance = distance; }
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool value) { _emitting = value; }
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    const Color& StartColor() const { return _startColor; }
    const Color& EndColor() const { return _endColor; }
    void SetWidths(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        _startColor = start;
        _endColor = end;
    }

    /// Points kept, oldest first.
    int PositionCount() const { return static_cast<int>(_points.size()); }
    glm::vec3 GetPosition(int index) const;
    /// Drops every point.
    void Clear() { _points.clear(); }
    /// Ages the points by `deltaTime` and samples the object's position (the render system calls it).
    void Simulate(float deltaTime);

    static const std::vector<TrailRenderer*>& ActiveTrails();
    static const FieldList<TrailRenderer>& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        glm::vec3 position;
        float age;
    };

    float _time = 5.0f;
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    float _startWidth = 0.2f;
    float _endWidth = 0.0f;
    Color _startColor = Color::White();
    Color _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int _maxPoints = 256;
    std::vector<Point> _points;
};

} // namespace Engine
