#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/combat/traps/TrapConfig.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::World {
class ConfigIdProvider;
}
namespace Tarnvale::Gameplay::Interaction {
class LineCastProvider;
}

namespace Tarnvale::Gameplay::Combat {

class WeaponAttackTarget;

/// A saw: every AttackDelay seconds from the start of its run, Damage to every attack target in
/// the strip `_radius` ahead of it and `_width` wide, through HitFromLevel with the config as
/// the push. An AttackDelay at or below 0 is logged and leaves the trap idle. Main thread.
class SawObjectFlow : public World::WorldObjectFlow {
public:
    SawObjectFlow();
    SawObjectFlow(const SawObjectFlow& other);
    ~SawObjectFlow() override;

    const SawConfig& Config() const { return _config; }
    /// Why the trap stays idle; empty while it works.
    const std::string& IdleReason() const { return _idleReason; }

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetRadius(float radius) { _radius = radius; }
    void SetWidth(float width) { _width = width; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<SawObjectFlow>& Fields();

protected:
    /// Throws "Can not resolve ID = <id>" for a missing config record.
    void OnInit() override;
    /// Starts the pulses on the run's token and returns at once.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;

private:
    Engine::Task<> RunSaw(Engine::CancellationToken ct);

    World::ConfigIdProvider* _configId = nullptr;
    float _radius = 0.5f;
    float _width = 0.5f;
    std::vector<WeaponAttackTarget*> _targets;
    std::unique_ptr<Interaction::LineCastProvider> _lineCastProvider;
    SawConfig _config;
    std::string _idleReason;
};

} // namespace Tarnvale::Gameplay::Combat
