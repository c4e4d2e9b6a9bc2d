/*
 * Stores the points and styling of a polyline and answers what a drawer asks: points in world
 * space, and width and colour at a fraction of the line. Enabled lines register in a shared list.
 * Index checks sit in GetPosition and SetPosition, and WorldPosition relies on the former.
 */
#include "engine/render/LineRenderer.h"

#include <glm/glm.hpp>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/ActiveList.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
ActiveList<LineRenderer>& Lines() {
    static ActiveList<LineRenderer> list;
    return list;
}
} // namespace

const FieldList<LineRenderer>& LineRenderer::Fields() {
    static const FieldList<LineRenderer> fields = FieldList<LineRenderer>("LineRenderer")
        .Field("_positions", &LineRenderer::_positions)
        .Field("_useWorldSpace", &LineRenderer::_useWorldSpace)
        .Field("_loop", &LineRenderer::_loop)
        .Field("_startWidth", &LineRenderer::_startWidth)
        .Field("_endWidth", &LineRenderer::_endWidth)
        .Field("_startColor", &LineRenderer::_startColor)
        .Field("_endColor", &LineRenderer::_endColor);
    return fields;
}

// Also removes the line here, so the shared list holds no pointer to a destroyed one.
LineRenderer::~LineRenderer() { Lines().Remove(this); }
void LineRenderer::OnEnable() { Lines().Add(this); }
void LineRenderer::OnDisable() { Lines().Remove(this); }

void LineRenderer::SetPositionCount(int count) {
    // Checked before the cast, which would turn a negative count into a huge size.
    if (count < 0)
        throw ArgumentOutOfRangeException("count: Position count must not be negative.");
    // Existing points survive: going from 3 to 5 keeps the three and adds two at the origin, while
    // going down to 2 drops the last.
    _positions.resize(static_cast<size_t>(count), glm::vec3(0.0f));
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount())
        throw ArgumentOutOfRangeException("index: Index out of range.");
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount())
        throw ArgumentOutOfRangeException("index: Index out of range.");
    _positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& positions) { _positions = positions; }

glm::vec3 LineRenderer::WorldPosition(int index) const {
    const glm::vec3 p = GetPosition(index);
    // Local points are transformed on each call, so they follow the object as it moves;
    // world-space points ignore the transform.
    return _useWorldSpace ? p : GetTransform()->TransformPoint(p);
}

// Values of t outside 0..1 give the end widths. Widths 0.2 and 0.1 at t = 0.25 give 0.175.
float LineRenderer::WidthAt(float t) const { return glm::mix(_startWidth, _endWidth, glm::clamp(t, 0.0f, 1.0f)); }

Color LineRenderer::ColorAt(float t) const {
    t = glm::clamp(t, 0.0f, 1.0f);
    // Alpha is mixed like the other channels, so a line can fade out along its length.
    return {glm::mix(_startColor.r, _endColor.r, t), glm::mix(_startColor.g, _endColor.g, t),
            glm::mix(_startColor.b, _endColor.b, t), glm::mix(_startColor.a, _endColor.a, t)};
}

const std::vector<LineRenderer*>& LineRenderer::ActiveLines() { return Lines().Items(); }

} // namespace Engine
