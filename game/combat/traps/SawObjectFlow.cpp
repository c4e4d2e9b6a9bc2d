#include "game/combat/traps/SawObjectFlow.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/traps/TrapHits.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/interaction/hits/LineCastProvider.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<SawObjectFlow>& SawObjectFlow::Fields() {
    static const Engine::FieldList<SawObjectFlow> fields =
        Engine::FieldList<SawObjectFlow>("SawObjectFlow")
                .Base(WorldObjectFlow::Fields())
                .Field("_configId", &SawObjectFlow::_configId)
                .Field("_radius", &SawObjectFlow::_radius)
                .Field("_width", &SawObjectFlow::_width);
    return fields;
}

SawObjectFlow::SawObjectFlow() { _targets.reserve(64); }

SawObjectFlow::SawObjectFlow(const SawObjectFlow& other) : WorldObjectFlow(other), _configId(other._configId), _radius(other._radius), _width(other._width) { _targets.reserve(64); }

SawObjectFlow::~SawObjectFlow() = default;

void SawObjectFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
}

void SawObjectFlow::OnInit() {
    const std::string configId = _configId ? _configId->Id() : std::string();
    _lineCastProvider = std::make_unique<Interaction::LineCastProvider>(*Resolve<Engine::PhysicsScene>());
    _idleReason = TrapHits::ReadPulseConfig(*this, configId, _config);
}

Engine::Task<> SawObjectFlow::OnRunAsync(Engine::CancellationToken ct) {
    if (_idleReason.empty())
        RunSaw(ct).Forget();
    co_return;
}

Engine::Task<> SawObjectFlow::RunSaw(Engine::CancellationToken ct) {
    while (true) {
        TrapHits::HitAll(_lineCastProvider->CalcHits<WeaponAttackTarget>(*GetTransform(), _radius, _width, WeaponAttackTarget::Layer, false),
                         _targets, *this, _config.Damage, _config);
        co_await Engine::Delay(_config.AttackDelay, ct);
    }
}

} // namespace Tarnvale::Gameplay::Combat
