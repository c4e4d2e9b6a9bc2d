/*
 * Records where an object has been as a list of points, oldest first, that expire by age. Enabling
 * puts the trail on a shared list of active trails, which RenderSystem walks to call Simulate each
 * frame. Disabling or destroying takes it off again.
 */
#include "engine/render/TrailRenderer.h"

#include <glm/glm.hpp>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/ActiveList.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
ActiveList<TrailRenderer>& Trails() {
    static ActiveList<TrailRenderer> list;
    return list;
}
} // namespace

const FieldList<TrailRenderer>& TrailRenderer::Fields() {
    static const FieldList<TrailRenderer> fields = FieldList<TrailRenderer>("TrailRenderer")
        .Field("_time", &TrailRenderer::_time)
        .Field("_minVertexDistance", &TrailRenderer::_minVertexDistance)
        .Field("_emitting", &TrailRenderer::_emitting)
        .Field("_startWidth", &TrailRenderer::_startWidth)
        .Field("_endWidth", &TrailRenderer::_endWidth)
        .Field("_startColor", &TrailRenderer::_startColor)
        .Field("_endColor", &TrailRenderer::_endColor)
        .Field("_maxPoints", &TrailRenderer::_maxPoints);
    return fields;
}

TrailRenderer::TrailRenderer() { _points.reserve(static_cast<size_t>(_maxPoints)); }

// Copies the settings but not the points, so a copy starts with an empty trail. It joins the
// active list only when it is enabled itself.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Component(other), _time(other._time), _minVertexDistance(other._minVertexDistance), _emitting(other._emitting),
      _startWidth(other._startWidth), _endWidth(other._endWidth), _startColor(other._startColor),
      _endColor(other._endColor), _maxPoints(other._maxPoints) {
    _points.reserve(static_cast<size_t>(_maxPoints));
}

// The list holds plain pointers, so a destroyed trail must not stay on it.
TrailRenderer::~TrailRenderer() { Trails().Remove(this); }

void TrailRenderer::OnEnable() {
    // Authored limits arrive after construction.
    _maxPoints = std::max(_maxPoints, 2);
    _points.reserve(static_cast<size_t>(_maxPoints));
    Trails().Add(this);
}

// The points are kept, and they stop ageing while RenderSystem no longer steps the trail.
void TrailRenderer::OnDisable() { Trails().Remove(this); }

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount())
        throw ArgumentOutOfRangeException("index: Index out of range.");
    return _points[static_cast<size_t>(index)].position;
}

void TrailRenderer::Simulate(float deltaTime) {
    for (Point& p : _points)
        p.age += deltaTime;
    // With `_time` 0.5 and steps of 0.2, a point reaches 0.6 on the third step after it was added
    // and goes. This runs before the emitting test, so a stopped trail still fades out.
    std::erase_if(_points, [this](const Point& p) { return p.age > _time; });
    if (!_emitting)
        return;
    const glm::vec3 here = GetTransform()->Position();
    // Measured from the last recorded point, not last frame's position, so slow movement adds up:
    // with a minimum of 0.1 and 0.04 per frame, the third frame records a point.
    if (!_points.empty() && glm::distance(_points.back().position, here) < _minVertexDistance)
        return;
    // Drops the oldest point to make room, keeping the count within `_maxPoints`.
    if (static_cast<int>(_points.size()) >= _maxPoints)
        _points.erase(_points.begin());
    _points.push_back({here, 0.0f});
}

const std::vector<TrailRenderer*>& TrailRenderer::ActiveTrails() { return Trails().Items(); }

} // namespace Engine
