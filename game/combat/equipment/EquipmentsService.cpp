/*
 * Keeps a saved level per catalogue item and turns those levels into the player's attack, health
 * and combat power. Init has to come first, since the computation reads a level for each item and
 * throws where there is none. Run creates the token that StartCalculatePower depends on; later
 * changes go through EquipmentLevelChange, which saves, recomputes and notifies. Each computation
 * sums the stored levels afresh, so repeated runs do not pile up bonuses. Dispose ends the waits
 * and the respawn subscription.
 */
#include "game/combat/equipment/EquipmentsService.h"

#include <cmath>
#include <limits>

#include "engine/async/Awaiters.h"
#include "game/combat/health/Health.h"
#include "game/combat/upgrades/UpgradePrice.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
/// The level of an item that is not owned.
constexpr int kNotOwned = -1;
/// Combat power per point of attack and health.
constexpr double kCombatPowerPerPoint = 2.5;

/// ceil(value) held at the int range: authored sums far past it must not wrap.
int CeilToInt(double value) {
    const double ceiled = std::ceil(value);
    // Written as a negation so that NaN, which fails every ordered comparison, also leaves here
    // and does not reach the cast, where it would be undefined behaviour.
    if (!(ceiled > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (ceiled >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(ceiled);
}
} // namespace

EquipmentsService::EquipmentsService(std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                                     std::shared_ptr<EquipmentsData> equipmentsData,
                                     std::shared_ptr<Core::IConfigsService> configsService,
                                     std::shared_ptr<World::WorldObjectsService> world,
                                     std::shared_ptr<Consumables::ConsumablesService> consumablesService)
    : _levelPersistenceService(std::move(levelPersistenceService)), _equipmentsData(std::move(equipmentsData)),
      _configsService(std::move(configsService)), _world(std::move(world)),
      _consumablesService(std::move(consumablesService)) {}

EquipmentsService::~EquipmentsService() {
    Dispose();
}

void EquipmentsService::Init() {
    namespace Extension = Persistence::PersistenceServiceExtension;
    for (const auto& item : _equipmentsData->GetData()) {
        // A stored level is left alone, so running Init on a loaded save does not reset progress.
        if (Extension::HasComponent<Persistence::EquipmentLevelPersistentComponent>(*_levelPersistenceService, *item.Id()))
            continue;
        Extension::GetOrCreate(*_levelPersistenceService, *item.Id())
            ->Add<Persistence::EquipmentLevelPersistentComponent>()
            ->SetValue(kNotOwned);
    }
}

void EquipmentsService::Run() {
    // Both members must exist before the tasks start: with the player already present, the respawn
    // watch reaches _disposables without a single wait.
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    _disposables = std::make_unique<Engine::CompositeDisposable>();
    const Engine::CancellationToken token = _cts->Token();
    CalculatePowerAsync(token).Forget();
    OnPlayerRespawnAsync(token).Forget();
}

void EquipmentsService::Dispose() {
    // Each member is moved out, and so nulled, before it is ended: a second Dispose finds nothing
    // to do, and StartCalculatePower does nothing from then on. Cancelling comes first so that a
    // respawn watch still waiting does not go on to use the dropped _disposables.
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
    if (auto disposables = std::move(_disposables))
        disposables->Dispose();
}

std::shared_ptr<Persistence::EquipmentLevelPersistentComponent> EquipmentsService::FindLevel(const EquipmentId& id) const {
    std::shared_ptr<Persistence::EquipmentLevelPersistentComponent> level;
    Persistence::PersistenceServiceExtension::TryGetComponent(*_levelPersistenceService, id, level);
    return level;
}

bool EquipmentsService::HasEquipment(const EquipmentId* id) const {
    // Asks whether a level is stored, not whether the item is owned: an item at -1 gives true.
    return id && FindLevel(*id) != nullptr;
}

bool EquipmentsService::HasLevel(const World::WorldObjectId* id) const {
    // The saved level lives under the id's own save type: only an equipment id can have one.
    const auto* equipment = dynamic_cast<const EquipmentId*>(id);
    return equipment && HasEquipment(equipment);
}

int EquipmentsService::LevelOf(const World::WorldObjectId& id) const {
    const auto* equipment = dynamic_cast<const EquipmentId*>(&id);
    const auto level = equipment ? FindLevel(*equipment) : nullptr;
    // Here -1 covers both an item not owned and an id without a stored level, while
    // GetEquipmentLevel throws for the latter.
    return level ? level->Value() : -1;
}

Engine::Observable<std::shared_ptr<const World::WorldObjectId>> EquipmentsService::OnLevelChangeAsObservable() const {
    return _onEquipmentLevelChange.AsObservable().Select(
        [](const std::shared_ptr<const EquipmentId>& id) { return std::shared_ptr<const World::WorldObjectId>(id); });
}

const Engine::IReadOnlyReactiveProperty<int>& EquipmentsService::GetEquipmentLevel(const EquipmentId& id) const {
    return Persistence::PersistenceServiceExtension::GetComponent<Persistence::EquipmentLevelPersistentComponent>(
               *_levelPersistenceService, id)
        ->ValueProperty();
}

bool EquipmentsService::TryEquipmentLevelChange(const std::string& name, int level) {
    const EquipmentData* item = _equipmentsData->GetData(name);
    return item && TryEquipmentLevelChange(*item->Id(), level);
}

bool EquipmentsService::TryEquipmentLevelChange(const EquipmentId& id, int level) {
    const auto saved = FindLevel(id);
    // This guard belongs to the Try overloads; calling EquipmentLevelChange directly with the same
    // level still recomputes and emits.
    if (!saved || saved->Value() == level)
        return false;
    EquipmentLevelChange(id, level);
    return true;
}

bool EquipmentsService::TryEquipmentLevelUp(const EquipmentId& id) {
    const auto saved = FindLevel(id);
    if (!saved)
        return false;
    EquipmentLevelChange(id, saved->Value() + 1);
    return true;
}

bool EquipmentsService::TryEquipmentLevelUp(const std::string& name) {
    const EquipmentData* item = _equipmentsData->GetData(name);
    return item && TryEquipmentLevelUp(*item->Id());
}

void EquipmentsService::EquipmentLevelChange(const EquipmentId& id, int newValue) {
    Persistence::PersistenceServiceExtension::GetComponent<Persistence::EquipmentLevelPersistentComponent>(
        *_levelPersistenceService, id)
        ->SetValue(newValue);
    // The save comes first because the computation reads the stored level. While no player with
    // Health exists, the computation is still waiting, and subscribers told below read the old
    // powers.
    StartCalculatePower();
    _onEquipmentLevelChange.OnNext(CatalogueId(id));
}

std::shared_ptr<const EquipmentId> EquipmentsService::CatalogueId(const EquipmentId& id) const {
    // Subscribers keep the id: hand out the catalogue's shared one when there is one.
    if (const EquipmentData* item = _equipmentsData->GetData(id))
        return item->Id();
    // An id outside the catalogue is copied, because the reference belongs to the caller and may
    // not outlive the call.
    return std::make_shared<const EquipmentId>(id);
}

const EquipmentUpgradeLevelConfig* EquipmentsService::GetUpgradeLevelConfig(const IUpgradeItemConfig& config, int level) {
    // With three records, levels 0 to 2 pass and 3 gives null. The -1 of an item not owned is
    // caught before the cast, which would turn it into a huge index.
    if (level < 0 || static_cast<size_t>(level) >= config.LevelCount())
        return nullptr;
    return dynamic_cast<const EquipmentUpgradeLevelConfig*>(&config.LevelAt(static_cast<size_t>(level)));
}

bool EquipmentsService::HasEnoughConsumables(const EquipmentConfig& config, int level) const {
    // The level asked about is the one to be reached, since a record's price is the cost of
    // reaching it.
    const EquipmentUpgradeLevelConfig* record = GetUpgradeLevelConfig(config.Upgrade(), level);
    return record && UpgradePrice::HasEnough(*_consumablesService, record->Price());
}

World::WorldObjectFlow* EquipmentsService::FindPlayer() const {
    // Waiting computations ask every frame: walk the registry only when its objects changed.
    if (_playerScanned && _playerScanVersion == _world->ObjectsVersion())
        return _player;
    _player = nullptr;
    for (World::WorldObjectFlow* flow : _world->GetObjects())
        if (dynamic_cast<World::IPlayerFlow*>(flow)) {
            _player = flow;
            break;
        }
    // Tells a first call from a cached one: a registry version of 0 would otherwise match the
    // initial _playerScanVersion and skip the walk.
    _playerScanned = true;
    _playerScanVersion = _world->ObjectsVersion();
    return _player;
}

Health* EquipmentsService::FindPlayerHealth() const {
    Health* health = nullptr;
    World::WorldObjectFlow* player = FindPlayer();
    return player && player->TryGet(health) ? health : nullptr;
}

void EquipmentsService::StartCalculatePower() {
    if (_cts)
        CalculatePowerAsync(_cts->Token()).Forget();
}

// Several of these can wait at once, for instance after two level changes before the player
// appears. They read the levels only after the wait, so each arrives at the current totals.
// Nothing suspends after the loop, so the health pointer is used in the same step in which it was
// found.
Engine::Task<> EquipmentsService::CalculatePowerAsync(Engine::CancellationToken ct) {
    Health* health = FindPlayerHealth();
    while (!health) {
        co_await Engine::Yield(ct);
        health = FindPlayerHealth();
    }

    int healthSum = 0;
    int attackSum = 0;
    for (const auto& item : _equipmentsData->GetData()) {
        const auto config = Core::ConfigsServiceExtension::Get<EquipmentConfig>(*_configsService, item.ConfigId());
        const int level = GetEquipmentLevel(*item.Id()).Value();
        // Items not owned, or raised past their last record, have no record and add nothing.
        if (const EquipmentUpgradeLevelConfig* record = GetUpgradeLevelConfig(config.Upgrade(), level)) {
            healthSum = Consumables::ConsumablesService::SaturatingAdd(healthSum, record->Health());
            attackSum = Consumables::ConsumablesService::SaturatingAdd(attackSum, record->Damage());
        }
    }
    // Both plain values are set before _combatPower, whose change notifies subscribers that may
    // read them.
    _attackPower = attackSum;
    // Starts from the configured base, not the current maximum, which already holds earlier
    // bonuses. A base of 100 with items giving 20 and 15 makes 135 on every run.
    _healthPower = CeilToInt(static_cast<double>(health->Config().Health) + healthSum);
    // Attack 12 and health 135 make 147 points, times 2.5 is 367.5, rounded up to 368. The cast
    // makes the sum a double, so two large ints cannot overflow.
    _combatPower.SetValue(CeilToInt((static_cast<double>(_attackPower) + _healthPower) * kCombatPowerPerPoint));
    // The maximum must be raised first, because the heal below reads it back.
    health->SetMaxHealth(static_cast<float>(_healthPower));
    health->HealthProp().SetValue(health->MaxHealth());
}

Engine::Task<> EquipmentsService::OnPlayerRespawnAsync(Engine::CancellationToken ct) {
    World::IPlayerRespawnSource* respawn = nullptr;
    while (true) {
        World::WorldObjectFlow* player = FindPlayer();
        if (player && player->TryGet(respawn))
            break;
        co_await Engine::Yield(ct);
    }
    // The callback captures this, so the subscription is kept in _disposables, which Dispose,
    // called by the destructor too, ends before the service goes away.
    _disposables->Add(respawn->OnRespawnAsObservable().Subscribe([this](const Engine::Unit&) { StartCalculatePower(); }));
}

} // namespace Tarnvale::Gameplay::Combat
