/*
 * Takes effect instances from keyed pools, places and plays them, and gives them back. Every play
 * form goes through PlayVfx, and every return ends in StopInto, which resets the instance before
 * pushing it. Between the two, timed plays wait either on a tween tagged with the service or in a
 * coroutine holding its cancellation token; Dispose ends both kinds. Waits keep handles instead of
 * pointers, because an object can be destroyed in the meantime.
 */
#include "game/presentation/vfx/VfxService.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/vfx/Vfx.h"
#include "game/presentation/vfx/VfxPool.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Vfx {

// Keeps a reference to the pool, not the shared pointer, so the pool has to outlive this service.
VfxService::VfxService(std::shared_ptr<World::GameplayPoolsService> pools) : _pool(pools->Get<VfxPool>()) {}

VfxService::VfxService(VfxPool& pool) : _pool(pool) {}

VfxService::~VfxService() { Dispose(); }

void VfxService::Dispose() {
    // Makes a second call harmless: the destructor calls Dispose again after an explicit one.
    if (_cts.IsDisposed())
        return;
    // Cancel comes before Dispose so that pending delays are told to end while the source still
    // exists.
    _cts.Cancel();
    _cts.Dispose();
    // The waits of PlayOnce end too, giving nothing back (the pool goes with the level).
    if (Engine::TweenManager* tweens = Engine::TweenManager::TryCurrent())
        tweens->Kill(this);
}

Vfx& VfxService::PlayVfx(const VfxId& id, const glm::vec3& position, const glm::quat& rotation) {
    Engine::GameObject* object = _pool.Get(id).Pop(true);
    if (!object)
        throw Engine::InvalidOperationException("No vfx with id " + id.ToString());
    // Placed before it is played, so the restart happens at the new position and not where the
    // instance was last used.
    object->GetTransform()->SetPositionAndRotation(position, rotation);
    Vfx* vfx = object->GetComponent<Vfx>();
    if (!vfx)
        throw Engine::InvalidOperationException("No vfx component on " + object->Name() + " with id " + id.ToString());
    vfx->Play();
    return *vfx;
}

Engine::GameObject* VfxService::Play(const VfxId& id, const glm::vec3& position, const glm::quat& rotation) {
    return PlayVfx(id, position, rotation).GetGameObject();
}

namespace {
// The common way back into a pool. Null and destroyed objects are skipped, while an object without
// a Vfx is still pushed, just without the reset.
void StopInto(Pools::SceneObjectPool& pool, Engine::GameObject* object) {
    if (!object || object->IsDestroyed())
        return;
    if (Vfx* vfx = object->GetComponent<Vfx>()) {
        vfx->Stop();
        // Undoes any tint before the push, so the next user of the instance gets the authored
        // colours.
        vfx->ClearTint();
    }
    pool.Push(object);
}
} // namespace

void VfxService::Stop(const VfxId& id, Engine::GameObject* object) { StopInto(_pool.Get(id), object); }

void VfxService::ReturnAfterDuration(Vfx& vfx, Pools::SceneObjectPool& pool) {
    // The tween outlives this call and the object may be destroyed before it completes; the handle
    // then yields null and StopInto does nothing.
    const Engine::Handle<Engine::GameObject> handle = vfx.GetGameObject()->GetHandle();
    Pools::SceneObjectPool* to = &pool;
    // A tween of nothing, for its clock: scaled game time, and no task frame to allocate.
    Engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, vfx.Duration())
        .SetId(this)
        .OnComplete([handle, to] { StopInto(*to, handle.Get()); });
}

// Looks the pool up by the same id the instance was taken with, so it goes back where it came
// from.
void VfxService::PlayOnce(const VfxId& id, const glm::vec3& position, const glm::quat& rotation) {
    Vfx& vfx = PlayVfx(id, position, rotation);
    ReturnAfterDuration(vfx, _pool.Get(id));
}

void VfxService::PlayOnce(const VfxId& id, const Engine::Transform& anchor) {
    Vfx& vfx = PlayVfx(id, anchor.Position(), anchor.Rotation());
    ReturnAfterDuration(vfx, _pool.Get(id));
}

// Turns the handle back into an object after a wait and does nothing when that object is gone.
void VfxService::ReturnIfAlive(const VfxId& id, const Engine::Handle<Engine::GameObject>& handle) {
    // The object may have gone with a parent it was moved under.
    if (Engine::GameObject* alive = handle.Get())
        Stop(id, alive);
}

Engine::Task<> VfxService::PlayOnceAsync(VfxId id, glm::vec3 position, glm::quat rotation) {
    Vfx& vfx = PlayVfx(id, position, rotation);
    // Taken before the wait; `vfx` is a plain reference and must not be used after the co_await.
    const Engine::Handle<Engine::GameObject> handle = vfx.GetGameObject()->GetHandle();
    co_await Engine::Delay(vfx.Duration(), Engine::DelayType::DeltaTime, _cts.Token());
    ReturnIfAlive(id, handle);
}

Engine::Task<> VfxService::PlayOnceAsync(VfxId id, Engine::Transform* anchor, Engine::Transform* parent, float delay) {
    if (!anchor)
        throw Engine::ArgumentNullException("anchor");
    // Anchor and parent may both be destroyed during the delay, so handles cross the wait in place
    // of the raw pointers.
    const auto anchorHandle = anchor->GetHandleAs<Engine::Transform>();
    const auto parentHandle = parent ? parent->GetHandleAs<Engine::Transform>() : Engine::Handle<Engine::Transform>();
    const Engine::CancellationToken token = _cts.Token();
    co_await Engine::Delay(delay, Engine::DelayType::DeltaTime, token);
    // Position and rotation are read only now, so the effect follows where the anchor has moved to
    // during the delay.
    Engine::Transform* at = anchorHandle.Get();
    if (!at)
        co_return;
    Vfx& vfx = PlayVfx(id, at->Position(), at->Rotation());
    // An absent parent and one destroyed meanwhile are treated alike: the effect plays without
    // being moved under anything.
    if (Engine::Transform* under = parentHandle.Get())
        vfx.GetTransform()->SetParent(under, true);
    const Engine::Handle<Engine::GameObject> handle = vfx.GetGameObject()->GetHandle();
    // Counted from the start of the play: a delay of 0.5 s and a duration of 1 s return the
    // instance about 1.5 s after the call.
    co_await Engine::Delay(vfx.Duration(), Engine::DelayType::DeltaTime, _cts.Token());
    ReturnIfAlive(id, handle);
}

Engine::Task<> VfxService::PlayOnceAsync(VfxId id, Engine::Transform* anchor, float delay) {
    // Handed on, not awaited: a hit's muzzle flash costs one coroutine frame less.
    return PlayOnceAsync(std::move(id), anchor, nullptr, delay);
}

Engine::Task<> VfxService::PlayOnceAsyncWithColor(VfxId id, glm::vec3 position, glm::quat rotation, Engine::Color color) {
    Vfx& vfx = PlayVfx(id, position, rotation);
    // The Vfx remembers the authored colours here, and StopInto restores them on return, so
    // nothing has to be undone after the wait.
    vfx.Tint(color);
    const Engine::Handle<Engine::GameObject> handle = vfx.GetGameObject()->GetHandle();
    co_await Engine::Delay(vfx.Duration(), Engine::DelayType::DeltaTime, _cts.Token());
    ReturnIfAlive(id, handle);
}

} // namespace Tarnvale::Gameplay::Vfx
