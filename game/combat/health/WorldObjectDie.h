#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/combat/health/Die.h"

namespace Engine {
class ParticleSystem;
}
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Combat {

/// The death of a plain destructible object (a tree, a rock, a crate): the object-died report,
/// then dead at once.
class WorldObjectDie : public Die {
public:
    WorldObjectDie() = default;
    WorldObjectDie(const WorldObjectDie& other) : Die(other) {}

    static const Engine::FieldList<WorldObjectDie>& Fields();

protected:
    void OnInit() override;
    Engine::Task<> OnDeath(Engine::CancellationToken ct) override;

private:
    std::shared_ptr<World::WorldObjectsService> _world;
};

/// A destructible object with an effect that plays while it stands (a burning barrel): the effect
/// stops at its death, at a run that finds it dead, and at its clear.
class WorldObjectDieVfx : public WorldObjectDie {
public:
    WorldObjectDieVfx() = default;
    WorldObjectDieVfx(const WorldObjectDieVfx& other) : WorldObjectDie(other), _vfx(other._vfx) {}

    /// Authoring, for objects built by code.
    void SetVfx(Engine::ParticleSystem* vfx) { _vfx = vfx; }

    static const Engine::FieldList<WorldObjectDieVfx>& Fields();

protected:
    void OnRun() override;
    Engine::Task<> OnDeath(Engine::CancellationToken ct) override;
    void OnClear() override;

private:
    void StopVfx();

    Engine::ParticleSystem* _vfx = nullptr;
};

} // namespace Tarnvale::Gameplay::Combat
