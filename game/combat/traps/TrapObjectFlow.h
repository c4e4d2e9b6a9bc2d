#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/combat/traps/TrapConfig.h"
#include "game/world/WorldObjectFlow.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}
namespace Tarnvale::Gameplay::Interaction {
class SphereCastProvider;
}

namespace Tarnvale::Gameplay::Combat {

class TrapObjectViewBase;
class WeaponAttackTarget;

/// A timed trap: after StartDelay it attacks its points one after another, each for a window of
/// AttackTimes pulses over AttackTime seconds (the first at the window's start) that hit every
/// attack target within `_radius` of the point, then rests InactiveDelay seconds; after the last
/// point it starts again. Hits go through HitFromLevel with the config as the push. A trap whose
/// config, points or view would break the cycle logs what is wrong and stays idle. Main thread.
class TrapObjectFlow : public World::WorldObjectFlow {
public:
    TrapObjectFlow();
    TrapObjectFlow(const TrapObjectFlow& other);
    ~TrapObjectFlow() override;

    /// While false the cycle waits before the next point; a window under way finishes with its rest.
    void SetActive(bool active) { _isActive = active; }
    bool IsActive() const { return _isActive; }
    float VisualRadius() const { return visualRadius; }
    const TrapConfig& Config() const { return _config; }
    /// Why the trap stays idle; empty while it works.
    const std::string& IdleReason() const { return _idleReason; }

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    std::vector<Engine::Transform*>& TrapTargets() { return _trapTargets; }
    void SetRadius(float radius) { _radius = radius; }
    void SetVisualRadius(float radius) { visualRadius = radius; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<TrapObjectFlow>& Fields();

protected:
    /// Throws "Can not resolve ID = <id>" for a missing config record.
    void OnInit() override;
    /// Starts the cycle on the run's token and returns at once.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;

private:
    Engine::Task<> AttackTargets(TrapObjectViewBase* view, Engine::CancellationToken ct);
    void HitTargetsAround(glm::vec3 at);
    void GoIdle(const std::string& field, const std::string& problem);

    World::ConfigIdProvider* _configId = nullptr;
    std::vector<Engine::Transform*> _trapTargets;
    float _radius = 0.5f;
    float visualRadius = 0.5f;
    std::unique_ptr<Interaction::SphereCastProvider> _sphereCastProvider;
    TrapConfig _config;
    std::vector<WeaponAttackTarget*> _targets;
    bool _isActive = true;
    std::string _idleReason;
};

} // namespace Tarnvale::Gameplay::Combat
