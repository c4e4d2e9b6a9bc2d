/*
 * Runs a timed trap that attacks its points in turn. Init loads the config and checks it and the
 * points; the run then finds the view, checks that too, and starts a detached cycle. Any failed
 * check fills _idleReason, which keeps the cycle from starting. Within the cycle the view is told
 * when a window opens and closes, while each pulse queries a sphere around the current point and
 * passes the result to TrapHits.
 */
#include "game/combat/traps/TrapObjectFlow.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/traps/TrapHits.h"
#include "game/combat/traps/TrapObjectViewBase.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/interaction/hits/SphereCastProvider.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
constexpr size_t kTrapTargetsCapacity = 64;
}

const Engine::FieldList<TrapObjectFlow>& TrapObjectFlow::Fields() {
    static const Engine::FieldList<TrapObjectFlow> fields = Engine::FieldList<TrapObjectFlow>("TrapObjectFlow")
                                                                .Base(WorldObjectFlow::Fields())
                                                                .Field("_configId", &TrapObjectFlow::_configId)
                                                                .Field("_trapTargets", &TrapObjectFlow::_trapTargets)
                                                                .Field("_radius", &TrapObjectFlow::_radius)
                                                                .Field("visualRadius", &TrapObjectFlow::visualRadius);
    return fields;
}

TrapObjectFlow::TrapObjectFlow() { _targets.reserve(kTrapTargetsCapacity); }

// Copies authored fields only. The query and config come from the copy's own init, and the copy
// starts active even if the original was switched off.
TrapObjectFlow::TrapObjectFlow(const TrapObjectFlow& other)
    : WorldObjectFlow(other), _configId(other._configId), _trapTargets(other._trapTargets), _radius(other._radius),
      visualRadius(other.visualRadius) {
    _targets.reserve(kTrapTargetsCapacity);
}

TrapObjectFlow::~TrapObjectFlow() = default;

void TrapObjectFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
    // The loop variable is a reference to the pointer, so the remap writes into the list itself.
    for (auto*& point : _trapTargets)
        point = map.MapAs(point);
}

void TrapObjectFlow::OnInit() {
    _sphereCastProvider = std::make_unique<Interaction::SphereCastProvider>(*Resolve<Engine::PhysicsScene>());
    _config = Core::ConfigsServiceExtension::Get<TrapConfig>(*Resolve<Core::IConfigsService>(),
                                                             _configId ? _configId->Id() : std::string());
    // GoIdle only ever sets the reason, so one left from an earlier init would keep a now valid
    // trap idle.
    _idleReason.clear();
    // Each of these would hang the cycle, spin it without a wait or index outside the points.
    if (_config.AttackTimes < 1)
        GoIdle("AttackTimes", "is " + std::to_string(_config.AttackTimes) + ", it must be at least 1");
    else if (!(_config.AttackTime > 0))
        GoIdle("AttackTime", "is " + std::to_string(_config.AttackTime) + ", it must be above 0");
    else if (_trapTargets.empty())
        GoIdle("_trapTargets", "is empty");
    else
        for (size_t i = 0; i < _trapTargets.size(); ++i)
            if (!_trapTargets[i]) {
                GoIdle("_trapTargets", "has no transform at " + std::to_string(i));
                // One missing point is enough to idle the trap; stopping here logs the first only.
                break;
            }
}

void TrapObjectFlow::GoIdle(const std::string& field, const std::string& problem) {
    _idleReason = TrapHits::IdleMessage(ObjectName(), _configId ? _configId->Id() : std::string(), field, problem);
    Engine::Log::Error(_idleReason);
}

Engine::Task<> TrapObjectFlow::OnRunAsync(Engine::CancellationToken ct) {
    TrapObjectViewBase* view = nullptr;
    if (_idleReason.empty()) {
        // The view is known only once the components are collected, after OnInit.
        if (!TryGet(view))
            GoIdle("view", "is missing (a TrapObjectViewBase component)");
        else if (std::string lack = view->CheckPoints(static_cast<int>(_trapTargets.size())); !lack.empty())
            GoIdle("view", lack);
    }
    // Tested again because the view checks above may have just set it.
    if (_idleReason.empty())
        AttackTargets(view, ct).Forget();
    co_return;
}

Engine::Task<> TrapObjectFlow::AttackTargets(TrapObjectViewBase* view, Engine::CancellationToken ct) {
    co_await Engine::Delay(_config.StartDelay, ct);
    // Reads the member through this, so a SetActive during the run reaches the cycle.
    auto isActive = [this] { return _isActive; };
    // AttackTime 1 with AttackTimes 4 gives a step of 0.25: the timer runs 1, 0.75, 0.5, 0.25, and
    // pulses fall at about 0, 0.25, 0.5 and 0.75 seconds into the window. Init has ruled out a
    // zero divisor.
    const float step = _config.AttackTime / static_cast<float>(_config.AttackTimes);
    while (true) {
        for (size_t i = 0; i < _trapTargets.size(); ++i) {
            // Checked between points only, so switching the trap off mid-window doesn't skip
            // OnStopAttack.
            co_await Engine::WaitUntil(isActive, ct);
            view->OnAttack(static_cast<int>(i));
            for (float timer = _config.AttackTime; timer > 0; timer -= step) {
                // The position is read per pulse, so a moving point is followed within its window.
                HitTargetsAround(_trapTargets[i]->Position());
                // This wait also follows the last pulse, which is why the window closes a full
                // step after it.
                co_await Engine::Delay(step, ct);
            }
            view->OnStopAttack(static_cast<int>(i));
            co_await Engine::Delay(_config.InactiveDelay, ct);
        }
    }
}

void TrapObjectFlow::HitTargetsAround(glm::vec3 at) {
    TrapHits::HitAll(_sphereCastProvider->CalcHits<WeaponAttackTarget>(at, _radius, WeaponAttackTarget::Layer, false),
                     _targets, *this, _config.Damage, _config);
}

} // namespace Tarnvale::Gameplay::Combat
