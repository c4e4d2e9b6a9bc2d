#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/areas/SearchAreaView.h"

namespace Engine {
class RectTransform;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Areas {

/// A straight strip on the ground, on a world-space canvas: a boss's line attack.
class LineAreaView : public SearchAreaView {
public:
    LineAreaView() = default;
    LineAreaView(const LineAreaView&) = default;

    void SetActive(bool active);
    /// Turns to the yaw of `direction`, stands `radius` ahead of `origin` along the origin's own
    /// forward axis (in its local space, so its scale counts), and is 2 x width by 2 x radius.
    void UpdateView(const Engine::Transform& origin, const glm::vec3& direction, float radius, float width);

    /// Authoring in code (tests, tools).
    void SetCanvasTransform(Engine::RectTransform* canvas) { _canvasTransform = canvas; }

    static const Engine::FieldList<LineAreaView>& Fields();

private:
    Engine::RectTransform* _canvasTransform = nullptr;
};

} // namespace Tarnvale::Gameplay::Areas
