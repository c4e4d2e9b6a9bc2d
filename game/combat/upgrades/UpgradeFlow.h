#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/combat/upgrades/IUpgradeItemConfig.h"
#include "game/combat/upgrades/UpgradeConfig.h"
#include "game/world/IUpgradeLevelSource.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Core {
class VibrationService;
}
namespace Tarnvale::Persistence {
class LevelPersistenceService;
class UpgradePersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Services::Analytics {
class IAnalyticsService;
}
namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Combat {

/// The world object of anything that levels up against a price (a weapon, the player's speed,
/// an upgradable building). It keeps the stored level, 0-based, in the level storage under the
/// flow's id; the shown level is stored + 1. Level record i of the config describes stored level
/// i, so record stored + 1 is the next raise and its price what that raise costs. The stored
/// level only grows. Passive after Init; main thread only.
class UpgradeFlow : public World::WorldObjectFlow, public World::IUpgradeLevelSource {
public:
    UpgradeFlow() = default;
    UpgradeFlow(const UpgradeFlow& other);

    /// The config id text (empty without a provider).
    std::string ConfigId() const;
    /// The config loaded at Init.
    const UpgradeConfig& Config() const { return _config; }
    /// The saved stored level (a reactive value: subscribers follow every raise). Set at Init.
    Persistence::UpgradePersistentComponent& UpgradeLevelPersistence() const;
    /// The saved stored level as a reactive value (UpgradeLevelPersistence's).
    const Engine::IReadOnlyReactiveProperty<int>& StoredLevelProperty() const override;
    /// The same value, kept alive by the saved component it belongs to (screens may hold it).
    std::shared_ptr<const Engine::IReadOnlyReactiveProperty<int>> SharedStoredLevelProperty() const;

    /// The shown level: stored + 1.
    int GetLevel() const;
    /// A record exists past the stored level.
    bool HasNextUpgrade() const;
    /// GetLevel() + 1 while a raise remains, else -1.
    int GetNextLevel() const;
    /// The number of level records.
    int GetMaxLevel() const;

    /// The record at `level` of `config`, or the last record when `level` is at or past the end;
    /// null for an empty list. InvalidOperationException when the record is not a T.
    template <typename T>
    static const T* GetLevelUpgradeConfig(const IUpgradeItemConfig& config, int level) {
        const std::size_t count = config.LevelCount();
        if (count == 0)
            return nullptr;
        const IUpgradeLevelConfig& record =
            config.LevelAt(level >= 0 && static_cast<std::size_t>(level) < count ? static_cast<std::size_t>(level) : count - 1);
        const T* typed = dynamic_cast<const T*>(&record);
        if (!typed)
            throw Engine::InvalidOperationException(std::string("Specified cast is not valid: the level record is not a ") +
                                                    typeid(T).name());
        return typed;
    }
    /// The next raise's record (index stored + 1), or the last record at the top level.
    const UpgradeLevelConfig* GetLevelUpgradeConfig() const { return GetLevelUpgradeConfig<UpgradeLevelConfig>(); }
    template <typename T>
    const T* GetLevelUpgradeConfig() const {
        return GetLevelUpgradeConfig<T>(_config.Upgrade(), StoredLevel() + 1);
    }

    /// The ledger holds the price of GetLevelUpgradeConfig(), the rows of one consumable summed.
    bool HasEnoughConsumables() const;
    /// HasNextUpgrade(), then HasEnoughConsumables().
    bool CanUpgrade() const;
    /// Raises the stored level by one: "Upgraded max" at the top; with `withdrawConsumables`,
    /// "Not enough consumables" when the price is not held, else the price rows are taken in
    /// order. Then saves, reports "upgrade" and vibrates. A refusal changes nothing.
    void Upgrade(bool withdrawConsumables = false);
    /// Raises one level at a time until the stored level reaches `toLevel` or no raise remains.
    void Upgrade(int toLevel, bool withdrawConsumables = false);

    static const Engine::FieldList<UpgradeFlow>& Fields();

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }

protected:
    void OnInit() override;

private:
    int StoredLevel() const;

    World::ConfigIdProvider* _configId = nullptr;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<Core::VibrationService> _vibrationsService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> _analyticsService;
    UpgradeConfig _config;
    std::shared_ptr<Persistence::UpgradePersistentComponent> _upgradeLevelPersistence;
};

} // namespace Tarnvale::Gameplay::Combat
