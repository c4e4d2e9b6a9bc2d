#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Combat {

class Health;

/// Watches a Health (authored, or the flow's) while the object runs and plays one death sequence
/// each time the health reaches 0. The kinds (enemies, destructible objects, the player) give
/// their own sequence through OnDeath; this plain form has none, so its object is dead in the call
/// that emptied the health.
///
///   run, health above 0:  IsDying false, IsDead false
///   run, health at 0:     IsDying false, IsDead true (no sequence, no report)
///   sequence started:     IsDying true
///   sequence completed:   IsDead true (a cancelled or failed one leaves it false)
///   clear:                both false
///
/// A second sequence starts only after a rise above 0. Main thread only.
class Die : public World::WorldObjectComponentBase {
public:
    Die() = default;
    Die(const Die& other) : WorldObjectComponentBase(other), _health(other._health) {}
    ~Die() override;

    bool IsDying() const { return _isDying; }
    bool IsDead() const { return _isDead; }

    /// The death sequence: IsDying, OnDeath, then IsDead. Started without awaiting.
    Engine::Task<> RunDieAsync(Engine::CancellationToken ct);

    /// Authoring, for objects built by code.
    void SetHealth(Health* health) { _health = health; }
    Health* GetHealth() const { return _health; }

    static const Engine::FieldList<Die>& Fields();

protected:
    /// Takes the flow's Health when none is authored.
    void OnInit() override;
    /// Resets the flags and starts watching; a kind that overrides it runs this one first.
    void OnRun() override;
    /// Ends the watch and cancels a running sequence.
    void OnStop() override;
    /// Resets both flags; a kind that overrides it runs this one too.
    void OnClear() override;

    /// The kind's sequence, called with IsDying set; `ct` ends with the run. Completes at once here.
    virtual Engine::Task<> OnDeath(Engine::CancellationToken ct);

private:
    Health* _health = nullptr;
    Engine::DisposablePtr _disposable;
    std::unique_ptr<Engine::CancellationTokenSource> _run;
    bool _isDying = false;
    bool _isDead = false;
};

} // namespace Tarnvale::Gameplay::Combat
