/*
 * Sets up health and shield from the config or the level save, then applies damage and shield
 * grants to them. OnInit reads the maximum and either starts at full health or calls
 * BindPersistence, which loads the record first and then subscribes to both properties, so later
 * changes are written back without ApplyDamage knowing of the save. OnClear ends that write-back.
 */
#include "game/combat/health/Health.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/GuidFromObject.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
/// Only objects of this name part write the trace lines.
constexpr const char* kTracedNamePart = "Acid";
} // namespace

const Engine::FieldList<Health>& Health::Fields() {
    static const Engine::FieldList<Health> fields = Engine::FieldList<Health>("Health")
                                                        .Field("_configId", &Health::_configId)
                                                        .Field("_withPersistence", &Health::_withPersistence);
    return fields;
}

// Copies the authored settings alone. The config, the values, the save record and the
// subscriptions stay at their defaults until the copy's own OnInit, so a copy does not write
// through the original's subscriptions.
Health::Health(const Health& other)
    : World::WorldObjectComponentBase(other), Ui::IHealthSource(other), _configId(other._configId), _withPersistence(other._withPersistence) {}

void Health::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    const auto configs = flow->Resolve<Core::IConfigsService>();
    _config = Core::ConfigsServiceExtension::Get<HealthConfig>(*configs, _configId ? _configId->Id() : std::string());
    // Made before BindPersistence, which adds its two subscriptions here.
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    _maxHealth = _config.Health;

    const std::string& name = flow->GetGameObject()->Name();
    const bool trace = name.find(kTracedNamePart) != std::string::npos;
    if (!_withPersistence) {
        if (trace)
            Engine::Log::Info("[Health] {} - WithPersistence=FALSE, setting to MaxHealth={}", name, _maxHealth);
        _healthProp.SetValue(_maxHealth);
        _maxShield = 0;
        _shieldProp.SetValue(0);
        return;
    }
    BindPersistence(name, trace);
}

void Health::BindPersistence(const std::string& name, bool trace) {
    namespace Extension = Persistence::PersistenceServiceExtension;
    auto& storage = *GetFlow()->Resolve<Persistence::LevelPersistenceService>();
    const auto id = Persistence::PersistenceId::CreateWithGuid(Core::GuidFromObject::CalcGuidFromName(name),
                                                               Persistence::PersistenceType::Health);

    const bool hasComponent = Extension::HasComponent<Persistence::HealthPersistentComponent>(storage, id);
    if (trace)
        Engine::Log::Info("[Health] {} - GUID={}, HasComponent={}, WithPersistence=TRUE", name, id.GetGuid().ToString(),
                          hasComponent ? "True" : "False");
    if (hasComponent) {
        _healthPersistence = Extension::Get(storage, id)->GetOrAdd<Persistence::HealthPersistentComponent>();
        if (trace)
            Engine::Log::Info("[Health] {} - Loaded existing health={} from persistence", name,
                              _healthPersistence->Health());
        // A rejected record is overwritten in place with full health and no shield, so the bad
        // number does not come back on the next load.
        if (!TakeSavedValues(*_healthPersistence, name)) {
            _healthPersistence->SetHealth(_maxHealth);
            _healthPersistence->MaxShield = 0;
            _healthPersistence->ShieldPoints = 0;
        }
    } else {
        if (trace)
            Engine::Log::Warning("[Health] {} - Creating NEW health persistence with MaxHealth={}", name, _maxHealth);
        _healthPersistence = storage.Create(id)->Add<Persistence::HealthPersistentComponent>();
        _healthPersistence->SetHealth(_maxHealth);
        _healthPersistence->MaxShield = 0;
        _healthPersistence->ShieldPoints = _maxShield;
    }
    // The maximum is taken from the config and not from the record, so a changed config reaches
    // objects saved earlier. With a saved health of 150 and a new maximum of 100, the health still
    // loads as 150.
    _healthPersistence->MaxHealth = _maxHealth;

    // Taken as saved, not clamped to the maximum: a saved 0 keeps a destroyed object destroyed.
    _healthProp.SetValue(_healthPersistence->Health());
    _maxShield = _healthPersistence->MaxShield;
    _shieldProp.SetValue(_healthPersistence->ShieldPoints);

    // The properties must hold the loaded values before this point: a subscriber gets the current
    // value at once, and subscribing earlier would write the old value over the saved health. The
    // callbacks share ownership of the record and do not touch this component.
    const auto saved = _healthPersistence;
    _disposable->Add(_healthProp.AsObservable().Subscribe([saved, name, trace, guid = id.GetGuid()](const float& value) {
        saved->SetHealth(value);
        if (trace)
            Engine::Log::Info("[Health] {} - Health changed to {}, saved to persistence (GUID={})", name, value,
                              guid.ToString());
    }));
    _disposable->Add(_shieldProp.AsObservable().Subscribe([saved](const float& value) {
        saved->ShieldPoints = value;
        // A shield worn down to 0 also drops its saved maximum, so after a reload the next grant
        // sets the maximum afresh.
        if (value <= 0)
            saved->MaxShield = 0;
    }));
}

