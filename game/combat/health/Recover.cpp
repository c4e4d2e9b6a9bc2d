/*
 * Heals a Health over time with two loops that share `_cooldown`. A subscription to the health
 * sets the pause on each drop, one loop counts it down frame by frame, and the other waits for it
 * to run out before each healing step. OnRun starts all three and EndRun stops them, so they live
 * only as long as one run.
 */
#include "game/combat/health/Recover.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "game/combat/health/Die.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Combat {

using Utils::CancellationTokenSourceExtension::CancelThenDispose;

const Engine::FieldList<Recover>& Recover::Fields() {
    static const Engine::FieldList<Recover> fields = Engine::FieldList<Recover>("Recover")
                                                         .Field("_configId", &Recover::_configId)
                                                         .Field("_health", &Recover::_health);
    return fields;
}

Recover::~Recover() { EndRun(); }

void Recover::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    // A health set by authoring wins; the sibling is only the fallback.
    if (!_health)
        _health = flow->Get<Health>();
    if (!_health)
        throw Engine::InvalidOperationException("Recover of '" + flow->ObjectName() + "' has no health to heal.");
    _timeService = flow->Resolve<Core::TimeService>();
    // Both are optional: without a Die the loops take the object as alive, and without a view it
    // heals with no popup.
    flow->TryGet(_die);
    flow->TryGet(_weaponAttackTargetView);
    _config = Core::ConfigsServiceExtension::Get<RecoverConfig>(*flow->Resolve<Core::IConfigsService>(),
                                                                _configId ? _configId->Id() : std::string());
}

void Recover::OnRun() {
    // Ends any earlier run first, so two pairs of loops never heal at once.
    EndRun();
    _run = std::make_unique<Engine::CancellationTokenSource>();
    _disposable = _health->HealthProp().AsObservable().Pairwise().Subscribe([this](const Engine::Pair<float>& pair) {
        // Only a drop sets the pause, so the healing steps, which raise the value, do not hold
        // themselves up. A new hit restarts the full pause instead of adding to it.
        if (pair.Current < pair.Previous)
            _cooldown = _config.RecoverCooldownDamaged;
    });
    RunRecoverCooldownLoopAsync(_run->Token()).Forget();
    RunRecoverLoopAsync(_run->Token()).Forget();
}

void Recover::OnStop() { EndRun(); }

void Recover::EndRun() {
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
    // Moving the source out leaves the member null, so a second EndRun, such as the destructor's
    // after OnStop, has nothing to cancel.
    if (auto popup = std::move(_showHealthPopup))
        CancelThenDispose(popup);
    if (auto run = std::move(_run))
        CancelThenDispose(run);
}

Engine::Task<> Recover::RunRecoverCooldownLoopAsync(Engine::CancellationToken ct) {
    while (true) {
        co_await Engine::NextFrame(ct);
        // The pause does not run down while the object is dead.
        if ((!_die || !_die->IsDead()) && _cooldown > 0)
            _cooldown -= _timeService->GetDeltaTime();
    }
}

Engine::Task<> Recover::RunRecoverLoopAsync(Engine::CancellationToken ct) {
    auto alive = [this] { return !_die || !_die->IsDead(); };
    auto rested = [this] { return _cooldown <= 0; };
    while (true) {
        co_await Engine::WaitUntil(alive, ct);
        co_await Engine::WaitUntil(rested, ct);
        co_await Engine::Delay(_config.RecoverTime, ct);
        const float current = _health->HealthProp().Value();
        const float max = _health->MaxHealth();
        // Things may have changed during the delay, so they are checked again. With RecoverTime 2
        // and a pause of 5, a hit one second into the delay leaves 4 seconds of pause here: the
        // step is skipped, and a full 2 second delay follows the pause.
        if ((_die && _die->IsDying()) || _cooldown > 0 || !(max > current))
            continue;
        // At 10 percent and a maximum of 100, health 50 becomes 55, and 96 would become 105.6 but
        // is held at 100. Health 0 stays 0.
        const float healed = std::clamp(current + _config.RecoverAmountInPercents * current / 100.0f, 0.0f, max);
        _health->HealthProp().SetValue(healed);
        ShowHealthPopup();
    }
}

void Recover::ShowHealthPopup() {
    // The previous popup is cancelled first, so its remaining time cannot cut the new one short.
    if (auto popup = std::move(_showHealthPopup))
        CancelThenDispose(popup);
    _showHealthPopup = std::make_unique<Engine::CancellationTokenSource>();
    if (_weaponAttackTargetView)
        _weaponAttackTargetView->ShowHealthDurationPopupAsync(_showHealthPopup->Token()).Forget();
}

} // namespace Tarnvale::Gameplay::Combat
