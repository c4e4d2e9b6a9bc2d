/*
 * Supplies the enemy's sequence to the base class, which watches the health and calls OnDeath. The
 * steps before the first await take the enemy out of play; PlayDeathAnimationAsync then waits out
 * the animation and returns the point where the effect belongs. The base sets IsDead once OnDeath
 * completes, so `_duration` also sets how long the enemy stays dying.
 */
#include "game/combat/health/EnemySimpleDie.h"

#include "engine/async/Awaiters.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/EnemySkinView.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/interaction/animation/CreatureAnimations.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<EnemySimpleDie>& EnemySimpleDie::Fields() {
    using S = EnemySimpleDie;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("EnemySimpleDie")
                                                   .Base(Die::Fields())
                                                   .Field("_duration", &S::_duration)
                                                   .Field("_deathVfxId", &S::_deathVfxId)
                                                   .Field("_deathSoundId", &S::_deathSoundId);
    return fields;
}

void EnemySimpleDie::OnInit() {
    // The base finds the health to watch; without this call an enemy with no authored Health would
    // never die.
    Die::OnInit();
    World::WorldObjectFlow* flow = GetFlow();
    _motion = flow->Get<CreatureMotion>();
    _view = flow->Get<EnemyView>();
    // Effects and sound are optional and are checked for null before use, unlike the world
    // service, which OnDeath uses unchecked.
    _vfx = flow->TryResolve<Vfx::VfxService>();
    _sounds = flow->TryResolve<Audio::SoundService>();
    _world = flow->Resolve<World::WorldObjectsService>();
    // Must follow the lookup of `_view`, through which the collider is reached.
    SetSkinCollider(true);
}

void EnemySimpleDie::SetSkinCollider(bool enabled) {
    EnemySkinView* skin = _view ? _view->SkinView() : nullptr;
    if (Engine::Collider* collider = skin ? skin->Collider() : nullptr)
        collider->SetEnabled(enabled);
}

Engine::Task<> EnemySimpleDie::OnDeath(Engine::CancellationToken ct) {
    // An enemy without an id dies without a report.
    if (const auto& id = GetFlow()->Id())
        _world->OnEnemyDiedEvent(id);
    // The body is no longer hit or targeted.
    SetSkinCollider(false);
    if (_motion)
        _motion->StopMoveToTarget();
    if (_sounds)
        _sounds->RequestSoundPlay(_deathSoundId);
    Engine::Transform* deathPoint = co_await PlayDeathAnimationAsync(ct);
    if (_vfx && !_deathVfxId.IsEmpty()) {
        // Without a view, animations or a returned point, the effect plays at the enemy's own
        // position.
        const glm::vec3 at = deathPoint ? deathPoint->Position() : GetFlow()->GetTransform()->Position();
        // Not awaited, so the length of the effect does not hold back IsDead.
        _vfx->PlayOnceAsync(_deathVfxId, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).Forget();
    }
}

Engine::Task<Engine::Transform*> EnemySimpleDie::PlayDeathAnimationAsync(Engine::CancellationToken ct) {
    co_await Engine::NextFrame(ct);
    Interaction::CreatureAnimations* animations = _view ? _view->Animations() : nullptr;
    Engine::Transform* deathPoint = animations ? animations->PlayDie() : nullptr;
    // The wait applies even when there is no animation to play: at the default 1.2, IsDead comes
    // about 1.2 seconds after the frame wait.
    co_await Engine::Delay(_duration, ct);
    co_return deathPoint;
}

} // namespace Tarnvale::Gameplay::Combat
