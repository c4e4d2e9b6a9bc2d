/*
 * Runs a damaging pool as two asynchronous loops and a health subscription. OnInit has to come
 * first, since the pulses use the cast provider and the config it loads. OnRunAsync then starts
 * the pulse loop, which queries with the current radius, and the tick loop, which rescales that
 * radius from health. OnHealth links the two: it flags a change for the next tick and cancels the
 * pulses at 0 health. Restart, stop and destruction all end a run through EndRun.
 */
#include "game/expeditions/world/AcidObjectFlow.h"

#include <typeinfo>

#include "engine/async/Awaiters.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/interaction/hits/SphereCastProvider.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Expeditions {

namespace {
// Enough for a crowd around a pool; the query results never grow it in play.
constexpr size_t kAcidTargetsCapacity = 64;

// A maximum of 0 or less gives 0 instead of a division by zero; 30 of 120 gives 0.25.
float HealthFraction(const Combat::Health& health) {
    const float max = health.MaxHealth();
    return max > 0 ? health.HealthProp().Value() / max : 0.0f;
}
} // namespace

int AcidObjectFlow::Size() {
    static const int id = Engine::Material::PropertyToId("_Size");
    return id;
}

const Engine::FieldList<AcidObjectFlow>& AcidObjectFlow::Fields() {
    static const Engine::FieldList<AcidObjectFlow> fields =
        Engine::FieldList<AcidObjectFlow>("AcidObjectFlow")
            .Base(WorldObjectFlow::Fields())
            .Field("_radius", &AcidObjectFlow::_radius)
            .Field("_configId", &AcidObjectFlow::_configId)
            .Field("_selfAttackTarget", &AcidObjectFlow::_selfAttackTarget)
            .Field("_meshRenderer", &AcidObjectFlow::_meshRenderer)
            .Field("_activeMaterial", &AcidObjectFlow::_activeMaterial)
            .Field("_health", &AcidObjectFlow::_health);
    return fields;
}

AcidObjectFlow::AcidObjectFlow() { _targets.reserve(kAcidTargetsCapacity); }

// Only the authored fields are copied. Config, cast provider, token sources and counters start
// fresh, so a copy needs its own OnInit and run.
AcidObjectFlow::AcidObjectFlow(const AcidObjectFlow& other)
    : WorldObjectFlow(other), _radius(other._radius), _configId(other._configId),
      _selfAttackTarget(other._selfAttackTarget), _meshRenderer(other._meshRenderer),
      _activeMaterial(other._activeMaterial), _health(other._health) {
    _targets.reserve(kAcidTargetsCapacity);
}

AcidObjectFlow::~AcidObjectFlow() { EndRun(); }

void AcidObjectFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    // Pointers to parts of the copied object are turned to the copy's own parts, so that a pool
    // follows its own health and not its template's. The active material is not mapped and stays
    // shared.
    _configId = map.MapAs(_configId);
    _selfAttackTarget = map.MapAs(_selfAttackTarget);
    _meshRenderer = map.MapAs(_meshRenderer);
    _health = map.MapAs(_health);
}

void AcidObjectFlow::OnInit() {
    _sphereCastProvider = std::make_unique<Interaction::SphereCastProvider>(*Resolve<Engine::PhysicsScene>());
    _config = Core::ConfigsServiceExtension::Get<AcidTargetDamageConfig>(*Resolve<Core::IConfigsService>(),
                                                                         _configId ? _configId->Id() : std::string());
    // Taken before a tick can swap the material, so that Tick has the original one to go back to.
    if (_meshRenderer)
        _idleMaterial = _meshRenderer->SharedMaterial();
}

Engine::Task<> AcidObjectFlow::OnRunAsync(Engine::CancellationToken ct) {
    // Ends an earlier run first, or two pulse loops would hit the same targets.
    EndRun();
    // Linked to the run: an unloaded level ends the pulses and the tick even when nobody stops us.
    _cts = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource(ct, Engine::CancellationToken::None()));
    // A source of its own lets the tick go on resizing the pool after OnHealth has cancelled the
    // pulses.
    _tickCts = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource(ct, Engine::CancellationToken::None()));
    _disposables = std::make_unique<Engine::CompositeDisposable>();
    _pulses = 0;
    SearchAttackTargets(_cts->Token()).Forget();
    _receivedDamage = false;
    if (_health)
        _disposables->Add(_health->HealthProp().AsObservable().Subscribe([this](float health) { OnHealth(health); }));
    // Tick multiplies this fixed value, not the last radius, so the shrinking within a run does
    // not compound.
    _sourceRadius = _radius;
    TickAsync(_tickCts->Token()).Forget();
    co_return;
}

void AcidObjectFlow::OnStop() { EndRun(); }

void AcidObjectFlow::EndRun() {
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_tickCts);
    // Cancelling the tokens does not end the health subscription, which captures `this` and so has
    // to be dropped here as well.
    if (_disposables)
        _disposables->Dispose();
}

void AcidObjectFlow::OnHealth(float health) {
    if (health <= 0) {
        // Spent for good: a later rise does not bring the pulses back.
        if (_cts && !_cts->IsDisposed())
            _cts->Cancel();
        return;
    }
    // The drawn size follows at once, but the material swap waits for the next Tick, which
    // consumes this flag.
    _receivedDamage = true;
    if (_meshRenderer && _health)
        _meshRenderer->GetMaterial().SetFloat(Size(), HealthFraction(*_health));
}

Engine::Task<> AcidObjectFlow::TickAsync(Engine::CancellationToken ct) {
    while (true) {
        // The wait comes first, so the starting radius holds for half a second. The loop has no
        // exit of its own and ends through the token in this await.
        co_await Engine::Delay(kTickSeconds, ct);
        Tick();
    }
}

void AcidObjectFlow::Tick() {
    const float ratio = _health ? HealthFraction(*_health) : 1.0f;
    // A source radius of 4 at a quarter of the health gives 1, which the next pulse queries with.
    // A pool without health counts as full, and the radius is updated even when there is no
    // renderer.
    _radius = ratio * _sourceRadius;
    if (!_meshRenderer)
        return;
    if (_receivedDamage) {
        _receivedDamage = false;
        _meshRenderer->SetSharedMaterial(_activeMaterial);
    } else {
        _meshRenderer->SetSharedMaterial(_idleMaterial);
    }
    // Written after the swap, so that the size goes to the material just chosen and not to the one
    // replaced.
    _meshRenderer->GetMaterial().SetFloat(Size(), ratio);
}

Engine::Task<> AcidObjectFlow::SearchAttackTargets(Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        ++_pulses;
        const auto hits = _sphereCastProvider->CalcHits<Combat::WeaponAttackTarget>(
            GetTransform()->Position(), _radius, Combat::WeaponAttackTarget::Layer, false);
        _targets.assign(hits.begin(), hits.end());
        for (Combat::WeaponAttackTarget* target : _targets) {
            if (!target || target == _selfAttackTarget)
                continue;
            // The type comparison is exact: an object of a class derived from AcidObjectFlow would
            // still be hit. Targets without an owning flow are skipped.
            const World::WorldObjectFlow* owner = target->GetFlow();
            // Pools spare each other, whatever their other parts.
            if (!owner || typeid(*owner) == typeid(AcidObjectFlow) || !target->CanHit())
                continue;
            target->HitFromLevel(*this, _config.Damage, &_config);
        }
        // The config reader rejects a delay of 0 or less, so the loop does pause here between
        // pulses.
        co_await Engine::Delay(_config.AttackDelay, ct);
    }
}

} // namespace Tarnvale::Gameplay::Expeditions
