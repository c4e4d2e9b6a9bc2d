#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "game/combat/health/RecoverConfig.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Core {
class TimeService;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Combat {

class Die;
class Health;
class WeaponAttackTargetView;

/// Heals a Health step by step while its object is left alone: every RecoverTime seconds of game
/// time a step of RecoverAmountInPercents of the current health (so it grows geometrically and
/// stops at the maximum), and each drop of health pauses it for RecoverCooldownDamaged seconds.
/// A dying or dead object is not healed. With a target view each step shows the health popup.
/// The pause is kept across runs (a fresh object starts without one). Main thread only.
class Recover : public World::WorldObjectComponentBase {
public:
    Recover() = default;
    Recover(const Recover& other) : WorldObjectComponentBase(other), _configId(other._configId), _health(other._health) {}
    ~Recover() override;

    /// Seconds of pause left (0 or less: none).
    float Cooldown() const { return _cooldown; }
    const RecoverConfig& Config() const { return _config; }

    /// Authoring, for objects built by code.
    void Set(World::ConfigIdProvider* configId, Health* health) {
        _configId = configId;
        _health = health;
    }

    static const Engine::FieldList<Recover>& Fields();

protected:
    /// Throws "Can not resolve ID = <id>" when the config id names no RecoverConfig, and
    /// InvalidOperationException naming the object without a Health.
    void OnInit() override;
    void OnRun() override;
    void OnStop() override;

private:
    Engine::Task<> RunRecoverCooldownLoopAsync(Engine::CancellationToken ct);
    Engine::Task<> RunRecoverLoopAsync(Engine::CancellationToken ct);
    void ShowHealthPopup();
    void EndRun();

    World::ConfigIdProvider* _configId = nullptr;
    Health* _health = nullptr;
    std::shared_ptr<Core::TimeService> _timeService;
    Die* _die = nullptr;
    WeaponAttackTargetView* _weaponAttackTargetView = nullptr;
    float _cooldown = -1.0f;
    RecoverConfig _config;
    std::unique_ptr<Engine::CancellationTokenSource> _run;
    std::unique_ptr<Engine::CancellationTokenSource> _showHealthPopup;
    Engine::DisposablePtr _disposable;
};

} // namespace Tarnvale::Gameplay::Combat
