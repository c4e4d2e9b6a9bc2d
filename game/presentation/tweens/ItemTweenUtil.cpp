/*
 * Carries scene items and pooled consumable views from one pose to another on tween sequences. The
 * pooled forms first take a view with Pop, while the form given a transform uses it as it is; the
 * start pose is set at once, before the sequence is built. A shared Flight travels in the
 * sequence's callbacks, and its Kill is the common way out. Flight keeps the pool by bare pointer,
 * so the pool has to outlive the sequences started from it.
 */
#include "game/presentation/tweens/ItemTweenUtil.h"

#include <algorithm>
#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumablesPool.h"

namespace Tarnvale::Gameplay::Tweening {

namespace {

constexpr float kScaleDownFrom = 0.75f;

/// What one flight keeps while it runs: the item, where a pooled view goes back, the progress.
struct Flight {
    Engine::Handle<Engine::Transform> item;
    // Null when the caller supplied the transform itself; Kill then resets the scale but pushes
    // nothing.
    Consumables::ConsumablesPool* pool = nullptr;
    Consumables::ConsumablePersistenceId id;
    ItemTweenUtil::KillCallback onKill;
    // The value the arc tweens run on: their getter reads it, their setter stores it, and its
    // target is 1.
    float progress = 0.0f;

    void Kill() {
        if (Engine::Transform* t = item.Get()) {
            // Reset before the push, so a view shrunk by ItemFlightLocal does not enter the pool
            // at the size it ended with.
            t->SetLocalScale(glm::vec3(1.0f));
            if (pool)
                pool->Push(id, t->GetGameObject());
        }
        // Outside the item check: the callback runs even if the item was destroyed, so a caller
        // waiting for it still hears of the end.
        if (onKill)
            onKill();
    }
};

std::shared_ptr<Flight> Pop(const Consumables::ConsumablePersistenceId& id, Consumables::ConsumablesPool& pool,
                            ItemTweenUtil::KillCallback onKill) {
    auto flight = std::make_shared<Flight>();
    Engine::GameObject* view = pool.Pop(id, true);
    flight->item = view->GetTransform()->GetHandleAs<Engine::Transform>();
    flight->pool = &pool;
    flight->id = id;
    flight->onKill = std::move(onKill);
    return flight;
}

/// The progress tween of an arc in world space.
Engine::Tween WorldArc(const std::shared_ptr<Flight>& flight, const glm::vec3& start, const glm::vec3& end, float height,
                       float duration) {
    return Engine::Tweens::To([flight] { return flight->progress; },
                              [flight, start, end, height](float v) {
                                  flight->progress = v;
                                  if (Engine::Transform* t = flight->item.Get())
                                      t->SetPosition(ItemTweenUtil::Parabola(start, end, height, v));
                              },
                              1.0f, duration);
}

Engine::Sequence Arc(const std::shared_ptr<Flight>& flight, const glm::vec3& startPosition, const glm::quat& startRotation,
                     const glm::vec3& endPosition, const glm::quat& targetRotation, const glm::vec3* endScale,
                     float duration, float height, Engine::Ease ease) {
    Engine::Transform* item = flight->item.Get();
    item->SetPositionAndRotation(startPosition, startRotation);
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    // `ease` is set on the arc alone; the turn and the scaling are separate tweens, inserted at
    // time 0 so that they run alongside the arc and not after it.
    sequence.Append(WorldArc(flight, startPosition, endPosition, height, duration).SetEase(ease));
    sequence.Insert(0.0f, Engine::Tweens::RotateQuaternion(item, targetRotation, duration));
    if (endScale)
        sequence.Insert(0.0f, Engine::Tweens::Scale(item, *endScale, duration));
    sequence.SetLink(item->GetGameObject());
    // The captured share keeps the Flight alive after the function that made it has returned.
    sequence.OnKill([flight] { flight->Kill(); });
    return sequence;
}

} // namespace

// `height` is measured from the straight line between the ends, not from the higher end: start y
// 0, end y 2, height 3 and t 0.5 give 1 + 3 = 4.
glm::vec3 ItemTweenUtil::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    glm::vec3 point = start + (end - start) * std::clamp(t, 0.0f, 1.0f);
    point.y += ParabolaFunc(t, height);
    return point;
}

