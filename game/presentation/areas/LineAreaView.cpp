/*
 * Lays a strip out from an origin, a direction and two half-sizes. The object itself takes the
 * rotation and position, and the canvas rectangle takes the size, so without a canvas the strip
 * still moves but is not resized.
 */
#include "game/presentation/areas/LineAreaView.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Tarnvale::Gameplay::Areas {

const Engine::FieldList<LineAreaView>& LineAreaView::Fields() {
    static const Engine::FieldList<LineAreaView> fields =
        Engine::FieldList<LineAreaView>("LineAreaView").Field("_canvasTransform", &LineAreaView::_canvasTransform);
    return fields;
}

void LineAreaView::SetActive(bool active) { GetGameObject()->SetActive(active); }

void LineAreaView::UpdateView(const Engine::Transform& origin, const glm::vec3& direction, float radius, float width) {
    // Only the yaw survives, so a direction that points up or down does not tilt the strip.
    const float yaw = Engine::Rotation::ToEuler(Engine::Rotation::LookRotation(direction)).y;
    GetTransform()->SetRotation(Engine::Rotation::Euler(0.0f, yaw, 0.0f));
    GetTransform()->SetPosition(origin.TransformPoint({0.0f, 0.0f, radius}));
    if (!_canvasTransform)
        return;
    // The size is divided by the canvas's own scale, which must not be zero: width 1 and radius 5
    // at scale 0.01 give 200 by 1000.
    const glm::vec3 scale = _canvasTransform->LocalScale();
    _canvasTransform->SetSizeDelta({2.0f * width / scale.x, 2.0f * radius / scale.y});
}

} // namespace Tarnvale::Gameplay::Areas
