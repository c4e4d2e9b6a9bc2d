/*
 * Draws a circle outline by spreading points evenly around a ring on a line renderer. An update
 * moves the object first, then rewrites the whole ring, so an object without a renderer still
 * follows its origin.
 */
#include "game/presentation/areas/CircleStrokeAreaView.h"

#include <cmath>

#include "engine/reflect/FieldList.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Areas {

const Engine::FieldList<CircleStrokeAreaView>& CircleStrokeAreaView::Fields() {
    static const Engine::FieldList<CircleStrokeAreaView> fields =
        Engine::FieldList<CircleStrokeAreaView>("CircleStrokeAreaView").Field("_renderer", &CircleStrokeAreaView::_renderer);
    return fields;
}

void CircleStrokeAreaView::UpdateView(const glm::vec3& origin, float radius, int steps) {
    GetTransform()->SetPosition(origin);
    if (!_renderer)
        return;
    _renderer->SetLoop(true);
    _renderer->SetPositionCount(steps);
    // With 4 steps the points fall at 0, 90, 180 and 270 degrees; the loop flag closes the gap
    // back to the first. The check keeps 0 steps from dividing by zero.
    const float step = steps > 0 ? 6.28318530718f / float(steps) : 0.0f;
    float angle = 0.0f;
    for (int i = 0; i < steps; ++i, angle += step)
        _renderer->SetPosition(i, {std::cos(angle) * radius, std::sin(angle) * radius, 0.0f});
}

} // namespace Tarnvale::Gameplay::Areas
