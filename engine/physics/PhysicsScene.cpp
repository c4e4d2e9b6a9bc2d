/*
 * Joins the PhysicsWorld, which works with ids, to the collider components of scene objects.
 * Colliders register themselves, and on each fixed step their poses and layers are copied into the
 * world before its trigger pairs are updated. The world reports those pairs back to this object,
 * which turns ids into owners and calls the listeners on both objects. Overlap queries go through
 * a shared id buffer and the same owner lookup, while ray casts pass straight to the world.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/GameObject.h"

namespace Engine {

PhysicsScene::PhysicsScene() { _world.SetTriggerEvents(this); }

PhysicsScene::~PhysicsScene() {
    // The loop is left first so that it can no longer step this scene. Colliders that live longer
    // then drop their pointer and id, so their own destructors find no scene and return early.
    Detach();
    for (Collider* collider : _colliders)
        collider->ForgetScene();
    _world.SetTriggerEvents(nullptr);
}

void PhysicsScene::Attach(PlayerLoop& loop) {
    _loop = &loop;
    loop.AddSystem(PlayerLoopTiming::FixedUpdate, PlayerLoopOrder::Physics, this);
}

// Does nothing when no loop is attached, so the destructor can call it whether or not Detach ran
// before.
void PhysicsScene::Detach() {
    if (_loop)
        _loop->RemoveSystem(PlayerLoopTiming::FixedUpdate, this);
    _loop = nullptr;
}

float PhysicsScene::FixedDeltaTime() const { return _loop ? _loop->FixedDeltaTime() : PlayerLoop::kDefaultFixedDeltaTime; }

void PhysicsScene::OnPlayerLoop(PlayerLoop&, PlayerLoopTiming timing) {
    if (timing == PlayerLoopTiming::FixedUpdate)
        Simulate();
}

void PhysicsScene::Register(Collider* collider) {
    // Keeping each collider in the list once lets Unregister stop at the first match.
    if (std::find(_colliders.begin(), _colliders.end(), collider) == _colliders.end())
        _colliders.push_back(collider);
}

void PhysicsScene::Unregister(Collider* collider) {
    auto it = std::find(_colliders.begin(), _colliders.end(), collider);
    // The last entry fills the gap, so nothing is shifted but the order changes: removing B from
    // A, B, C, D leaves A, D, C.
    if (it != _colliders.end()) {
        *it = _colliders.back();
        _colliders.pop_back();
    }
}

void PhysicsScene::SyncTransforms() {
    // Disabled colliders stay in this list; SyncPose returns early for them because their id is
    // invalid.
    for (Collider* collider : _colliders)
        collider->SyncPose();
}

void PhysicsScene::Simulate() {
    // Poses must go in first, or the pairs would be judged by where objects stood at the last
    // sync.
    SyncTransforms();
    _world.UpdateTriggers();
}

int PhysicsScene::ToColliders(int count, std::span<Collider*> results) {
    // Colliders added without a component are skipped and the rest close up: three ids whose
    // second has no owner give two results and a return value of 2. The ids must be in _scratch
    // already, and the next overlap query overwrites them.
    int written = 0;
    for (int i = 0; i < count; ++i)
        if (Collider* owner = _world.GetOwner(_scratch[size_t(i)]))
            results[size_t(written++)] = owner;
    return written;
}

int PhysicsScene::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                std::span<Collider*> results, QueryTriggerInteraction triggers) {
    // Grows once to the largest buffer a caller uses; later queries allocate nothing.
    if (_scratch.size() < results.size())
        _scratch.resize(results.size());
    // The span is cut to the caller's size because _scratch may be larger: after a query for 64
    // results, one for 8 still asks for at most 8.
    const int count = _world.OverlapSphere(center, radius, layerMask, std::span(_scratch.data(), results.size()), triggers);
    return ToColliders(count, results);
}

int PhysicsScene::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             uint32_t layerMask, std::span<Collider*> results, QueryTriggerInteraction triggers) {
    if (_scratch.size() < results.size())
        _scratch.resize(results.size());
    const int count = _world.OverlapBox(center, halfExtents, rotation, layerMask,
                                        std::span(_scratch.data(), results.size()), triggers);
    return ToColliders(count, results);
}

int PhysicsScene::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             uint32_t layerMask, std::span<RaycastHit> results, QueryTriggerInteraction triggers) {
    // No owner lookup is needed here, as a RaycastHit already carries its component.
    return _world.RaycastAll(origin, direction, maxDistance, layerMask, results, triggers);
}

bool PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) {
    return _world.Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

namespace {

enum class TriggerCall { Enter, Exit, Stay };

// Tells the listeners on `self`'s object about `other`. The count is read each time round because
// a listener may add components.
void Tell(Collider* self, Collider* other, TriggerCall call) {
    // A collider added without a component has no owner and arrives here as null. The listener
    // check is cached, which spares most objects the casts below.
    if (!self || !other || !self->HasTriggerListeners())
        return;
    GameObject* object = self->GetGameObject();
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* component = object->ComponentAt(i);
        // A listener called earlier in this loop may have destroyed this component.
        if (component->IsDestroyed())
            continue;
        auto* listener = dynamic_cast<ITriggerListener*>(component);
        if (!listener)
            continue;
        // One failing listener must not keep the others, or the rest of the step, from their events.
        try {
            switch (call) {
            case TriggerCall::Enter: listener->OnTriggerEnter(*other); break;
            case TriggerCall::Exit: listener->OnTriggerExit(*other); break;
            case TriggerCall::Stay: listener->OnTriggerStay(*other); break;
            }
        } catch (const std::exception& e) {
            Log::Error("Trigger callback on '{}' threw: {}", object->Path(), e.what());
        }
    }
}

} // namespace

void PhysicsScene::OnTriggerEnter(ColliderId trigger, ColliderId other) {
    Collider* a = _world.GetOwner(trigger);
    Collider* b = _world.GetOwner(other);
    Tell(a, b, TriggerCall::Enter);
    // The first listener may have removed either collider.
    if (_world.Contains(trigger) && _world.Contains(other))
        Tell(b, a, TriggerCall::Enter);
}

void PhysicsScene::OnTriggerExit(ColliderId trigger, ColliderId other) {
    Collider* a = _world.GetOwner(trigger);
    Collider* b = _world.GetOwner(other);
    Tell(a, b, TriggerCall::Exit);
    Tell(b, a, TriggerCall::Exit);
}

// A listener that disables a collider takes it out of the world, which reports the exit at once.
// The Contains test then keeps a late stay from reaching the other side after that exit.
void PhysicsScene::OnTriggerStay(ColliderId trigger, ColliderId other) {
    Collider* a = _world.GetOwner(trigger);
    Collider* b = _world.GetOwner(other);
    Tell(a, b, TriggerCall::Stay);
    if (_world.Contains(trigger) && _world.Contains(other))
        Tell(b, a, TriggerCall::Stay);
}

} // namespace Engine
