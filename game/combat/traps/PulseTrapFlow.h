#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/combat/traps/TrapConfig.h"
#include "game/combat/traps/TrapHits.h"
#include "game/world/WorldObjectFlow.h"

namespace Engine {
class PhysicsScene;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Combat {

class WeaponAttackTarget;

/// A hazard that hits on a beat: every AttackDelay seconds from the start of its run, Damage to
/// every attack target its shape covers, through HitFromLevel with the config as the push. An
/// AttackDelay at or below 0 is logged and leaves the trap idle. Main thread.
class PulseTrapFlow : public World::WorldObjectFlow {
public:
    ~PulseTrapFlow() override;

    const SawConfig& Config() const { return _config; }
    /// Why the trap stays idle; empty while it works.
    const std::string& IdleReason() const { return _idleReason; }

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetRadius(float radius) { _radius = radius; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PulseTrapFlow>& Fields();

protected:
    PulseTrapFlow();
    PulseTrapFlow(const PulseTrapFlow& other);

    /// Throws "Can not resolve ID = <id>" for a missing config record.
    void OnInit() override;
    /// Starts the pulses on the run's token and returns at once.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;

    /// Makes the shape's query on the level's physics, at init.
    virtual void MakeQuery(Engine::PhysicsScene& physics) = 0;
    /// One pulse: hits what the shape covers now (through Hit).
    virtual void Pulse() = 0;

    template <typename Hits>
    void Hit(const Hits& hits) {
        TrapHits::HitAll(hits, _targets, *this, _config.Damage, _config);
    }

    float _radius = 0.5f;

private:
    Engine::Task<> RunPulses(Engine::CancellationToken ct);

    World::ConfigIdProvider* _configId = nullptr;
    std::vector<WeaponAttackTarget*> _targets;
    SawConfig _config;
    std::string _idleReason;
};

} // namespace Tarnvale::Gameplay::Combat
