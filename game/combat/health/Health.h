#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/combat/health/HealthConfig.h"
#include "game/presentation/health/IHealthSource.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Persistence {
class HealthPersistentComponent;
}
namespace Tarnvale::World {
class ConfigIdProvider;
class WorldObjectId;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Combat {

/// The health and shield of a world object (an enemy, the player, a destructible target).
/// Damage enters through ApplyDamage and wears the shield down before the health. The maximum
/// comes from the HealthConfig named by the object's ConfigIdProvider. With persistence the
/// values live in the level storage under the MD5 of the owning object's name (save type
/// Health), so a damaged or destroyed object stays so; objects of one name share one record.
///
/// HealthProp and ShieldProp send their current value to a subscriber at once, then every change
/// (setting the held value sends nothing); subscribers dispose their own handles. Main thread.
class Health : public World::WorldObjectComponentBase, public Ui::IHealthSource {
public:
    Health() = default;
    Health(const Health& other);

    /// Takes `damage` (0 or less does nothing), shield first: a hit the shield absorbs is silent;
    /// a hit that reaches the health lowers it (never below 0) and emits `getId` (may be null) on
    /// the health-changed stream, even when the health was already 0.
    void ApplyDamage(std::shared_ptr<const World::WorldObjectId> getId, float damage);
    /// Grants shield points: the maximum grows to `shield` if lower, and the shield gains `shield`
    /// up to that maximum.
    void SetShield(float shield);
    /// Sets the maximum only: the current health, the save and the streams are left alone.
    void SetMaxHealth(float health) { _maxHealth = health; }

    /// The damager of each hit that reached the health.
    Engine::Observable<std::shared_ptr<const World::WorldObjectId>> OnChangedHealthAsObservable() const {
        return _onChangedHealth.AsObservable();
    }

    Engine::ReactiveProperty<float>& HealthProp() { return _healthProp; }
    const Engine::ReactiveProperty<float>& HealthProp() const override { return _healthProp; }
    Engine::ReactiveProperty<float>& ShieldProp() { return _shieldProp; }
    const Engine::ReactiveProperty<float>& ShieldProp() const override { return _shieldProp; }
    const HealthConfig& Config() const { return _config; }
    float MaxHealth() const override { return _maxHealth; }
    float MaxShield() const override { return _maxShield; }
    void SetMaxShield(float value) { _maxShield = value; }

    /// Authoring: whether the values are kept in the level save.
    void SetWithPersistence(bool value) { _withPersistence = value; }
    bool WithPersistence() const { return _withPersistence; }
    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }

    static const Engine::FieldList<Health>& Fields();

protected:
    /// Loads the config and the saved values; throws "Can not resolve ID = <id>" when the config
    /// id names no record.
    void OnInit() override;
    void OnClear() override;

private:
    void BindPersistence(const std::string& name, bool trace);
    /// False (with a warning naming the object and the value) for a saved record holding a
    /// non-finite value; otherwise true, with negative values raised to 0.
    static bool TakeSavedValues(Persistence::HealthPersistentComponent& saved, const std::string& name);

    World::ConfigIdProvider* _configId = nullptr;
    bool _withPersistence = false;
    std::shared_ptr<Persistence::HealthPersistentComponent> _healthPersistence;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    HealthConfig _config;
    Engine::ReactiveProperty<float> _shieldProp{0.0f};
    Engine::ReactiveProperty<float> _healthProp{0.0f};
    Engine::Subject<std::shared_ptr<const World::WorldObjectId>> _onChangedHealth;
    float _maxHealth = 0;
    float _maxShield = 0;
};

} // namespace Tarnvale::Gameplay::Combat
