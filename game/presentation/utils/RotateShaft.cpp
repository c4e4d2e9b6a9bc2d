/*
 * Turns a list of objects by a small angle on each fixed step while the rotate flag is on. The
 * step and its speed live in the base class, and the derived class changes the axis alone, through
 * the virtual Axis().
 */
#include "game/presentation/utils/RotateShaft.h"

#include "engine/async/PlayerLoop.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Utils::Extensions {

const Engine::FieldList<RotateShaft>& RotateShaft::Fields() {
    static const Engine::FieldList<RotateShaft> fields = Engine::FieldList<RotateShaft>("RotateShaft")
                                                             .Field("rotatableObjects", &RotateShaft::_rotatableObjects)
                                                             .Field("rotationSpeed", &RotateShaft::_rotationSpeed);
    return fields;
}

const Engine::FieldList<RotateSubmarineBlades>& RotateSubmarineBlades::Fields() {
    // Takes over the base's field list, so both spinners are authored with the same two fields.
    static const Engine::FieldList<RotateSubmarineBlades> fields =
        Engine::FieldList<RotateSubmarineBlades>("RotateSubmarineBlades").Base(RotateShaft::Fields());
    return fields;
}

void RotateShaft::FixedUpdate() {
    if (!_rotate)
        return;
    const Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
    // At speed 20 and a step of 0.02 s this gives 0.4 degrees; without a player loop the angle is
    // 0.
    const float degrees = _rotationSpeed * (loop ? loop->FixedDeltaTime() : 0.0f);
    for (Engine::GameObject* object : _rotatableObjects)
        if (object && !object->IsDestroyed())
            object->GetTransform()->Rotate(Axis() * degrees, true);
}

} // namespace Tarnvale::Utils::Extensions
