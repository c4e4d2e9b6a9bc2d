/*
 * Keeps colliders in reusable slots, mirrors them into a Bullet collision world and answers
 * overlap, ray, sweep and trigger questions about them. Changing a shape or pose goes through
 * ApplyShape and ApplyTransform, which update the Bullet object and stamp the slot with the
 * current collect count. Queries take candidates from the broadphase, filter them by layer,
 * enabled state and trigger mode, and then test the exact shapes. UpdateTriggers first gathers the
 * overlapping pairs, relying on those stamps to skip colliders at rest, and then dispatches
 * events. The query shapes, the query object and the candidate list are shared scratch state, so
 * two queries cannot run at once.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/Exceptions.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/TriggerPairs.h"

namespace Engine {

namespace {

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
// Bullet takes w last while glm's constructor takes it first, so the components are passed by
// name.
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

// Rays of unbounded length are cut here; nothing in a level is this far away.
constexpr float MaxRayLength = 1.0e6f;

// Turning by -90 degrees about Z carries +Y onto +X, and by +90 degrees about X carries +Y onto
// +Z. Direction 1 needs no turn and gets the identity.
glm::quat CapsuleAxisRotation(int direction) {
    // Bullet's capsule stands along Y; turn it onto X or Z.
    if (direction == 0)
        return glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1));
    if (direction == 2)
        return glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    return glm::quat(1, 0, 0, 0);
}

// Looks at every field whatever the shape kind, so a sphere with a negative box size is refused
// too. Zero sizes pass.
void CheckShape(const ShapeDesc& shape) {
    if (shape.size.x < 0 || shape.size.y < 0 || shape.size.z < 0 || shape.radius < 0 || shape.height < 0)
        throw ArgumentException("Collider size must not be negative.");
    // ApplyShape indexes the scale vector with this value, so it has to stay within 0..2.
    if (shape.direction < 0 || shape.direction > 2)
        throw ArgumentOutOfRangeException("Capsule direction must be 0, 1 or 2.");
}

// Accepts shifts a 32-bit one by the layer, which is only defined for 0..31.
void CheckLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw ArgumentOutOfRangeException("Layer must be between 0 and 31.");
}

} // namespace

// Holds one shape of each kind in place, so a change of kind only points the object at another
// member. Bullet keeps raw pointers to the object and its shape, so a slot must not move in
// memory; that is why the world stores slots through unique_ptr.
struct PhysicsWorld::Slot {
    // Goes up on each removal, so an id handed out for an earlier collider no longer matches once
    // the slot is reused.
    uint32_t generation = 1;
    bool live = false;
    ColliderDesc desc;
    btCollisionObject object;
    ResizableBoxShape box;
    btSphereShape sphere{0.5f};
    ResizableCapsuleShape capsule;
    // The trigger collect during whose lead-up the shape or transform last changed.
    uint64_t changedAt = 0;

    ColliderId Id(uint32_t index) const { return ColliderId{index, generation}; }
};

// Members are built top to bottom and each takes pointers to the ones above, so config,
// dispatcher, pair cache and broadphase must stay ahead of world. The shapes and object below are
// reused by each query instead of being built anew.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // The world never asks the broadphase for pairs (triggers are found by query), so no pair cache.
    btNullPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btSphereShape querySphere{1.0f};
    ResizableBoxShape queryBox;
    ResizableCapsuleShape sweepCapsule;
    btCollisionObject queryObject;

    // Puts off the pair search the broadphase would otherwise run on each insert and move. Nothing
    // here asks for that search later, so moving a collider only updates its box in the tree.
    Bullet() { broadphase.m_deferedcollide = true; }
};

// Lets the query callbacks in the unnamed namespaces reach the world's private slots and filter,
// through the friend declaration in the class.
struct PhysicsWorldAccess {
    // The user index names the slot, and the address comparison confirms that the object really is
    // the one stored there. An object with a negative index, an index past the end or a dead slot
    // gives null.
    static PhysicsWorld::Slot* SlotOf(const PhysicsWorld& world, const btCollisionObject* object) {
        const int index = object->getUserIndex();
        if (index < 0 || size_t(index) >= world._slots.size())
            return nullptr;
        PhysicsWorld::Slot* slot = world._slots[size_t(index)].get();
        return slot->live && &slot->object == object ? slot : nullptr;
    }
    static ColliderId IdOf(const btCollisionObject* object, const PhysicsWorld::Slot& slot) {
        return slot.Id(uint32_t(object->getUserIndex()));
    }
    static Collider* OwnerOf(const PhysicsWorld::Slot& slot) { return slot.desc.owner; }
    static bool Accepts(const PhysicsWorld& world, const PhysicsWorld::Slot& slot, uint32_t layerMask,
                        QueryTriggerInteraction triggers) {
        return world.Accepts(slot, layerMask, triggers);
    }
};

PhysicsWorld::PhysicsWorld() : _bullet(std::make_unique<Bullet>()), _pairs(std::make_unique<TriggerPairs>()) {
    // Room for a busy level's pairs up front, so steps where more pairs form do not allocate.
    _pairs->Reserve(1024);
}

// Members are destroyed in reverse order of declaration, so the slots go before the Bullet world.
// Objects still registered then would leave that world with dangling pointers in its own
// destructor, so they are taken out first.
PhysicsWorld::~PhysicsWorld() {
    for (auto& slot : _slots)
        if (slot->live)
            _bullet->world.removeCollisionObject(&slot->object);
}

// Shares the lookup and its exception with the const overload; the cast only gives back the write
// access this non-const world already has.
PhysicsWorld::Slot& PhysicsWorld::Get(ColliderId id) {
    return const_cast<Slot&>(static_cast<const PhysicsWorld*>(this)->Get(id));
}

const PhysicsWorld::Slot& PhysicsWorld::Get(ColliderId id) const {
    if (!Contains(id))
        throw KeyNotFoundException("No collider with this id in the physics world.");
    return *_slots[id.index];
}

// The order matters: the index is checked against the slot count before the slot is read. A reused
// slot is live again, so only the generation tells an old id from the current one.
bool PhysicsWorld::Contains(ColliderId id) const {
    return id.IsValid() && id.index < _slots.size() && _slots[id.index]->live &&
           _slots[id.index]->generation == id.generation;
}

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc) {
    // Both checks come before any state changes, so a rejected description leaves the world as it
    // was.
    CheckShape(desc.shape);
    CheckLayer(desc.layer);
    uint32_t index;
    // The most recently freed slot is taken first; a new one is made only when none is free.
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = uint32_t(_slots.size());
        _slots.push_back(std::make_unique<Slot>());
        // CandidateCollector drops whatever exceeds the capacity, so the list must have room for
        // each slot before the next query.
        _candidates.reserve(_slots.size());
    }
    Slot& slot = *_slots[index];
    slot.live = true;
    slot.desc = desc;
    // The way back from a Bullet object to its slot, used by CandidateCollector and SlotOf.
    slot.object.setUserIndex(int(index));
    slot.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // The shape must be set before the object joins the world, which computes a bounding box from
    // it on insertion. ApplyTransform has to wait until after, because refreshing that box needs
    // the broadphase entry made there. The identity transform only serves in between.
    ApplyShape(slot);
    slot.object.setWorldTransform(btTransform::getIdentity());
    // Bullet's own group filter lets everything through; layers are judged in Accepts, so changing
    // a layer needs no re-insertion.
    _bullet->world.addCollisionObject(&slot.object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    ApplyTransform(slot);
    ++_liveCount;
    return slot.Id(index);
}

void PhysicsWorld::RemoveCollider(ColliderId id, bool reportExits) {
    if (!Contains(id))
        return;
    // Runs while the collider is still registered, so exit callbacks can still look it up by id.
    _pairs->Drop(id, reportExits ? _events : nullptr);
    // The exit callbacks may have removed it already.
    if (!Contains(id))
        return;
    Slot& slot = *_slots[id.index];
    _bullet->world.removeCollisionObject(&slot.object);
    slot.live = false;
    slot.desc.owner = nullptr;
    // From here on the old id fails Contains, even after the slot is handed out again.
    ++slot.generation;
    _freeSlots.push_back(id.index);
    --_liveCount;
}

// Rebuilds the shape from the description and the pose's scale. It does not refresh the broadphase
// box, so callers follow it with ApplyTransform.
void PhysicsWorld::ApplyShape(Slot& slot) {
    slot.changedAt = _collects;
    const ShapeDesc& shape = slot.desc.shape;
    // Only the magnitude counts for sizes, so a mirrored pose gives the same shape as an
    // unmirrored one.
    const glm::vec3 scale = glm::abs(slot.desc.pose.scale);
    switch (shape.kind) {
    case ColliderShape::Box:
        // The size is the full edge length: 2 at scale 3 gives a half extent of 3.
        slot.box.SetHalfExtents(ToBt(shape.size * scale * 0.5f));
        slot.object.setCollisionShape(&slot.box);
        break;
    case ColliderShape::Sphere:
        // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        slot.sphere.setUnscaledRadius(shape.radius * std::max({scale.x, scale.y, scale.z}));
        slot.object.setCollisionShape(&slot.sphere);
        break;
    case ColliderShape::Capsule: {
        const int axis = shape.direction;
        // The two axes across the capsule scale its radius and the one along it scales its height.
        // With direction 1, radius 0.5, height 2 and scale (2, 3, 1), the radius becomes 1 and the
        // height 6.
        const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float radius = shape.radius * radial;
        const float height = shape.height * scale[axis];
        // The height includes both round caps, so the straight half is 6 * 0.5 - 1 = 2 in that
        // example. A height below the diameter would go negative and is held at 0, which leaves a
        // sphere.
        slot.capsule.SetSize(radius, std::max(0.0f, height * 0.5f - radius));
        slot.object.setCollisionShape(&slot.capsule);
        break;
    }
    }
}

// Places the object from the slot's pose and shape centre and refreshes its broadphase box. The
// object must already be in the Bullet world.
void PhysicsWorld::ApplyTransform(Slot& slot) {
    slot.changedAt = _collects;
    const Pose& pose = slot.desc.pose;
    const ShapeDesc& shape = slot.desc.shape;
    glm::quat basis = pose.rotation;
    // Multiplied on the right, so the capsule is first laid along its own axis and then turned
    // with the pose.
    if (shape.kind == ColliderShape::Capsule)
        basis = basis * CapsuleAxisRotation(shape.direction);
    // Uses the pose's rotation, not the capsule's extra turn, and the signed scale, so mirroring
    // also mirrors the offset. Position (5, 0, 0), scale 2, centre (0, 1, 0) and no rotation give
    // (5, 2, 0).
    const glm::vec3 origin = pose.position + pose.rotation * (pose.scale * shape.center);
    slot.object.setWorldTransform(btTransform(ToBt(basis), ToBt(origin)));
    _bullet->world.updateSingleAabb(&slot.object);
}

void PhysicsWorld::SetPose(ColliderId id, const Pose& pose) {
    Slot& slot = Get(id);
    // Compared before the old pose is overwritten. Sizes depend only on the scale, so plain moves
    // and turns skip the shape rebuild.
    const bool rescale = pose.scale != slot.desc.pose.scale;
    slot.desc.pose = pose;
    if (rescale)
        ApplyShape(slot);
    ApplyTransform(slot);
}

const Pose& PhysicsWorld::GetPose(ColliderId id) const { return Get(id).desc.pose; }

void PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& shape) {
    CheckShape(shape);
    Slot& slot = Get(id);
    slot.desc.shape = shape;
    ApplyShape(slot);
    // The centre and capsule direction feed the transform, and the broadphase box depends on the
    // new shape, so both need refreshing.
    ApplyTransform(slot);
}

const ShapeDesc& PhysicsWorld::GetShape(ColliderId id) const { return Get(id).desc.shape; }

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Slot& slot = Get(id);
    // Returning early also leaves the stamp alone, so setting the same value again does not make a
    // resting collider count as moved.
    if (slot.desc.enabled == enabled)
        return;
    slot.desc.enabled = enabled;
    // A collider switched back on has to count as moved. The collect only carries over known pairs
    // between resting colliders, so its overlaps would otherwise go unnoticed until something
    // moved.
    slot.changedAt = _collects;
    if (!enabled)
        _pairs->Drop(id, _events);
}

bool PhysicsWorld::IsEnabled(ColliderId id) const { return Get(id).desc.enabled; }

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    Slot& slot = Get(id);
    if (slot.desc.isTrigger == isTrigger)
        return;
    // Flipped before the pairs are dropped, so exit callbacks already see the new state.
    slot.desc.isTrigger = isTrigger;
    slot.changedAt = _collects;
    // Its pairs change meaning; they are found again at the next update.
    _pairs->Drop(id, _events);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const { return Get(id).desc.isTrigger; }

// Leaves the stamp untouched because trigger pairs ignore layers; only queries read them.
void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    CheckLayer(layer);
    Get(id).desc.layer = layer;
}

int PhysicsWorld::GetLayer(ColliderId id) const { return Get(id).desc.layer; }

Collider* PhysicsWorld::GetOwner(ColliderId id) const { return Get(id).desc.owner; }

Bounds PhysicsWorld::GetBounds(ColliderId id) const {
    const Slot& slot = Get(id);
    btVector3 min, max;
    // Computed from the current shape and transform rather than read from the broadphase.
    slot.object.getCollisionShape()->getAabb(slot.object.getWorldTransform(), min, max);
    return Bounds::FromMinMax(ToGlm(min), ToGlm(max));
}

// The common filter of overlap, ray and sweep queries. Solid colliders pass on layer and enabled
// state alone; triggers also need Collide, or UseGlobal while the world's switch is on.
bool PhysicsWorld::Accepts(const Slot& slot, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    if (!slot.live || !slot.desc.enabled || (layerMask & (1u << slot.desc.layer)) == 0)
        return false;
    if (!slot.desc.isTrigger)
        return true;
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && _queriesHitTriggers);
}

namespace {

// Only notes slot indices while the broadphase tree is walked; filtering and exact tests come
// afterwards.
struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<uint32_t>& out;
    explicit CandidateCollector(std::vector<uint32_t>& target) : out(target) {}
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Capacity is kept at the slot count, so this never allocates.
        if (out.size() < out.capacity())
            out.push_back(uint32_t(object->getUserIndex()));
        return true;
    }
};

struct OverlapResult : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet may report points that are merely near, with a positive distance; only touching
        // or penetrating ones count.
        if (point.getDistance() <= 0)
            overlapping = true;
        return 0;
    }
};

} // namespace

namespace {

// A sphere against a sphere, a margin-free box or a capsule has a closed answer; the general
// contact test costs far more, and weapons ask this of every creature in reach every frame.
// Touching counts, as it does for the contact test. Returns false for pairs it cannot answer.
bool SphereOverlapsExactly(const btCollisionObject& sphereObject, const btCollisionObject& other, bool& overlapping) {
    const auto& sphere = static_cast<const btSphereShape&>(*sphereObject.getCollisionShape());
    // Works in the other shape's own frame, where boxes and capsules are axis-aligned. The
    // transform is rigid, so distances stay the same.
    const btVector3 centre = other.getWorldTransform().invXform(sphereObject.getWorldTransform().getOrigin());
    const btCollisionShape& shape = *other.getCollisionShape();
    const btScalar radius = sphere.getRadius();
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
        // Compares squares to avoid a root. Radii 1 and 2 with centres 3 apart give 9 <= 9, so
        // touching spheres overlap.
        overlapping = centre.length2() <= reach * reach;
        return true;
    }
    case BOX_SHAPE_PROXYTYPE: {
        const auto& box = static_cast<const btBoxShape&>(shape);
        if (box.getMargin() != 0)
            return false;
        const btVector3& half = box.getHalfExtentsWithoutMargin();
        // Clamping the centre to the box gives the box's nearest point, or the centre itself when
        // it lies inside, at distance 0. With half extents of 1 and the centre at (3, 0, 0), the
        // nearest point is (1, 0, 0) and a sphere of radius 2 just touches.
        const btVector3 nearest(btClamped(centre.x(), -half.x(), half.x()), btClamped(centre.y(), -half.y(), half.y()),
                                btClamped(centre.z(), -half.z(), half.z()));
        overlapping = (centre - nearest).length2() <= radius * radius;
        return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        // The formula below assumes a segment along Y. Colliders along X or Z are turned through
        // their transform, not through the shape's axis.
        if (capsule.getUpAxis() != 1)
            return false;
        const btScalar half = capsule.getHalfHeight();
        // The nearest point on the capsule's inner segment; from there the test is that of two
        // spheres.
        const btVector3 nearest(0, btClamped(centre.y(), -half, half), 0);
        const btScalar reach = radius + capsule.getRadius();
        overlapping = (centre - nearest).length2() <= reach * reach;
        return true;
    }
    default:
        return false;
    }
}

// Two margin-free boxes by their separating axes: the three faces of each and the nine edge
// crossings. Crowds of box triggers meet one another every step; the contact test would run
// penetration depth searches for each overlapping pair only to learn that they overlap.
bool BoxesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    // The casts are unchecked: the caller must have confirmed both shapes with IsMarginFreeBox.
    const auto& boxA = static_cast<const btBoxShape&>(*a.getCollisionShape());
    const auto& boxB = static_cast<const btBoxShape&>(*b.getCollisionShape());
    const btVector3& ea = boxA.getHalfExtentsWithoutMargin();
    const btVector3& eb = boxB.getHalfExtentsWithoutMargin();
    const btMatrix3x3& ba = a.getWorldTransform().getBasis();
    const btMatrix3x3& bb = b.getWorldTransform().getBasis();
    // B's axes and centre in A's frame.
    btScalar r[3][3];
    btScalar absR[3][3];
    // Near-parallel edges give crossings of almost no length; the slack keeps rounding from
    // inventing a separating axis there.
    constexpr btScalar kSlack = btScalar(1e-6);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cosine between A's axis i and B's axis j, which turns lengths along one box's
            // axes into lengths along the other's.
            r[i][j] = ba.getColumn(i).dot(bb.getColumn(j));
            absR[i][j] = btFabs(r[i][j]) + kSlack;
        }
    const btVector3 d = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    const btScalar t[3] = {d.dot(ba.getColumn(0)), d.dot(ba.getColumn(1)), d.dot(ba.getColumn(2))};
    // A's face axes: the boxes are apart when the centre distance along one exceeds the sum of
    // both reaches. Two aligned boxes with half extents of 1 and centres 3 apart on X give 3
    // against about 2, so they are separate.
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) > ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2])
            return false;
    // The same test along B's face axes, with the centre offset and A's extents projected onto
    // each.
    for (int j = 0; j < 3; ++j)
        if (btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
            ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j])
            return false;
    // The axis here is the cross product of A's axis i and B's axis j. It is perpendicular to
    // both, so the extents along those two axes drop out and just two terms per box remain. It is
    // not normalised, which is harmless because both sides of the comparison scale with its
    // length.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const btScalar ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const btScalar rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb)
                return false;
        }
    }
    // No axis separates them, which for two convex boxes means they overlap; exact contact counts
    // as well.
    return true;
}

bool IsMarginFreeBox(const btCollisionObject& object) {
    const btCollisionShape& shape = *object.getCollisionShape();
    return shape.getShapeType() == BOX_SHAPE_PROXYTYPE && shape.getMargin() == 0;
}

} // namespace

// Tests one slot's collider against a query object, which must point to a btCollisionObject; the
// header takes void* so that it need not name Bullet types. Closed-form tests come first and the
// general contact test is the fallback.
bool PhysicsWorld::Overlaps(uint32_t slotIndex, void* queryObject) {
    const auto& query = *static_cast<const btCollisionObject*>(queryObject);
    const btCollisionObject& object = _slots[slotIndex]->object;
    bool overlapping = false;
    if (query.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
        SphereOverlapsExactly(query, object, overlapping))
        return overlapping;
    // The same test with the roles swapped, for a sphere collider met by a box or capsule.
    if (object.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
        SphereOverlapsExactly(object, query, overlapping))
        return overlapping;
    if (IsMarginFreeBox(query) && IsMarginFreeBox(object))
        return BoxesOverlap(query, object);
    // What is left includes capsules against capsules or boxes.
    OverlapResult result;
    _bullet->world.contactPairTest(static_cast<btCollisionObject*>(queryObject), &_slots[slotIndex]->object, result);
    return result.overlapping;
}

// Expects the caller to have set the shape and transform of the shared query object. Candidates
// come from a bounding-box search, so each one still needs the exact test.
int PhysicsWorld::OverlapQuery(uint32_t layerMask, std::span<ColliderId> results, QueryTriggerInteraction triggers) {
    btCollisionObject& query = _bullet->queryObject;
    btVector3 min, max;
    query.getCollisionShape()->getAabb(query.getWorldTransform(), min, max);
    _candidates.clear();
    CandidateCollector collector(_candidates);
    _bullet->broadphase.aabbTest(min, max, collector);
    int count = 0;
    for (uint32_t index : _candidates) {
        // Stops before testing further once the buffer is full.
        if (size_t(count) >= results.size())
            break;
        const Slot& slot = *_slots[index];
        // The cheap filter goes first, so shapes that do not qualify are never tested
        // geometrically.
        if (!Accepts(slot, layerMask, triggers) || !Overlaps(index, &query))
            continue;
        results[size_t(count++)] = slot.Id(index);
    }
    return count;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                std::span<ColliderId> results, QueryTriggerInteraction triggers) {
    // Written as a negated comparison so that NaN is refused along with negative radii. Zero is
    // allowed and asks about a single point.
    if (results.empty() || !(radius >= 0))
        return 0;
    _bullet->querySphere.setUnscaledRadius(radius);
    _bullet->queryObject.setCollisionShape(&_bullet->querySphere);
    _bullet->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    return OverlapQuery(layerMask, results, triggers);
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             uint32_t layerMask, std::span<ColliderId> results, QueryTriggerInteraction triggers) {
    if (results.empty())
        return 0;
    _bullet->queryBox.SetHalfExtents(ToBt(glm::abs(halfExtents)));
    _bullet->queryObject.setCollisionShape(&_bullet->queryBox);
    _bullet->queryObject.setWorldTransform(btTransform(ToBt(glm::normalize(rotation)), ToBt(center)));
    return OverlapQuery(layerMask, results, triggers);
}

namespace {

struct QueryFilter {
    const PhysicsWorld* world;
    uint32_t layerMask;
    QueryTriggerInteraction triggers;
    ColliderId ignore;

    // Returns the slot when the object may be hit, otherwise null. The callbacks call it from
    // needsCollision, so rejected colliders skip the exact ray or sweep test.
    PhysicsWorld::Slot* Pass(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        PhysicsWorld::Slot* slot = PhysicsWorldAccess::SlotOf(*world, object);
        if (!slot || !PhysicsWorldAccess::Accepts(*world, *slot, layerMask, triggers))
            return nullptr;
        return PhysicsWorldAccess::IdOf(object, *slot) == ignore ? nullptr : slot;
    }
};

glm::vec3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    // A normal is a direction, so only the rotation applies and not the position.
    return ToGlm(inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal);
}

struct AllHitsCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    glm::vec3 origin;
    glm::vec3 delta;
    float length;
    std::span<RaycastHit> out;
    int count = 0;

    AllHitsCallback(QueryFilter f, glm::vec3 from, glm::vec3 d, float len, std::span<RaycastHit> target)
        : filter(f), origin(from), delta(d), length(len), out(target) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Pass(proxy) != nullptr; }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_collisionObject;
        PhysicsWorld::Slot* slot = PhysicsWorldAccess::SlotOf(*filter.world, object);
        // With the buffer full, later hits are dropped but the ray test runs on.
        if (!slot || size_t(count) >= out.size())
            return m_closestHitFraction;
        RaycastHit& hit = out[size_t(count++)];
        // The fraction runs from 0 to 1 along the ray: 0.25 of a ray of length 10 is a hit at
        // distance 2.5.
        hit.point = origin + delta * float(result.m_hitFraction);
        hit.normal = WorldNormal(object, result.m_hitNormalLocal, normalInWorldSpace);
        hit.distance = length * float(result.m_hitFraction);
        hit.colliderId = PhysicsWorldAccess::IdOf(object, *slot);
        hit.collider = PhysicsWorldAccess::OwnerOf(*slot);
        m_collisionObject = object;
        // Leaving the closest fraction at 1 keeps the ray looking past this hit.
        return m_closestHitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    glm::vec3 direction;
    bool found = false;
    SweepHit hit;
    float distance;

    SweepCallback(QueryFilter f, glm::vec3 dir, float dist) : filter(f), direction(dir), distance(dist) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Pass(proxy) != nullptr; }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btCollisionObject* object = result.m_hitCollisionObject;
        // The normal must be in world space because the direction it is compared with is. For a
        // capsule falling along (0, -1, 0) onto a floor with normal (0, 1, 0) the product is -1
        // and the hit counts; sliding along (1, 0, 0) gives 0 and the floor is ignored.
        const glm::vec3 normal = WorldNormal(object, result.m_hitNormalLocal, normalInWorldSpace);
        // A surface the shape moves away from (or along) does not stop it.
        if (glm::dot(normal, direction) >= -1.0e-4f || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        PhysicsWorld::Slot* slot = PhysicsWorldAccess::SlotOf(*filter.world, object);
        if (!slot)
            return m_closestHitFraction;
        // Lowering the fraction lets Bullet skip anything farther, so the last accepted hit is the
        // nearest.
        m_closestHitFraction = result.m_hitFraction;
        found = true;
        hit.point = ToGlm(result.m_hitPointLocal);
        hit.normal = glm::normalize(normal);
        hit.distance = distance * float(result.m_hitFraction);
        hit.colliderId = PhysicsWorldAccess::IdOf(object, *slot);
        return m_closestHitFraction;
    }
};

} // namespace

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             uint32_t layerMask, std::span<RaycastHit> results, QueryTriggerInteraction triggers) {
    const float length = glm::length(direction);
    // The negated comparisons also catch NaN. The length limit keeps the division below away from
    // zero.
    if (results.empty() || !(length > 1.0e-12f) || !(maxDistance > 0))
        return 0;
    const float distance = std::min(maxDistance, MaxRayLength);
    // The direction is normalised first, so (0, 0, 2) with a maximum of 10 gives (0, 0, 10), and
    // hit fractions convert to distance by the same factor.
    const glm::vec3 delta = direction / length * distance;
    AllHitsCallback callback(QueryFilter{this, layerMask, triggers, ColliderId{}}, origin, delta, distance, results);
    _bullet->world.rayTest(ToBt(origin), ToBt(origin + delta), callback);
    return callback.count;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    const float length = glm::length(direction);
    if (!(length > 1.0e-12f) || !(maxDistance > 0))
        return false;
    const float distance = std::min(maxDistance, MaxRayLength);
    const glm::vec3 delta = direction / length * distance;
    const QueryFilter filter{this, layerMask, triggers, ColliderId{}};
    // Bullet's base class keeps the nearest hit; only the filter is added.
    struct Closest : btCollisionWorld::ClosestRayResultCallback {
        QueryFilter filter;
        Closest(const btVector3& from, const btVector3& to, QueryFilter f)
            : btCollisionWorld::ClosestRayResultCallback(from, to), filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Pass(proxy) != nullptr; }
    } callback(ToBt(origin), ToBt(origin + delta), filter);
    _bullet->world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    // On a miss the caller's hit is left unwritten.
    if (!callback.hasHit())
        return false;
    // A reported object has passed the filter, which already found a live slot for it, so this
    // lookup is not null.
    const Slot* slot = PhysicsWorldAccess::SlotOf(*this, callback.m_collisionObject);
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = ToGlm(callback.m_hitNormalWorld);
    hit.distance = distance * float(callback.m_closestHitFraction);
    hit.colliderId = PhysicsWorldAccess::IdOf(callback.m_collisionObject, *slot);
    hit.collider = slot->desc.owner;
    return true;
}

bool PhysicsWorld::SweepCapsule(const glm::vec3& center, float radius, float height, const glm::vec3& direction,
                                float distance, uint32_t layerMask, ColliderId ignore, SweepHit& hit) {
    if (!(distance > 0))
        return false;
    ResizableCapsuleShape& shape = _bullet->sweepCapsule;
    // The same rule as for capsule colliders: height 2 and radius 0.5 leave a straight half of
    // 0.5.
    shape.SetSize(radius, std::max(0.0f, height * 0.5f - radius));
    const btTransform from(btQuaternion::getIdentity(), ToBt(center));
    // The direction is not normalised here. It must be unit length, or the path swept would not
    // match the distance that the hit is scaled by.
    const btTransform to(btQuaternion::getIdentity(), ToBt(center + direction * distance));
    // Ignore makes Accepts refuse triggers, so only solid colliders stop the sweep.
    SweepCallback callback(QueryFilter{this, layerMask, QueryTriggerInteraction::Ignore, ignore}, direction, distance);
    _bullet->world.convexSweepTest(&shape, from, to, callback, 0);
    if (!callback.found)
        return false;
    hit = callback.hit;
    return true;
}

void PhysicsWorld::CollectTriggerPairs() {
    _pairs->BeginCollect();
    // Colliders that kept their shapes and places since the last collect overlap as they did then,
    // so a standing crowd of triggers (a wood of breakables) costs neither box queries nor
    // narrow-phase tests: only what moved or changed looks around it.
    const uint64_t previous = _collects++;
    // A change made after the previous collect carries the present count. At the collect where
    // previous is 5, a stamp of 5 means moved and 4 or less means at rest. In the first collect
    // nothing is at rest, so each usable collider is examined.
    auto still = [previous](const Slot& slot) { return previous > 0 && slot.changedAt < previous; };
    auto usable = [](const Slot& slot) { return slot.live && slot.desc.enabled; };
    // Two triggers make one pair, under the lower slot.
    auto add = [this](uint32_t trigger, uint32_t other) {
        // Gives a pair of triggers one fixed order whichever side found it: trigger 7 finding
        // trigger 3 is stored as 3 with 7. A solid partner always stays second.
        if (_slots[other]->desc.isTrigger && other < trigger)
            std::swap(trigger, other);
        _pairs->Add(_slots[trigger]->Id(trigger), _slots[other]->Id(other));
    };
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = *_slots[i];
        if (!usable(slot))
            continue;
        if (still(slot)) {
            // A still trigger keeps its pairs with still colliders; whatever moved finds it itself.
            if (slot.desc.isTrigger)
                _pairs->ForEachPairOf(slot.Id(i), [&](ColliderId other) {
                    // Pairs with a partner that moved are not carried over; the partner's own
                    // search adds them again if they still overlap.
                    if (Contains(other) && usable(*_slots[other.index]) && still(*_slots[other.index]))
                        _pairs->Add(slot.Id(i), other);
                });
            continue;
        }
        btVector3 min, max;
        slot.object.getCollisionShape()->getAabb(slot.object.getWorldTransform(), min, max);
        _candidates.clear();
        CandidateCollector collector(_candidates);
        _bullet->broadphase.aabbTest(min, max, collector);
        for (uint32_t c : _candidates) {
            Slot& other = *_slots[c];
            // The search box is the collider's own, so it normally finds itself too.
            if (c == i || !usable(other))
                continue;
            if (slot.desc.isTrigger) {
                // Of two triggers that both moved, the lower one tests the pair.
                if (other.desc.isTrigger && !still(other) && c < i)
                    continue;
            } else if (!other.desc.isTrigger || !still(other)) {
                // A moved collider tests only the still triggers: the moved ones test it.
                continue;
            }
            // Overlaps does not touch the candidate list, so it can be called while the list is
            // being walked.
            if (Overlaps(c, &slot.object)) {
                if (slot.desc.isTrigger)
                    add(i, c);
                else
                    add(c, i);
            }
        }
    }
}

// Collecting ends before any callback runs, so callbacks may add or move colliders without
// disturbing the loops over slots and candidates. Their changes carry the new count and are picked
// up at the next update.
void PhysicsWorld::UpdateTriggers() {
    CollectTriggerPairs();
    _pairs->Dispatch(_events);
}

int PhysicsWorld::EnteredPairCount() const { return _pairs->EnteredCount(); }

} // namespace Engine
