/*
 * Runs the beat that the pulsing traps share. Init has the subclass make its query and reads the
 * config; the run then starts a detached loop that alternates Pulse with a wait of AttackDelay.
 * Pulse passes its result to Hit, which damages the targets. The idle reason set at init decides
 * whether the loop starts.
 */
#include "game/combat/traps/PulseTrapFlow.h"

#include "engine/async/Awaiters.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldList.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<PulseTrapFlow>& PulseTrapFlow::Fields() {
    static const Engine::FieldList<PulseTrapFlow> fields = Engine::FieldList<PulseTrapFlow>("PulseTrapFlow")
                                                               .Base(WorldObjectFlow::Fields())
                                                               .Field("_configId", &PulseTrapFlow::_configId)
                                                               .Field("_radius", &PulseTrapFlow::_radius);
    return fields;
}

// A pulse's query result is copied here, so the pulse itself allocates nothing.
PulseTrapFlow::PulseTrapFlow() { _targets.reserve(64); }

// Only authored fields are copied; the copy reads its own config at init.
PulseTrapFlow::PulseTrapFlow(const PulseTrapFlow& other)
    : WorldObjectFlow(other), _radius(other._radius), _configId(other._configId) {
    _targets.reserve(64);
}

PulseTrapFlow::~PulseTrapFlow() = default;

void PulseTrapFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    // Until this remap the copy still points at the original's provider.
    _configId = map.MapAs(_configId);
}

void PulseTrapFlow::OnInit() {
    const std::string configId = _configId ? _configId->Id() : std::string();
    MakeQuery(*Resolve<Engine::PhysicsScene>());
    _idleReason = TrapHits::ReadPulseConfig(*this, configId, _config);
}

Engine::Task<> PulseTrapFlow::OnRunAsync(Engine::CancellationToken ct) {
    if (_idleReason.empty())
        RunPulses(ct).Forget();
    co_return;
}

Engine::Task<> PulseTrapFlow::RunPulses(Engine::CancellationToken ct) {
    while (true) {
        // Pulsing before the wait puts hits at about 0, 2 and 4 seconds for an AttackDelay of 2.
        // The loop has no exit but the token.
        Pulse();
        co_await Engine::Delay(_config.AttackDelay, ct);
    }
}

} // namespace Tarnvale::Gameplay::Combat
