/*
 * Moves an arrow onto the transform it follows and turns it to a target, once a frame. Init and
 * Show store handles, so a destroyed player or target reads as null instead of dangling. RunAsync
 * has to be started for the arrow to move at all; Show by itself only turns the body on until the
 * next update judges the distance.
 */
#include "game/presentation/indicators/PointingArrowView.h"

#include <glm/geometric.hpp>

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Indicators {

const Engine::FieldList<PointingArrowView>& PointingArrowView::Fields() {
    using S = PointingArrowView;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("PointingArrowView")
                                                   .Field("_body", &S::_body)
                                                   .Field("_distanceToArrowDissapear", &S::_distanceToArrowDissapear);
    return fields;
}

void PointingArrowView::Init(Engine::Transform* player) {
    _follow = player ? player->GetHandleAs<Engine::Transform>() : Engine::Handle<Engine::Transform>();
}

void PointingArrowView::Show(Engine::Transform* target) {
    _target = target ? target->GetHandleAs<Engine::Transform>() : Engine::Handle<Engine::Transform>();
    if (_body)
        _body->SetActive(true);
}

void PointingArrowView::Hide() {
    _target = {};
    if (_body)
        _body->SetActive(false);
}

bool PointingArrowView::IsActive() const { return _body && _body->ActiveInHierarchy(); }

Engine::Task<> PointingArrowView::RunAsync(Engine::CancellationToken ct) {
    while (true) {
        // Updated before the first yield, so the arrow stands in place in the very frame the loop
        // starts.
        UpdateArrow();
        co_await Engine::Yield(ct);
    }
}

void PointingArrowView::UpdateArrow() {
    Engine::Transform* target = _target.Get();
    if (!target)
        return;
    Engine::Transform* self = GetTransform();
    if (Engine::Transform* follow = _follow.Get())
        self->SetPosition(follow->Position());
    const glm::vec3 own = self->Position();
    const glm::vec3 aim = target->Position();
    // The aim is taken at the arrow's own height, so it turns without tilting. From (0,0,0) to a
    // target at (3,4,0) it looks at (3,0,0).
    const glm::vec3 level(aim.x, own.y, aim.z);
    // A target straight above or below leaves no direction to look in, so the arrow keeps its last
    // rotation.
    if (level != own)
        self->LookAt(level);
    // The distance is the full one, height included: the target at (3,4,0) is 5 away and shows the
    // body at the default 2. At exactly 2 the body is hidden.
    if (_body)
        _body->SetActive(glm::distance(own, aim) > _distanceToArrowDissapear);
}

} // namespace Tarnvale::Gameplay::Indicators