// Zero at t 0 and 1 and equal to `height` at 0.5; with height 2, t 0.25 gives 4 * (0.5 - 0.125) =
// 1.5 and t 1.1 gives -0.88.
float ItemTweenUtil::ParabolaFunc(float t, float height) { return 4.0f * (t * height - t * height * t); }

Engine::Sequence ItemTweenUtil::ItemFlight(Engine::Transform* item, const glm::vec3& startPosition,
                                           const glm::quat& startRotation, const glm::vec3& endPosition,
                                           const glm::quat& targetRotation, const glm::vec3& endScale, float duration,
                                           float height, Engine::Ease ease, KillCallback onKill) {
    auto flight = std::make_shared<Flight>();
    flight->item = item->GetHandleAs<Engine::Transform>();
    flight->onKill = std::move(onKill);
    return Arc(flight, startPosition, startRotation, endPosition, targetRotation, &endScale, duration, height, ease);
}

Engine::Sequence ItemTweenUtil::ItemFlight(const Consumables::ConsumablePersistenceId& id,
                                           Consumables::ConsumablesPool& pool, const glm::vec3& startPosition,
                                           const glm::quat& startRotation, const glm::vec3& endPosition,
                                           const glm::quat& targetRotation, float duration, float height,
                                           Engine::Ease ease, KillCallback onKill) {
    auto flight = Pop(id, pool, std::move(onKill));
    return Arc(flight, startPosition, startRotation, endPosition, targetRotation, nullptr, duration, height, ease);
}

Engine::Sequence ItemTweenUtil::ItemMove(const Consumables::ConsumablePersistenceId& id, Consumables::ConsumablesPool& pool,
                                         const glm::vec3& startPosition, const glm::quat& startRotation,
                                         const glm::vec3& endPosition, const glm::quat& targetRotation, float duration,
                                         Engine::Ease ease, KillCallback onKill) {
    auto flight = Pop(id, pool, std::move(onKill));
    Engine::Transform* item = flight->item.Get();
    item->SetPositionAndRotation(startPosition, startRotation);
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.Append(Engine::Tweens::Move(item, endPosition, duration).SetEase(ease));
    sequence.Insert(0.0f, Engine::Tweens::RotateQuaternion(item, targetRotation, duration));
    // Comes on top of the move's own ease, so the move is eased twice and the turn is bent by it
    // as well.
    sequence.SetEase(ease);
    sequence.SetLink(item->GetGameObject());
    sequence.OnKill([flight] { flight->Kill(); });
    return sequence;
}

Engine::Sequence ItemTweenUtil::ItemFlightLocal(const Consumables::ConsumablePersistenceId& id,
                                                Consumables::ConsumablesPool& pool, Engine::Transform* parent,
                                                const glm::vec3& startPosition, const glm::quat& startRotation,
                                                const glm::vec3& endPosition, float duration, float height,
                                                bool scaleDownInTheEnd, KillCallback onKill) {
    auto flight = Pop(id, pool, std::move(onKill));
    Engine::Transform* item = flight->item.Get();
    // Parented before placing: the start pose is in world space, and LocalPosition below then
    // reads it in the parent's space.
    item->SetParent(parent);
    item->SetPositionAndRotation(startPosition, startRotation);
    const glm::vec3 start = item->LocalPosition();
    // Converted once, so the arc stays fixed relative to the parent and follows it if it moves.
    // Without a parent, local and world space are the same.
    const glm::vec3 end = parent ? parent->InverseTransformPoint(endPosition) : endPosition;
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.Append(Engine::Tweens::To([flight] { return flight->progress; },
                                       [flight, start, end, height, scaleDownInTheEnd](float v) {
                                           flight->progress = v;
                                           Engine::Transform* t = flight->item.Get();
                                           if (!t)
                                               return;
                                           t->SetLocalPosition(ItemTweenUtil::Parabola(start, end, height, v));
                                           // At v 0.75 the scale is still untouched; just past it
                                           // the scale is 1 - v, so about 0.25, then 0.1 at v 0.9
                                           // and 0 at v 1.
                                           if (scaleDownInTheEnd && v > kScaleDownFrom)
                                               t->SetLocalScale(glm::vec3(1.0f - v));
                                       },
                                       1.0f, duration));
    sequence.SetLink(item->GetGameObject());
    sequence.OnKill([flight] { flight->Kill(); });
    return sequence;
}

} // namespace Tarnvale::Gameplay::Tweening
