#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class LineRenderer;
}

namespace Tarnvale::Gameplay::Areas {

/// A circle outline drawn by a line renderer: a ranged weapon's reach. The circle lies in the
/// renderer's x-y plane; the template turns that plane onto the ground.
class CircleStrokeAreaView : public Engine::Component {
public:
    CircleStrokeAreaView() = default;
    CircleStrokeAreaView(const CircleStrokeAreaView&) = default;

    /// Moves to `origin` and redraws a closed circle of `radius` with `steps` points (none for 0).
    /// Keeps the renderer's point storage, so a redraw with the same steps allocates nothing.
    void UpdateView(const glm::vec3& origin, float radius, int steps);

    /// Authoring in code (tests, tools).
    void SetRenderer(Engine::LineRenderer* renderer) { _renderer = renderer; }

    static const Engine::FieldList<CircleStrokeAreaView>& Fields();

private:
    Engine::LineRenderer* _renderer = nullptr;
};

} // namespace Tarnvale::Gameplay::Areas