bool Health::TakeSavedValues(Persistence::HealthPersistentComponent& saved, const std::string& name) {
    const struct {
        const char* field;
        float value;
    } values[] = {{"Health", saved.Health()}, {"ShieldPoints", saved.ShieldPoints}, {"MaxShield", saved.MaxShield}};
    // This check must come before the clamps below, since std::max(NaN, 0) with NaN as its first
    // argument returns NaN, and infinity would pass too.
    for (const auto& [field, value] : values)
        if (!std::isfinite(value)) {
            Engine::Log::Warning("[Health] {} - saved {} is {}, not a finite number: the record starts anew at full health",
                                 name, field, value);
            return false;
        }
    // A negative saved health becomes 0, so the object loads as destroyed.
    if (saved.Health() < 0)
        saved.SetHealth(0);
    saved.ShieldPoints = std::max(saved.ShieldPoints, 0.0f);
    saved.MaxShield = std::max(saved.MaxShield, 0.0f);
    return true;
}

void Health::OnClear() {
    // From here on, changes of health or shield no longer reach the save.
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
}

void Health::ApplyDamage(std::shared_ptr<const World::WorldObjectId> getId, float damage) {
    // Takes at most two passes. With shield 20, health 100 and damage 30, the first pass leaves
    // rest -10, empties the shield and carries 10 over; the second lowers the health to 90. Damage
    // of exactly 20 leaves nothing to carry, so the loop ends without touching the health or its
    // stream.
    while (damage > 0) {
        const float shield = _shieldProp.Value();
        if (shield <= 0) {
            // The health is set before the event goes out, so a listener reads the lowered value.
            _healthProp.SetValue(std::max(_healthProp.Value() - damage, 0.0f));
            _onChangedHealth.OnNext(getId);
            return;
        }
        const float rest = shield - damage;
        if (rest > 0) {
            _shieldProp.SetValue(rest);
            return;
        }
        _shieldProp.SetValue(0);
        damage = -rest;
    }
}

void Health::SetShield(float shield) {
    // The maximum is raised first because it caps the next line. With shield 20 of 50, a grant of
    // 40 gives min(60, 50) = 50, while a grant of 80 lifts the maximum to 80 and gives min(100,
    // 80) = 80.
    _maxShield = std::max(_maxShield, shield);
    _shieldProp.SetValue(std::min(_shieldProp.Value() + shield, _maxShield));
    // The maximum is a plain float that no subscription follows, so it is saved by hand; without
    // persistence there is no record to write.
    if (_healthPersistence)
        _healthPersistence->MaxShield = _maxShield;
}

} // namespace Tarnvale::Gameplay::Combat
