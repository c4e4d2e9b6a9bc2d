/*
 * Keeps a weapon's level and level record in step with its upgrade object. Levels flow one way: an
 * equipment item raises the upgrade, the upgrade's stored level reaches this weapon, and
 * SetUpgradeLevel publishes the number and its record. OnInit builds these links and OnClear cuts
 * them; a fixed level leaves them in place but makes them ignore what arrives.
 */
#include "game/combat/weapons/WeaponFlow.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/IWeaponAgent.h"
#include "game/combat/weapons/WeaponView.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<WeaponFlow>& WeaponFlow::Fields() {
    static const Engine::FieldList<WeaponFlow> fields = Engine::FieldList<WeaponFlow>("WeaponFlow")
                                                            .Base(WorldObjectFlow::Fields())
                                                            .Field("_configId", &WeaponFlow::_configId)
                                                            .Field("_view", &WeaponFlow::_view);
    return fields;
}

// Takes over only the authored references. The owner, upgrade, config and subscriptions stay at
// their defaults until SetAgent and OnInit fill them.
WeaponFlow::WeaponFlow(const WeaponFlow& other)
    : World::WorldObjectFlow(other), _configId(other._configId), _view(other._view) {}

void WeaponFlow::OnInit() {
    const auto world = Resolve<World::WorldObjectsService>();
    _config = Core::ConfigsServiceExtension::Get<WeaponUpgradeConfig>(*Resolve<Core::IConfigsService>(),
                                                                      _configId ? _configId->Id() : std::string());
    // The upgrade shares the weapon's own id. It is checked before any subscription is made, as
    // the callbacks below use it without a null test.
    _upgrade = world->GetObject<UpgradeFlow>(*Id());
    if (!_upgrade)
        throw Engine::InvalidOperationException("Weapon '" + ObjectName() + "' has no upgrade object with its id " + IdText() +
                                                " among the level's world objects.");
    _disposable = std::make_unique<Engine::CompositeDisposable>();

    // An equipment weapon catches its upgrade up with the item before it takes the level.
    if (const auto* equipmentId = dynamic_cast<const EquipmentId*>(Id().get())) {
        const auto equipment = TryResolve<EquipmentsService>();
        if (equipment && equipment->HasEquipment(equipmentId))
            _disposable->Add(equipment->GetEquipmentLevel(*equipmentId).AsObservable().Subscribe([this](const int& value) {
                // Tested at each event rather than once, so a later SetFixedUpgradeLevel takes
                // effect without unsubscribing.
                if (!_useFixedUpgradeLevel)
                    _upgrade->Upgrade(value, false);
            }));
    }
    _disposable->Add(_upgrade->UpgradeLevelPersistence().ValueProperty().AsObservable().Subscribe([this](const int& value) {
        if (!_useFixedUpgradeLevel)
            SetUpgradeLevel(value);
    }));
}

// Drops the fixed level so that the next OnInit follows the upgrade again, and ends the callbacks
// that capture this object.
void WeaponFlow::OnClear() {
    _useFixedUpgradeLevel = false;
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
}

void WeaponFlow::SetAgent(IWeaponAgent* agent) {
    _agent = agent;
    if (!_view)
        return;
    _view->SetSlot(agent ? agent->GetSlot(0) : nullptr);
}

// The number changes before the record, so a subscriber to UpgradeLevel that reads
// UpgradeConfigProp inside its callback still sees the previous record.
void WeaponFlow::SetUpgradeLevel(int level) {
    _upgradeLevel.SetValue(level);
    _upgradeConfigProp.SetValue(UpgradeFlow::GetLevelUpgradeConfig<WeaponUpgradeLevelConfig>(_config.Upgrade, level));
}

// The flag is raised first, so an upgrade change set off by the new level's subscribers cannot
// overwrite it.
void WeaponFlow::SetFixedUpgradeLevel(int level) {
    _useFixedUpgradeLevel = true;
    SetUpgradeLevel(level);
}

void WeaponFlow::SetUpgradeLevelCheat(int level) {
    if (_upgrade)
        _upgrade->UpgradeLevelPersistence().SetValue(level);
    // Called directly as well, because the upgrade subscription ignores changes while a fixed
    // level is in force.
    SetUpgradeLevel(level);
}

void WeaponFlow::SetActive(bool active) {
    if (_view)
        _view->GetGameObject()->SetActive(active);
}

} // namespace Tarnvale::Gameplay::Combat
