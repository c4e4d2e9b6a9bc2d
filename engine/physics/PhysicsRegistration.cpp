/*
 * Describes the authored fields of the colliders and the character shape, and makes the component
 * types known to a registry by name. Each class has a static Fields() that builds its list on the
 * first call and returns the same list from then on. Collider types chain to Collider's list
 * through Base, so a shared setting is described once.
 */
#include "engine/physics/PhysicsRegistration.h"

// The physics field lists live here, together, so that the collider headers stay free of JSON.

#include "engine/content/ComponentTypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/FieldList.h"

namespace Engine {

const FieldList<Collider>& Collider::Fields() {
    // The member is private, so its address can be taken here only because Fields() belongs to the
    // class. The static local is built once, even if several threads make the first call together.
    static const FieldList<Collider> fields = FieldList<Collider>("Collider").Field("_isTrigger", &Collider::_isTrigger);
    return fields;
}

const FieldList<BoxCollider>& BoxCollider::Fields() {
    static const FieldList<BoxCollider> fields = FieldList<BoxCollider>("BoxCollider")
        .Base(Collider::Fields())
        .Field("_center", &BoxCollider::_center)
        .Field("_size", &BoxCollider::_size);
    return fields;
}

const FieldList<SphereCollider>& SphereCollider::Fields() {
    static const FieldList<SphereCollider> fields = FieldList<SphereCollider>("SphereCollider")
        .Base(Collider::Fields())
        .Field("_center", &SphereCollider::_center)
        .Field("_radius", &SphereCollider::_radius);
    return fields;
}

const FieldList<CapsuleCollider>& CapsuleCollider::Fields() {
    // A capsule ends up with its own four fields besides the _isTrigger that comes from the base
    // list.
    static const FieldList<CapsuleCollider> fields = FieldList<CapsuleCollider>("CapsuleCollider")
        .Base(Collider::Fields())
        .Field("_center", &CapsuleCollider::_center)
        .Field("_radius", &CapsuleCollider::_radius)
        .Field("_height", &CapsuleCollider::_height)
        .Field("_direction", &CapsuleCollider::_direction);
    return fields;
}

const FieldList<CharacterShape>& CharacterShape::Fields() {
    static const FieldList<CharacterShape> fields = FieldList<CharacterShape>("CharacterShape")
        .Field("center", &CharacterShape::center)
        .Field("radius", &CharacterShape::radius)
        .Field("height", &CharacterShape::height)
        .Field("skinWidth", &CharacterShape::skinWidth)
        .Field("stepOffset", &CharacterShape::stepOffset)
        .Field("slopeLimit", &CharacterShape::slopeLimit);
    // collisionMask stays with code: field lists carry no unsigned 32-bit values.
    return fields;
}

const FieldList<CharacterController>& CharacterController::Fields() {
    // The whole CharacterShape is one field here, so its radius and height sit inside _shape, not
    // beside _isTrigger.
    static const FieldList<CharacterController> fields = FieldList<CharacterController>("CharacterController")
        .Base(Collider::Fields())
        .Field("_shape", &CharacterController::_shape);
    return fields;
}

void RegisterPhysicsTypes(ComponentTypeRegistry& components) {
    // Collider is left out because it is abstract, and CharacterShape because it is plain data
    // inside a component.
    components.Register<BoxCollider>("BoxCollider");
    components.Register<SphereCollider>("SphereCollider");
    components.Register<CapsuleCollider>("CapsuleCollider");
    components.Register<CharacterController>("CharacterController");
}

} // namespace Engine
