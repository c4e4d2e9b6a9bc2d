#pragma once

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/areas/SearchAreaView.h"

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace Tarnvale::World {
class WorldObjectFlow;
}

namespace Tarnvale::Gameplay::Areas {

/// A filled circle or sector on the ground, on a world-space canvas: a search range, a melee
/// sector, a thrown weapon's damage radius. Callers update it whenever they recompute the range;
/// it keeps no state. Sizes are in world units: the canvas rectangle's own scale is divided out.
class RadialAreaView : public SearchAreaView {
public:
    /// Below this squared length a direction counts as none (no turn).
    static constexpr float kMinDirectionSqr = 1e-10f;

    RadialAreaView() = default;
    RadialAreaView(const RadialAreaView&) = default;

    /// Shown only when the build's debug-areas switch (Core::IDebugAreas, resolved through the
    /// flow) is on; a later SetActive(true) shows it anyway.
    void Init(World::WorldObjectFlow& flow);
    void SetActive(bool active);
    /// A full circle of `radius` at `origin`.
    void UpdateView(const glm::vec3& origin, float radius);
    /// A sector of `angle` degrees centred on `direction` (its yaw only; a zero direction does not turn).
    void UpdateView(const glm::vec3& origin, const glm::vec3& direction, float radius, float angle);

    /// Authoring in code (tests, tools).
    void SetParts(Engine::RectTransform* canvas, Engine::Image* fillImage, Engine::RectTransform* fillTransform) {
        _canvasTransform = canvas;
        _fillImage = fillImage;
        _fillTransform = fillTransform;
    }

    static const Engine::FieldList<RadialAreaView>& Fields();

private:
    void SizeCanvas(float radius);

    Engine::RectTransform* _canvasTransform = nullptr;
    Engine::Image* _fillImage = nullptr;
    Engine::RectTransform* _fillTransform = nullptr;
};

} // namespace Tarnvale::Gameplay::Areas
