#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/Bounds.h"
#include "engine/physics/ITriggerEvents.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class TriggerPairs;

/// A collision world: colliders by id and pose, overlap and ray queries, shape sweeps and trigger
/// pairs. There is no dynamics: nothing moves unless its owner sets a new pose.
///
/// Queries write into the caller's buffer, return how many entries they wrote and allocate nothing;
/// entries come in no fixed order and a buffer that fills up silently drops the rest. Layer masks
/// select colliders whose layer bit is set. Main thread only.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds a collider; its bounds are up to date at once. Throws ArgumentException for a negative
    /// size or a layer outside 0..31.
    ColliderId AddCollider(const ColliderDesc& desc);
    /// Removes a collider. Entered trigger pairs with it report their exit first, unless
    /// `reportExits` is false (teardown). Unknown ids are ignored.
    void RemoveCollider(ColliderId id, bool reportExits = true);
    /// True while the id names a collider of this world.
    bool Contains(ColliderId id) const;
    /// The number of colliders in the world.
    int ColliderCount() const { return _liveCount; }

    /// Moves a collider; its bounds follow at once. Throws KeyNotFoundException for an unknown id.
    void SetPose(ColliderId id, const Pose& pose);
    const Pose& GetPose(ColliderId id) const;
    void SetShape(ColliderId id, const ShapeDesc& shape);
    const ShapeDesc& GetShape(ColliderId id) const;
    /// A disabled collider is seen by no query and no trigger; disabling reports the exits of its
    /// entered trigger pairs at once.
    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    void SetTrigger(ColliderId id, bool isTrigger);
    bool IsTrigger(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    int GetLayer(ColliderId id) const;
    Collider* GetOwner(ColliderId id) const;

    /// The world-space axis-aligned box around the collider's shape.
    Bounds GetBounds(ColliderId id) const;

    /// Whether queries passed QueryTriggerInteraction::UseGlobal see triggers (true at start).
    void SetQueriesHitTriggers(bool value) { _queriesHitTriggers = value; }
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }

    /// The enabled colliders on `layerMask` that overlap the sphere, into `results`.
    int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, std::span<ColliderId> results,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The same for a box of half size `halfExtents` turned by `rotation`.
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                   uint32_t layerMask, std::span<ColliderId> results,
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray crosses within `maxDistance`, one hit per collider, unordered.
    /// `direction` need not be unit length; a zero direction hits nothing.
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                   std::span<RaycastHit> results, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest hit of the ray; false when it hits nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Sweeps an upright capsule (radius, full height) whose centre starts at `center` along the unit
    /// `direction` for `distance`, against solid enabled colliders on `layerMask` other than `ignore`.
    /// Surfaces the capsule moves away from are not hits. The nearest hit goes to `hit`.
    bool SweepCapsule(const glm::vec3& center, float radius, float height, const glm::vec3& direction,
                      float distance, uint32_t layerMask, ColliderId ignore, SweepHit& hit);

    /// Where trigger events go; null drops them.
    void SetTriggerEvents(ITriggerEvents* events) { _events = events; }
    /// Finds the trigger pairs that overlap now and reports exits, then enters, then stays of pairs
    /// that were entered before. Callbacks may add, move, disable and remove colliders.
    void UpdateTriggers();
    /// The number of trigger pairs entered now.
    int EnteredPairCount() const;

    /// Internal storage of one collider (defined in the source).
    struct Slot;

private:
    Slot& Get(ColliderId id);
    const Slot& Get(ColliderId id) const;
    void ApplyTransform(Slot& slot);
    void ApplyShape(Slot& slot);
    void ApplyFilter(Slot& slot);
    bool Accepts(const Slot& slot, uint32_t layerMask, QueryTriggerInteraction triggers) const;
    int OverlapQuery(uint32_t layerMask, std::span<ColliderId> results, QueryTriggerInteraction triggers);
    bool Overlaps(uint32_t slotIndex, void* queryObject);
    void CollectTriggerPairs();
    void DropPairs(ColliderId id);

    struct Bullet;
    std::unique_ptr<Bullet> _bullet;
    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<uint32_t> _freeSlots;
    std::vector<uint32_t> _candidates;
    std::unique_ptr<TriggerPairs> _pairs;
    uint64_t _collects = 0;
    ITriggerEvents* _events = nullptr;
    int _liveCount = 0;
    bool _queriesHitTriggers = true;

    friend struct PhysicsWorldAccess;
};

} // namespace Engine
