#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Consumables {
class ConsumablePersistenceId;
class ConsumablesPool;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Gameplay::Tweening {

/// Arc flights and moves of world objects, pooled consumable views included. Every form returns
/// its sequence, started at once and tied to the item's object. When the sequence dies (its end
/// counts) the item's local scale goes back to 1, a pooled view returns to its pool, then `onKill`
/// runs.
class ItemTweenUtil {
public:
    using KillCallback = std::function<void()>;

    /// An arc of `height` from the start to the end with `ease`, turning to `targetRotation` and
    /// scaling to `endScale` meanwhile.
    static Engine::Sequence ItemFlight(Engine::Transform* item, const glm::vec3& startPosition,
                                       const glm::quat& startRotation, const glm::vec3& endPosition,
                                       const glm::quat& targetRotation, const glm::vec3& endScale, float duration,
                                       float height, Engine::Ease ease, KillCallback onKill = {});
    /// The arc flight of a view popped for `id` from `pool`.
    static Engine::Sequence ItemFlight(const Consumables::ConsumablePersistenceId& id, Consumables::ConsumablesPool& pool,
                                       const glm::vec3& startPosition, const glm::quat& startRotation,
                                       const glm::vec3& endPosition, const glm::quat& targetRotation, float duration,
                                       float height, Engine::Ease ease, KillCallback onKill = {});
    /// A straight move of a popped view with `ease` (on the move and on the whole sequence),
    /// turning meanwhile.
    static Engine::Sequence ItemMove(const Consumables::ConsumablePersistenceId& id, Consumables::ConsumablesPool& pool,
                                     const glm::vec3& startPosition, const glm::quat& startRotation,
                                     const glm::vec3& endPosition, const glm::quat& targetRotation, float duration,
                                     Engine::Ease ease, KillCallback onKill = {});
    /// An arc of a popped view put under `parent`, computed in the parent's space (its rise along
    /// the parent's up) with the default ease; with `scaleDownInTheEnd` the view shrinks as
    /// 1 - v over the last quarter of the progress v.
    static Engine::Sequence ItemFlightLocal(const Consumables::ConsumablePersistenceId& id,
                                            Consumables::ConsumablesPool& pool, Engine::Transform* parent,
                                            const glm::vec3& startPosition, const glm::quat& startRotation,
                                            const glm::vec3& endPosition, float duration, float height,
                                            bool scaleDownInTheEnd, KillCallback onKill = {});

    /// The arc point at t: the blend of start and end (t clamped to 0..1) raised along world up by
    /// 4 h (t - t^2), t unclamped, so an overshooting ease dips below the chord.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);
    /// 4 (t h - t h t).
    static float ParabolaFunc(float t, float height);
};

} // namespace Tarnvale::Gameplay::Tweening
