#include "engine/physics/Collider.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

Collider::Collider(const Collider& other) : Component(other), _isTrigger(other._isTrigger) {}

Collider::~Collider() {
    if (!_scene)
        return;
    _scene->Unregister(this);
    // Freed without OnDisable (a scene torn down): the object's other components may be gone already.
    if (_id.IsValid())
        _scene->World().RemoveCollider(_id, false);
}

void Collider::Awake() {
    IResolver* resolver = GetGameObject()->FindResolver();
    auto scene = resolver ? resolver->TryResolve<PhysicsScene>() : nullptr;
    if (!scene)
        throw InvalidOperationException("No PhysicsScene is bound for the collider on '" + GetGameObject()->Path() + "'.");
    // The scene is bound for the whole run, so a plain pointer is enough. It knows every collider
    // that holds it, enabled or not, so one that outlives it (a pooled object freed after the run's
    // scope) forgets it instead of reaching into freed memory.
    _scene = scene.get();
    _scene->Register(this);
}

void Collider::OnEnable() {
    if (!_scene)
        return;
    ColliderDesc desc;
    desc.shape = Shape();
    desc.pose = CurrentPose();
    _poseStamp = GetTransform()->WorldChangeStamp();
    desc.layer = GetGameObject()->Layer();
    desc.isTrigger = _isTrigger;
    desc.owner = this;
    _id = _scene->World().AddCollider(desc);
}

void Collider::OnDisable() {
    if (!_scene || !_id.IsValid())
        return;
    const ColliderId id = _id;
    // Exits are reported while the id is still known, so listeners can tell which collider left.
    _scene->World().RemoveCollider(id);
    _id = ColliderId{};
}

Pose Collider::CurrentPose() const {
    const Transform* transform = GetTransform();
    return Pose{transform->Position(), transform->Rotation(), transform->LossyScale()};
}

bool Collider::HasTriggerListeners() const {
    const GameObject* object = GetGameObject();
    if (!_listenersRead || _listenersVersion != object->ComponentsVersion()) {
        _listenersRead = true;
        _listenersVersion = object->ComponentsVersion();
        _hasTriggerListeners = false;
        for (size_t i = 0; i < object->ComponentCount() && !_hasTriggerListeners; ++i)
            _hasTriggerListeners = dynamic_cast<const ITriggerListener*>(object->ComponentAt(i)) != nullptr;
    }
    return _hasTriggerListeners;
}

void Collider::SyncPose() {
    if (!_scene || !_id.IsValid())
        return;
    PhysicsWorld& world = _scene->World();
    // Most colliders of a level stand still (a wood of trees): their chain's stamp tells so without
    // working out the world pose.
    const uint64_t stamp = GetTransform()->WorldChangeStamp();
    if (stamp != _poseStamp) {
        _poseStamp = stamp;
        const Pose pose = CurrentPose();
        if (!(pose == world.GetPose(_id)))
            world.SetPose(_id, pose);
    }
    const int layer = GetGameObject()->Layer();
    if (layer != world.GetLayer(_id))
        world.SetLayer(_id, layer);
}

void Collider::SetIsTrigger(bool value) {
    _isTrigger = value;
    if (_scene && _id.IsValid())
        _scene->World().SetTrigger(_id, value);
}

void Collider::ShapeChanged() {
    if (_scene && _id.IsValid())
        _scene->World().SetShape(_id, Shape());
}

Bounds Collider::GetBounds() const {
    if (_scene && _id.IsValid())
        return _scene->World().GetBounds(_id);
    Bounds bounds;
    bounds.center = GetTransform()->Position();
    return bounds;
}

} // namespace Engine
