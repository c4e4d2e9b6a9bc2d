#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Color.h"
#include "game/presentation/vfx/VfxId.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Tarnvale::World {
class GameplayPoolsService;
}
namespace Tarnvale::Pools {
class SceneObjectPool;
}

namespace Tarnvale::Gameplay::Vfx {

class Vfx;
class VfxPool;

/// Plays pooled particle effects by effect id from the level's VfxPool. The play-once forms give
/// the instance back after its Vfx's Duration of scaled game time (a paused game keeps it out).
/// Their waits belong to the service: Dispose (the end of the level scope) ends them, and an
/// ended wait gives nothing back, since the pool goes with the level. Main thread only.
///
/// Ownership: the pool outlives the service. An instance from Play belongs to the caller until it
/// calls Stop; one from a play-once belongs to that play.
class VfxService final : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<World::GameplayPoolsService>;

    /// Takes the level's VfxPool (InvalidOperationException "No pool with type ..." without one).
    explicit VfxService(std::shared_ptr<World::GameplayPoolsService> pools);
    /// A service over a given pool (tests).
    explicit VfxService(VfxPool& pool);
    VfxService(const VfxService&) = delete;
    VfxService& operator=(const VfxService&) = delete;
    ~VfxService() override;

    void Dispose() override;

    /// Takes an instance for `id`, places it and plays it; the caller owns it until Stop. Throws
    /// the pool's KeyNotFoundException for an id without a binding, InvalidOperationException
    /// "No vfx with id {id}" when the pool gives no object and "No vfx component on {object}
    /// with id {id}" for a template without a Vfx.
    Engine::GameObject* Play(const VfxId& id, const glm::vec3& position, const glm::quat& rotation);
    /// Plays at a point and gives the instance back after its duration.
    Engine::Task<> PlayOnceAsync(VfxId id, glm::vec3 position, glm::quat rotation);
    /// After `delay` seconds plays at the anchor's placement then, moved under `parent` keeping its
    /// world placement, and gives it back after its duration. Nothing plays when the anchor is gone by then.
    Engine::Task<> PlayOnceAsync(VfxId id, Engine::Transform* anchor, Engine::Transform* parent, float delay);
    /// As the form above, without a parent.
    Engine::Task<> PlayOnceAsync(VfxId id, Engine::Transform* anchor, float delay);
    /// As the point form, with every particle system started in `color`; the instance gets its
    /// authored colours back when it returns to the pool.
    Engine::Task<> PlayOnceAsyncWithColor(VfxId id, glm::vec3 position, glm::quat rotation, Engine::Color color);
    /// As the point form of PlayOnceAsync, with no task: the wait is one of the service's own
    /// tweens, so a warmed-up game plays and returns effects without allocating (hits, shots).
    void PlayOnce(const VfxId& id, const glm::vec3& position, const glm::quat& rotation);
    /// Plays at once at the anchor's placement and gives the instance back after its duration.
    void PlayOnce(const VfxId& id, const Engine::Transform& anchor);
    /// Stops the effect and gives its object back under `id`; nothing for a null or destroyed object.
    void Stop(const VfxId& id, Engine::GameObject* object);

private:
    Vfx& PlayVfx(const VfxId& id, const glm::vec3& position, const glm::quat& rotation);
    void ReturnAfterDuration(Vfx& vfx, Pools::SceneObjectPool& pool);
    void ReturnIfAlive(const VfxId& id, const Engine::Handle<Engine::GameObject>& handle);

    VfxPool& _pool;
    Engine::CancellationTokenSource _cts;
};

} // namespace Tarnvale::Gameplay::Vfx
