/*
 * Moves a world object's saved level up one record at a time, taking the next record's price first
 * when asked. OnInit fetches the services, the price records and the saved level component.
 * Reading or raising the level goes through that component, so before OnInit it throws. The raise
 * to a target level repeats the single raise, which does the paying and the reporting.
 */
#include "game/combat/upgrades/UpgradeFlow.h"

#include "engine/reflect/FieldList.h"
#include "game/combat/upgrades/UpgradePrice.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<UpgradeFlow>& UpgradeFlow::Fields() {
    static const Engine::FieldList<UpgradeFlow> fields = Engine::FieldList<UpgradeFlow>("UpgradeFlow")
                                                             .Base(World::WorldObjectFlow::Fields())
                                                             .Field("_configId", &UpgradeFlow::_configId);
    return fields;
}

// Takes over only the base and the id provider; services, config and saved level stay unset until
// OnInit runs on the copy.
UpgradeFlow::UpgradeFlow(const UpgradeFlow& other) : World::WorldObjectFlow(other), _configId(other._configId) {}

std::string UpgradeFlow::ConfigId() const {
    return _configId ? _configId->Id() : std::string();
}

void UpgradeFlow::OnInit() {
    _consumablesService = Resolve<Consumables::ConsumablesService>();
    _levelPersistenceService = Resolve<Persistence::LevelPersistenceService>();
    _vibrationsService = Resolve<Core::VibrationService>();
    _analyticsService = Resolve<Services::Analytics::IAnalyticsService>();
    const auto configs = Resolve<Core::IConfigsService>();
    _config = Core::ConfigsServiceExtension::Get<UpgradeConfig>(*configs, ConfigId());
    _upgradeLevelPersistence = Persistence::PersistenceServiceExtension::GetOrCreate(*_levelPersistenceService, *Id())
                                   ->GetOrAdd<Persistence::UpgradePersistentComponent>();
}

Persistence::UpgradePersistentComponent& UpgradeFlow::UpgradeLevelPersistence() const {
    if (!_upgradeLevelPersistence)
        throw Engine::InvalidOperationException("Upgrade flow '" + ObjectName() + "' is not initialised.");
    return *_upgradeLevelPersistence;
}

const Engine::IReadOnlyReactiveProperty<int>& UpgradeFlow::StoredLevelProperty() const {
    return UpgradeLevelPersistence().ValueProperty();
}

std::shared_ptr<const Engine::IReadOnlyReactiveProperty<int>> UpgradeFlow::SharedStoredLevelProperty() const {
    const Engine::IReadOnlyReactiveProperty<int>& level = StoredLevelProperty();
    // Aliasing constructor: the pointer addresses the property but owns a share of the component,
    // so a holder may outlive this flow.
    return std::shared_ptr<const Engine::IReadOnlyReactiveProperty<int>>(_upgradeLevelPersistence, &level);
}

int UpgradeFlow::StoredLevel() const {
    return UpgradeLevelPersistence().Value();
}

int UpgradeFlow::GetLevel() const {
    return StoredLevel() + 1;
}

bool UpgradeFlow::HasNextUpgrade() const {
    // With 3 records, stored levels 0 and 1 can still rise; at 2 the test is 3 < 3 and fails.
    return StoredLevel() + 1 < GetMaxLevel();
}

int UpgradeFlow::GetNextLevel() const {
    return HasNextUpgrade() ? GetLevel() + 1 : -1;
}

int UpgradeFlow::GetMaxLevel() const {
    return static_cast<int>(_config.Upgrade().Levels().size());
}

bool UpgradeFlow::HasEnoughConsumables() const {
    // At the top level this is the last record again, not null, so the answer then concerns a
    // price already passed. CanUpgrade therefore asks HasNextUpgrade first. Null means an empty
    // list, which costs nothing.
    const UpgradeLevelConfig* next = GetLevelUpgradeConfig();
    return !next || UpgradePrice::HasEnough(*_consumablesService, next->Price());
}

bool UpgradeFlow::CanUpgrade() const {
    return HasNextUpgrade() && HasEnoughConsumables();
}

void UpgradeFlow::Upgrade(bool withdrawConsumables) {
    if (!HasNextUpgrade())
        throw Engine::InvalidOperationException("Upgraded max");
    if (withdrawConsumables && !HasEnoughConsumables())
        throw Engine::InvalidOperationException("Not enough consumables");
    if (withdrawConsumables) {
        const Consumables::TransactionSource source(ObjectName(), Consumables::TransactionType::Upgrade);
        // Must run before the level is raised, since the record is looked up from the stored
        // level: afterwards it would be the price of the raise after this one. HasNextUpgrade has
        // passed, so the record exists.
        for (const auto& row : GetLevelUpgradeConfig()->Price())
            _consumablesService->ChangeAmount(row.Name, -row.Amount, source);
    }
    auto& level = UpgradeLevelPersistence();
    level.SetValue(level.Value() + 1);

    Services::Analytics::AnalyticsMessage message;
    message.Add("name", Id()->Name());
    message.Add("amount", 0);
    // Read after the raise and still 0-based: going from 0 to 1 reports 1, while GetLevel gives 2.
    message.Add("level", level.Value());
    _analyticsService->ReportEvent("upgrade", message);
    _vibrationsService->Vibrate();
}

void UpgradeFlow::Upgrade(int toLevel, bool withdrawConsumables) {
    const int stored = StoredLevel();
    if (stored >= toLevel)
        return;
    // The target is a stored level, so 1 to 4 makes three raises. If one cannot be paid, its
    // exception ends the loop and the earlier raises stay.
    for (int i = 0; i < toLevel - stored; ++i) {
        if (!HasNextUpgrade())
            return;
        Upgrade(withdrawConsumables);
    }
}

} // namespace Tarnvale::Gameplay::Combat
