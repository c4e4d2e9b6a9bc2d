/*
 * Shows a disc or a sector by sizing a square canvas and filling part of an image on it. Both
 * UpdateView overloads place the object and share SizeCanvas; they differ in the fill amount and
 * in whether they rotate anything. Each part is optional, and a missing one skips only its own
 * step.
 */
#include "game/presentation/areas/RadialAreaView.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/services/IDebugAreas.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Areas {

const Engine::FieldList<RadialAreaView>& RadialAreaView::Fields() {
    static const Engine::FieldList<RadialAreaView> fields = Engine::FieldList<RadialAreaView>("RadialAreaView")
                                                                .Field("_canvasTransform", &RadialAreaView::_canvasTransform)
                                                                .Field("_fillImage", &RadialAreaView::_fillImage)
                                                                .Field("_fillTransform", &RadialAreaView::_fillTransform);
    return fields;
}

void RadialAreaView::Init(World::WorldObjectFlow& flow) {
    const auto debugAreas = flow.Resolve<Core::IDebugAreas>();
    // A null service counts as the switch being off, so the area is hidden.
    SetActive(debugAreas && debugAreas->DebugAreasEnabled());
}

void RadialAreaView::SetActive(bool active) { GetGameObject()->SetActive(active); }

void RadialAreaView::SizeCanvas(float radius) {
    if (!_canvasTransform)
        return;
    const glm::vec3 scale = _canvasTransform->LocalScale();
    // The side is the diameter in the canvas's own units: radius 3 at scale 0.01 gives 600. A zero
    // scale component would divide by zero.
    _canvasTransform->SetSizeDelta({2.0f * radius / scale.x, 2.0f * radius / scale.y});
}

void RadialAreaView::UpdateView(const glm::vec3& origin, float radius) {
    GetTransform()->SetPosition(origin);
    SizeCanvas(radius);
    if (_fillImage)
        _fillImage->SetFillAmount(1.0f);
}

void RadialAreaView::UpdateView(const glm::vec3& origin, const glm::vec3& direction, float radius, float angle) {
    GetTransform()->SetPosition(origin);
    float yaw = 0.0f;
    // A direction shorter than about 0.00001 has no usable heading, so the yaw stays 0 and the
    // object is set to that rather than keeping its last rotation.
    if (glm::dot(direction, direction) >= kMinDirectionSqr) {
        yaw = Engine::Rotation::ToEuler(Engine::Rotation::LookRotation(direction)).y;
        // Wraps the yaw into 0 to 360: -90 becomes 270, and 370 becomes 10. The outer fmod is
        // needed because adding 360 pushes angles that were already positive past the range.
        yaw = std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f);
    }
    GetTransform()->SetRotation(Engine::Rotation::Euler(0.0f, yaw, 0.0f));
    SizeCanvas(radius);
    // Turning the fill by half the angle puts the middle of the sector, not its edge, on the
    // direction. A 90 degree sector turns by 45 and fills 0.25 of the image.
    if (_fillTransform)
        _fillTransform->SetLocalRotation(Engine::Rotation::Euler(0.0f, 0.0f, angle / 2.0f));
    if (_fillImage)
        _fillImage->SetFillAmount(angle / 360.0f);
}

} // namespace Tarnvale::Gameplay::Areas
