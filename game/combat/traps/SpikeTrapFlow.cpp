#include "game/combat/traps/SpikeTrapFlow.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/traps/TrapHits.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/interaction/hits/SphereCastProvider.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<SpikeTrapFlow>& SpikeTrapFlow::Fields() {
    static const Engine::FieldList<SpikeTrapFlow> fields =
        Engine::FieldList<SpikeTrapFlow>("SpikeTrapFlow")
                .Base(WorldObjectFlow::Fields())
                .Field("_configId", &SpikeTrapFlow::_configId)
                .Field("_radius", &SpikeTrapFlow::_radius);
    return fields;
}

SpikeTrapFlow::SpikeTrapFlow() { _targets.reserve(64); }

SpikeTrapFlow::SpikeTrapFlow(const SpikeTrapFlow& other) : WorldObjectFlow(other), _configId(other._configId), _radius(other._radius) { _targets.reserve(64); }

SpikeTrapFlow::~SpikeTrapFlow() = default;

void SpikeTrapFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
}

void SpikeTrapFlow::OnInit() {
    const std::string configId = _configId ? _configId->Id() : std::string();
    _sphereCastProvider = std::make_unique<Interaction::SphereCastProvider>(*Resolve<Engine::PhysicsScene>());
    _idleReason = TrapHits::ReadPulseConfig(*this, configId, _config);
}

Engine::Task<> SpikeTrapFlow::OnRunAsync(Engine::CancellationToken ct) {
    if (_idleReason.empty())
        RunSaw(ct).Forget();
    co_return;
}

Engine::Task<> SpikeTrapFlow::RunSaw(Engine::CancellationToken ct) {
    while (true) {
        TrapHits::HitAll(_sphereCastProvider->CalcHits<WeaponAttackTarget>(GetTransform()->Position(), _radius, WeaponAttackTarget::Layer, false),
                         _targets, *this, _config.Damage, _config);
        co_await Engine::Delay(_config.AttackDelay, ct);
    }
}

} // namespace Tarnvale::Gameplay::Combat
