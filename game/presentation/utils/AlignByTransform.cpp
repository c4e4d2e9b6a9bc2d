/*
 * Copies an anchor's world position to the object on the selected axes at each update, and its
 * rotation with a stored offset if asked. SetAnchor captures that offset and Update applies it, so
 * SetAxes must turn rotation on before SetAnchor is called for the offset to be taken.
 */
#include "game/presentation/utils/AlignByTransform.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Utils::Extensions {

AlignByTransform::AlignByTransform(const AlignByTransform& other)
    : Component(other),
      _anchor(other._anchor),
      _x(other._x),
      _y(other._y),
      _z(other._z),
      _rotation(other._rotation),
      _relativeRotation(other._relativeRotation) {}

const Engine::FieldList<AlignByTransform>& AlignByTransform::Fields() {
    static const Engine::FieldList<AlignByTransform> fields = Engine::FieldList<AlignByTransform>("AlignByTransform")
                                                                  .Field("_anchor", &AlignByTransform::_anchor)
                                                                  .Field("_x", &AlignByTransform::_x)
                                                                  .Field("_y", &AlignByTransform::_y)
                                                                  .Field("_z", &AlignByTransform::_z)
                                                                  .Field("_rotation", &AlignByTransform::_rotation);
    return fields;
}

void AlignByTransform::SetAnchor(Engine::Transform* anchor) {
    _anchor = anchor;
    // The object's rotation as seen from the anchor. With both turned about the same axis, an
    // anchor at 90 degrees and an object at 120 give 30; when the anchor reaches 180, Update sets
    // 210.
    if (_anchor && _rotation)
        _relativeRotation = glm::inverse(_anchor->Rotation()) * GetTransform()->Rotation();
}

void AlignByTransform::Update() {
    if (!_anchor || _anchor->IsDestroyed())
        return;
    // Starts from the object's own position, so unselected axes keep their current value.
    _position = GetTransform()->Position();
    const glm::vec3 anchor = _anchor->Position();
    if (_x)
        _position.x = anchor.x;
    if (_y)
        _position.y = anchor.y;
    if (_z)
        _position.z = anchor.z;
    GetTransform()->SetPosition(_position);
    if (_rotation)
        GetTransform()->SetRotation(_anchor->Rotation() * _relativeRotation);
}

} // namespace Tarnvale::Utils::Extensions
