#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/buildings/boosters/BoosterArgs.h"
#include "game/buildings/boosters/BoosterConfigs.h"
#include "game/combat/weapons/IDamageBooster.h"

namespace Tarnvale::Core {
class IConfigsService;
class TimeService;
} // namespace Tarnvale::Core
namespace Tarnvale::Persistence {
class DamageBoosterPersistentComponent;
class SharedPersistenceService;
} // namespace Tarnvale::Persistence

namespace Tarnvale::Gameplay::Buildings {

class BoosterPlayer;

/// The melee damage boost of one weapon type, on a timeline of its own: once the player owns a
/// weapon of the type and a start delay has passed, an offer window opens; taking it opens an
/// active window during which that type hits DamageBoostMultiplier times; after either window a
/// new offer follows TimeToAvailability later. Windows count scaled frame time; their UTC starts
/// are kept in the shared storage so an open window survives a restart. Main thread only.
class DamageBooster : public Combat::IDamageBooster {
public:
    DamageBooster(DamageBoosterArgs args, std::shared_ptr<BoosterPlayer> player,
                  std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                  std::shared_ptr<Core::TimeService> time, std::shared_ptr<Core::IConfigsService> configsService);
    ~DamageBooster() override;

    /// Reads the config ("Can not resolve ID = <id>" when missing) and the saved component.
    void Init();
    /// Starts the timeline on a token of its own.
    void Run();
    /// Ends the timeline.
    void Clear();

    /// Takes the open offer; nothing outside an offer window.
    void DamageBoost();
    int GetDamageBoost(const World::WorldObjectId* weaponTypeId) const override;
    bool IsDamageBoosted() const { return _activeTimeLeft > 0; }
    bool IsDamageBoostAvailable() const { return _showTimeLeft > 0; }
    float GetActiveTimeLeft() const { return _activeTimeLeft; }
    float GetActiveTimeDuration() const { return static_cast<float>(_boosterConfig.ActiveTime); }
    float GetShowTimeLeft() const { return _showTimeLeft; }
    Persistence::PersistenceId GetBoosterId() const { return BoosterIdOf(_args.BoosterId); }
    /// True when a boost becomes active, false when it ends.
    Engine::Observable<bool> OnDamageBoostedAsObservable() const { return _onDamageBoosted.AsObservable(); }
    /// False until the timeline has found the player's weapon.
    bool IsRunning() const { return _isRunning; }
    const DamageBoosterConfig& Config() const { return _boosterConfig; }
    const std::shared_ptr<Persistence::DamageBoosterPersistentComponent>& DamageBoosterPersistentComponent() const {
        return _component;
    }

private:
    Engine::Task<> RunAsync(Engine::CancellationToken ct);
    /// Restores the saved windows; true when nothing was restored.
    bool SetBoosterTime();
    Engine::Task<> WorkAsync(Engine::CancellationToken ct);
    void SetShowStamp(double value);
    void SetActiveStamp(double value);

    DamageBoosterArgs _args;
    std::shared_ptr<BoosterPlayer> _player;
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<Core::IConfigsService> _configsService;
    std::shared_ptr<World::WorldObjectId> _weaponTypeId;
    std::shared_ptr<Persistence::DamageBoosterPersistentComponent> _component;
    Engine::Subject<bool> _onDamageBoosted;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    DamageBoosterConfig _boosterConfig;
    float _activeTimeLeft = 0;
    float _showTimeLeft = 0;
    bool _isRunning = false;
};

} // namespace Tarnvale::Gameplay::Buildings
