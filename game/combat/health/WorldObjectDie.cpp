/*
 * Reports a destructible object's death to the world registry and, in the derived class, keeps a
 * particle effect in step with it. The death has no waits, so OnDeath finishes in one go. The
 * derived overrides add StopVfx around the base calls and leave the report to the base.
 */
#include "game/combat/health/WorldObjectDie.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<WorldObjectDie>& WorldObjectDie::Fields() {
    static const Engine::FieldList<WorldObjectDie> fields =
        Engine::FieldList<WorldObjectDie>("WorldObjectDie").Base(Die::Fields());
    return fields;
}

void WorldObjectDie::OnInit() {
    Die::OnInit();
    _world = GetFlow()->Resolve<World::WorldObjectsService>();
}

Engine::Task<> WorldObjectDie::OnDeath(Engine::CancellationToken) {
    // An object without an id dies without a report.
    if (const auto& id = GetFlow()->Id())
        _world->OnObjectDiedEvent(id);
    co_return;
}

const Engine::FieldList<WorldObjectDieVfx>& WorldObjectDieVfx::Fields() {
    static const Engine::FieldList<WorldObjectDieVfx> fields = Engine::FieldList<WorldObjectDieVfx>("WorldObjectDieVfx")
                                                                   .Base(WorldObjectDie::Fields())
                                                                   .Field("_vfx", &WorldObjectDieVfx::_vfx);
    return fields;
}

void WorldObjectDieVfx::StopVfx() {
    if (_vfx)
        _vfx->Stop();
}

void WorldObjectDieVfx::OnRun() {
    WorldObjectDie::OnRun();
    // Asked after the base run, so that a dead state set there is seen; an object that starts dead
    // gets no OnDeath call here to stop its effect.
    if (IsDead())
        StopVfx();
}

Engine::Task<> WorldObjectDieVfx::OnDeath(Engine::CancellationToken ct) {
    // Stopped before the report, so whoever hears of the death finds the effect already stopping.
    StopVfx();
    co_await WorldObjectDie::OnDeath(ct);
}

void WorldObjectDieVfx::OnClear() {
    StopVfx();
    WorldObjectDie::OnClear();
}

} // namespace Tarnvale::Gameplay::Combat
