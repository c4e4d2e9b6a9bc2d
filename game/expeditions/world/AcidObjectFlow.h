#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/expeditions/world/AcidTargetDamageConfig.h"
#include "game/world/WorldObjectFlow.h"

namespace Engine {
class Material;
class MeshRenderer;
} // namespace Engine
namespace Tarnvale::World {
class ConfigIdProvider;
}
namespace Tarnvale::Gameplay::Interaction {
class SphereCastProvider;
}
namespace Tarnvale::Gameplay::Combat {
class Health;
class WeaponAttackTarget;
} // namespace Tarnvale::Gameplay::Combat

namespace Tarnvale::Gameplay::Expeditions {

/// An acid pool: from its run on it hits every attack target within `_radius` (other pools and its
/// own target spared) every AttackDelay seconds, at once the first time. It is a target itself:
/// every 0.5 s of game time its radius and the drawn "_Size" follow its health fraction, and after
/// a hit it shows its active material for one tick. At 0 health the pulses end for good. The pulses
/// and the tick end with the run token too (an unloaded level). Main thread.
class AcidObjectFlow : public World::WorldObjectFlow {
public:
    /// The material property the pool's size is drawn with ("_Size").
    static int Size();
    static constexpr float kTickSeconds = 0.5f;

    AcidObjectFlow();
    AcidObjectFlow(const AcidObjectFlow& other);
    ~AcidObjectFlow() override;

    float Radius() const { return _radius; }
    const AcidTargetDamageConfig& Config() const { return _config; }
    /// True while the pulses go on.
    bool IsPulsing() const { return _cts && !_cts->IsCancellationRequested(); }
    /// Pulses so far in this run.
    int PulseCount() const { return _pulses; }
    /// The targets of the last pulse's query (spared ones included).
    const std::vector<Combat::WeaponAttackTarget*>& Targets() const { return _targets; }

    /// Authoring, for objects built by code.
    void SetRadius(float radius) { _radius = radius; }
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetSelfAttackTarget(Combat::WeaponAttackTarget* target) { _selfAttackTarget = target; }
    void SetMeshRenderer(Engine::MeshRenderer* renderer) { _meshRenderer = renderer; }
    void SetActiveMaterial(std::shared_ptr<Engine::Material> material) { _activeMaterial = std::move(material); }
    void SetHealth(Combat::Health* health) { _health = health; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<AcidObjectFlow>& Fields();

protected:
    /// Throws "Can not resolve ID = <id>" for a missing record, and the configs' read error
    /// (naming the record and the field) for a bad one; the pool is then left out.
    void OnInit() override;
    /// Starts the pulses, the health watch and the tick, and returns at once.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    Engine::Task<> SearchAttackTargets(Engine::CancellationToken ct);
    Engine::Task<> TickAsync(Engine::CancellationToken ct);
    void OnHealth(float health);
    void Tick();
    void EndRun();

    float _radius = 1;
    World::ConfigIdProvider* _configId = nullptr;
    Combat::WeaponAttackTarget* _selfAttackTarget = nullptr;
    Engine::MeshRenderer* _meshRenderer = nullptr;
    std::shared_ptr<Engine::Material> _activeMaterial;
    Combat::Health* _health = nullptr;

    AcidTargetDamageConfig _config;
    std::unique_ptr<Interaction::SphereCastProvider> _sphereCastProvider;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::unique_ptr<Engine::CancellationTokenSource> _tickCts;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;
    std::vector<Combat::WeaponAttackTarget*> _targets;
    std::shared_ptr<Engine::Material> _idleMaterial;
    bool _receivedDamage = false;
    float _sourceRadius = 1;
    int _pulses = 0;
};

} // namespace Tarnvale::Gameplay::Expeditions
