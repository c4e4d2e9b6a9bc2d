/*
 * Turns a fall of the watched health to 0 into a run of the death sequence. OnRun pairs a new
 * cancellation source with a subscription to the health; the subscription starts RunDieAsync with
 * that source's token, and OnStop or the destructor cancels the one and disposes the other. The
 * sequence itself is the virtual OnDeath, bracketed by the two flags.
 */
#include "game/combat/health/Die.h"

#include "engine/reflect/FieldList.h"
#include "game/combat/health/Health.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Combat {

using Utils::CancellationTokenSourceExtension::CancelThenDispose;

const Engine::FieldList<Die>& Die::Fields() {
    static const Engine::FieldList<Die> fields = Engine::FieldList<Die>("Die").Field("_health", &Die::_health);
    return fields;
}

Die::~Die() {
    // The move empties the member first, so code that runs during the cancellation already finds
    // no current run.
    if (auto run = std::move(_run))
        CancelThenDispose(run);
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

void Die::OnInit() {
    if (!_health)
        _health = GetFlow()->Get<Health>();
}

void Die::OnRun() {
    _isDying = false;
    _isDead = false;
    if (!_health)
        return;
    if (_health->HealthProp().Value() <= 0) {
        // Loaded dead: dead silently, with no sequence and no report.
        _isDead = true;
        return;
    }
    if (auto run = std::move(_run))
        CancelThenDispose(run);
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
    _run = std::make_unique<Engine::CancellationTokenSource>();
    // Subscribing sends the current value at once; it is above 0 here, so the filter drops it and
    // no sequence starts.
    _disposable = _health->HealthProp()
                      .AsObservable()
                      .Where([](const float& value) { return value <= 0; })
                      .Subscribe([this](const float&) {
                          if (_run)
                              RunDieAsync(_run->Token()).Forget();
                      });
}

void Die::OnStop() {
    if (auto run = std::move(_run))
        CancelThenDispose(run);
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

void Die::OnClear() {
    _isDying = false;
    _isDead = false;
}

Engine::Task<> Die::RunDieAsync(Engine::CancellationToken ct) {
    _isDying = true;
    co_await OnDeath(ct);
    _isDead = true;
}

Engine::Task<> Die::OnDeath(Engine::CancellationToken) { co_return; }

} // namespace Tarnvale::Gameplay::Combat
