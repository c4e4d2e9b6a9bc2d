#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/combat/weapons/WeaponUpgradeConfig.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Combat {

class IWeaponAgent;
class UpgradeFlow;
class WeaponView;

/// The world object of one weapon instance. It follows the stored level of the UpgradeFlow with
/// its id (an equipment weapon first raises that upgrade to its item's level), unless a fixed level
/// was given: then it keeps that level until it is cleared. UpgradeLevel indexes the level records;
/// UpgradeConfigProp is the record every attack reads (the last one past the end).
class WeaponFlow : public World::WorldObjectFlow {
public:
    WeaponFlow() = default;
    WeaponFlow(const WeaponFlow& other);

    const WeaponUpgradeConfig& Config() const { return _config; }
    Engine::ReactiveProperty<int>& UpgradeLevel() { return _upgradeLevel; }
    const Engine::ReactiveProperty<int>& UpgradeLevel() const { return _upgradeLevel; }
    /// Never null after the first Init of a weapon with at least one record.
    Engine::ReactiveProperty<const WeaponUpgradeLevelConfig*>& UpgradeConfigProp() { return _upgradeConfigProp; }
    const Engine::ReactiveProperty<const WeaponUpgradeLevelConfig*>& UpgradeConfigProp() const { return _upgradeConfigProp; }

    /// Stores the owner; the view moves into its slot 0 (back to its first parent without one).
    void SetAgent(IWeaponAgent* agent);
    IWeaponAgent* GetAgent() const { return _agent; }
    void SetUpgradeLevel(int level);
    /// Stops following the upgrade until the next Clear and takes `level`.
    void SetFixedUpgradeLevel(int level);
    /// Debug panel: writes the level into the upgrade's save too.
    void SetUpgradeLevelCheat(int level);
    /// Shows or hides the weapon's view.
    void SetActive(bool active);

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetView(WeaponView* view) { _view = view; }

    static const Engine::FieldList<WeaponFlow>& Fields();

protected:
    /// Throws "Can not resolve ID = <id>" for a missing config record and InvalidOperationException
    /// when no UpgradeFlow with the weapon's id was added.
    void OnInit() override;
    void OnClear() override;

private:
    World::ConfigIdProvider* _configId = nullptr;
    WeaponView* _view = nullptr;
    IWeaponAgent* _agent = nullptr;
    UpgradeFlow* _upgrade = nullptr;
    bool _useFixedUpgradeLevel = false;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    WeaponUpgradeConfig _config;
    Engine::ReactiveProperty<int> _upgradeLevel{0};
    Engine::ReactiveProperty<const WeaponUpgradeLevelConfig*> _upgradeConfigProp{nullptr};
};

} // namespace Tarnvale::Gameplay::Combat
