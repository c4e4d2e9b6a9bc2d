#pragma once

#include <span>
#include <vector>

#include "engine/async/PlayerLoop.h"
#include "engine/physics/ITriggerEvents.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Collider;

/// The physics of the live scenes: one PhysicsWorld holding the colliders of scene objects, the
/// fixed step, and queries that answer with components. Bind one per run in the root context;
/// colliders find it through their object's resolver when they awake.
///
/// Each fixed step (after the scripts' FixedUpdate) it copies the pose and layer of every enabled
/// collider's object into the world, then updates the trigger pairs and tells the ITriggerListener
/// components beside both colliders. Objects moved between steps are seen by queries after the next
/// step or after SyncTransforms(); character controllers and agents update their own colliders.
class PhysicsScene : public IPlayerLoopSystem, private ITriggerEvents {
public:
    PhysicsScene();
    ~PhysicsScene() override;

    /// Registers the fixed step with `loop` (once).
    void Attach(PlayerLoop& loop);
    void Detach();
    /// The fixed step length of the attached loop (0.02 s when detached).
    float FixedDeltaTime() const;

    PhysicsWorld& World() { return _world; }

    /// Copies every enabled collider's object pose and layer into the world.
    void SyncTransforms();
    /// One physics step: SyncTransforms, then the trigger pairs. The fixed step calls it.
    void Simulate();

    /// The colliders on `layerMask` that overlap the sphere, into `results`; the count is returned.
    int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, std::span<Collider*> results,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                   uint32_t layerMask, std::span<Collider*> results,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                   std::span<RaycastHit> results, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    void OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) override;

    /// Called by colliders: from their Awake to their destruction, enabled or not.
    void Register(Collider* collider);
    void Unregister(Collider* collider);

private:
    void OnTriggerEnter(ColliderId trigger, ColliderId other) override;
    void OnTriggerExit(ColliderId trigger, ColliderId other) override;
    void OnTriggerStay(ColliderId trigger, ColliderId other) override;
    int ToColliders(int count, std::span<Collider*> results);

    PhysicsWorld _world;
    PlayerLoop* _loop = nullptr;
    std::vector<Collider*> _colliders;
    std::vector<ColliderId> _scratch;
};

} // namespace Engine
