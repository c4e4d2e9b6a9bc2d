/*
 * Runs a timed weapon raise as a cycle of saved states. OnInit finds the weapon's flow, validates
 * the config, loads the save and subscribes to state and level changes. StartUpgrade takes the
 * price and sets Work; OnRunAsync waits for that, counts down and sets Done; Collect raises the
 * weapon and sets Idle again. These steps hand over through `_state` rather than by calling each
 * other. `_weaponUpgradeConfig` holds the row of the next raise, so price, duration and offers
 * come from the same row.
 */
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/BuildingCountdown.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/services/notifications/IPushNotificationService.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<UpgradeBuildingFlow>& UpgradeBuildingFlow::Fields() {
    static const Engine::FieldList<UpgradeBuildingFlow> fields =
        Engine::FieldList<UpgradeBuildingFlow>("UpgradeBuildingFlow")
            .Base(World::WorldObjectFlow::Fields())
            .Field("_weaponId", &UpgradeBuildingFlow::_weaponId);
    return fields;
}

// Copies only the authored weapon reference. Services, saved components and subscriptions belong
// to one instance, and the copy gets its own in OnInit.
UpgradeBuildingFlow::UpgradeBuildingFlow(const UpgradeBuildingFlow& other)
    : World::WorldObjectFlow(other), _weaponId(other._weaponId) {}

UpgradeBuildingFlow::~UpgradeBuildingFlow() = default;

void UpgradeBuildingFlow::OnCopied(const Engine::CopyMap& map) {
    World::WorldObjectFlow::OnCopied(map);
    // The copy constructor left the source's provider here; the map swaps it for the one that
    // belongs to the copy.
    _weaponId = map.MapAs(_weaponId);
}

std::shared_ptr<World::WorldObjectId> UpgradeBuildingFlow::WeaponId() const {
    return _weaponId ? _weaponId->Id() : nullptr;
}

std::string UpgradeBuildingFlow::WeaponText() const {
    const auto id = WeaponId();
    if (!id)
        return "<none>";
    const std::string guid = id->GetGuid().ToString();
    const Combat::WeaponData* weapon = _weaponsData ? _weaponsData->GetData(*id) : nullptr;
    return weapon ? weapon->Name() + " (" + guid + ")" : guid;
}

void UpgradeBuildingFlow::OnInit() {
    _time = Resolve<Core::TimeService>();
    _world = Resolve<World::WorldObjectsService>();
    _weaponsData = Resolve<Combat::WeaponsData>();
    _consumablesService = Resolve<Consumables::ConsumablesService>();
    _levelPersistenceService = Resolve<Persistence::LevelPersistenceService>();
    _notifications = Resolve<Services::Notifications::IPushNotificationService>();

    // The weapon's flow first: the bench reads its saved level below.
    const auto weaponId = WeaponId();
    _weaponUpgrade = weaponId ? _world->GetObject<Combat::UpgradeFlow>(*weaponId) : nullptr;
    // Three cases end here: no weapon id, no registered flow, and a flow that is registered but
    // not yet initialised.
    if (!_weaponUpgrade || !_weaponUpgrade->IsInited())
        throw Engine::InvalidOperationException(
            "Weapon-upgrade building '" + ObjectName() + "' finds no initialised UpgradeFlow for weapon " + WeaponText() +
            "; the weapon's UpgradeFlow needs a lower order, or the same order earlier in the level");
    _weaponConfig =
        Core::ConfigsServiceExtension::Get<Combat::WeaponUpgradeConfig>(*Resolve<Core::IConfigsService>(),
                                                                        _weaponUpgrade->ConfigId());
    // Checked before LoadSaved, so a bad config stops Init before a saved object is created for
    // the bench.
    CheckOffers();
    LoadSaved();

    _timeLeft.SetValue(-1.0);
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    // Pairwise needs two values before it emits, so the state just loaded is only the first half
    // of a pair. A save already in Work therefore registers no second reminder.
    _disposable->Add(_state->ValueProperty().AsObservable().Pairwise().Subscribe(
        [this](const Engine::Pair<UpgradeBuildingStates>& change) {
            if (change.Previous == UpgradeBuildingStates::Idle && change.Current == UpgradeBuildingStates::Work &&
                _weaponUpgradeConfig)
                _notifications->RegisterUpgradeNotification(_weaponUpgradeConfig->Duration());
        }));
    // OnWeaponLevel is the only place that sets `_weaponUpgradeConfig`, so this subscription keeps
    // it right even when the level is raised outside the bench.
    _disposable->Add(_weaponUpgrade->StoredLevelProperty().Subscribe([this](const int&) { OnWeaponLevel(); }));
}

void UpgradeBuildingFlow::CheckOffers() const {
    const auto& levels = _weaponConfig.Upgrade.Levels;
    for (size_t level = 0; level < levels.size(); ++level)
        for (const auto& row : levels[level].ConsumablePrices) {
            // A factor of 0 is rejected, but a unit price of 0 passes. A row with both problems
            // reports the factor, which is tested first.
            const char* problem = row.Consumable.Amount < 1 ? "a factor below 1"
                                  : row.Price.Amount < 0    ? "a negative unit price"
                                                            : nullptr;
            if (problem)
                throw Engine::ArgumentException("Weapon-upgrade building '" + ObjectName() + "' (config " +
                                                _weaponUpgrade->ConfigId() + ", level " + std::to_string(level) +
                                                "): the ConsumablePrices row of '" + row.Consumable.Name + "' has " +
                                                problem + ".");
        }
}

void UpgradeBuildingFlow::LoadSaved() {
    auto& storage = *_levelPersistenceService;
    std::shared_ptr<Persistence::PersistentObject> saved;
    if (!storage.TryGet(*Id(), saved))
        saved = storage.Create(*Id());
    // Has must be asked before GetOrAdd, which adds a missing component and would make a first
    // visit look like a save. The start time below follows the same rule: a saved Work without a
    // start gets the not-started value, and OnRunAsync then stamps the current time and runs the
    // full duration.
    if (saved->Has<Persistence::UpgradeStatePersistentComponent>()) {
        _state = saved->GetOrAdd<Persistence::UpgradeStatePersistentComponent>();
        const bool hadStart = saved->Has<Persistence::UpgradeTimePersistentComponent>();
        _upgradeStartTime = saved->GetOrAdd<Persistence::UpgradeTimePersistentComponent>();
        // The component's own default 0 would read as a job started in 1970.
        if (!hadStart)
            _upgradeStartTime->SetValue(Persistence::kNotStartedTime);
        return;
    }
    _state = saved->GetOrAdd<Persistence::UpgradeStatePersistentComponent>();
    _state->SetValue(UpgradeBuildingStates::Idle);
    _upgradeStartTime = saved->GetOrAdd<Persistence::UpgradeTimePersistentComponent>();
    _upgradeStartTime->SetValue(Persistence::kNotStartedTime);
}

void UpgradeBuildingFlow::OnWeaponLevel() {
    if (!_weaponUpgrade->HasNextUpgrade()) {
        _weaponUpgradeConfig.reset();
        return;
    }
    const auto& levels = _weaponConfig.Upgrade.Levels;
    // The current level is the index of the row for the next raise: at level 2 the bench offers
    // `levels[2]`, the third row. A level beyond the table leaves no offer, and StartUpgrade then
    // refuses.
    const auto index = static_cast<size_t>(_weaponUpgrade->GetLevel());
    if (index < levels.size())
        _weaponUpgradeConfig.emplace(levels[index]);
    else
        _weaponUpgradeConfig.reset();
}

UpgradeBuildingStates UpgradeBuildingFlow::GetState() const {
    return _state ? _state->Value() : UpgradeBuildingStates::Idle;
}

const Engine::IReadOnlyReactiveProperty<UpgradeBuildingStates>& UpgradeBuildingFlow::State() const {
    // Throws where GetState falls back to Idle, because this returns a reference into the saved
    // component and there is none to refer to before Init.
    if (!_state)
        throw Engine::InvalidOperationException("Weapon-upgrade building '" + ObjectName() + "' is not initialised.");
    return _state->ValueProperty();
}

bool UpgradeBuildingFlow::StartUpgrade() {
    if (!_state || GetState() != UpgradeBuildingStates::Idle || !_weaponUpgradeConfig || !_weaponUpgrade->CanUpgrade())
        return false;
    // Payment comes before the state change, since setting Work at once notifies the subscribers
    // and lets the countdown loop go on.
    _consumablesService->WithdrawAmount(_weaponUpgradeConfig->Price(),
                                        Consumables::TransactionSource(ObjectName(), Consumables::TransactionType::Upgrade),
                                        1.0f);
    _state->SetValue(UpgradeBuildingStates::Work);
    return true;
}

void UpgradeBuildingFlow::Collect() {
    if (!_state || GetState() != UpgradeBuildingStates::Done)
        return;
    if (_weaponUpgrade->HasNextUpgrade())
        _weaponUpgrade->Upgrade(false);
    else
        // Raised meanwhile by other means: the finished job has nothing left to give.
        Engine::Log::Error("Weapon-upgrade building '{}' collects for weapon {}, which is at its last level already",
                           ObjectName(), WeaponText());
    // Set last, so the raise is done before the bench accepts another job; it is also reached
    // after the logged case, or the bench would stay in Done.
    _state->SetValue(UpgradeBuildingStates::Idle);
}

const Combat::WeaponLevelData* UpgradeBuildingFlow::GetNextWeaponLevelData() const {
    if (!_weaponUpgrade || !_weaponsData || !WeaponId())
        return nullptr;
    const Combat::WeaponData* weapon = _weaponsData->GetData(*WeaponId());
    if (!weapon)
        return nullptr;
    const int level = _weaponUpgrade->HasNextUpgrade() ? _weaponUpgrade->GetNextLevel() : _weaponUpgrade->GetMaxLevel();
    // Weapon levels count from 1 and the list from 0: next level 3 reads `Levels()[2]`. The range
    // check covers a catalogue with fewer levels than the upgrade config.
    const int index = level - 1;
    if (index < 0 || static_cast<size_t>(index) >= weapon->Levels().size())
        return nullptr;
    return &weapon->Levels()[static_cast<size_t>(index)];
}

ConsumableFlowState UpgradeBuildingFlow::GetConsumableFlowState() const {
    switch (GetState()) {
    case UpgradeBuildingStates::Idle:
        return ConsumableFlowState::Idle;
    case UpgradeBuildingStates::Work:
        return ConsumableFlowState::InProgress;
    case UpgradeBuildingStates::Done:
        return ConsumableFlowState::Completed;
    }
    // Reached only by a value outside the enum's three states; it reads as Idle.
    return ConsumableFlowState::Idle;
}

const std::vector<Consumables::RewardAmountConfig>* UpgradeBuildingFlow::Price() const {
    return _weaponUpgradeConfig ? &_weaponUpgradeConfig->Price() : nullptr;
}

int UpgradeBuildingFlow::GetCurrentAmount(const Consumables::RewardAmountConfig&, const Consumables::ConsumableData& data) {
    return _consumablesService->GetAmountProp(*data.Id()).Value();
}

Engine::Transform* UpgradeBuildingFlow::GetTransform() const {
    return GetGameObject() ? GetGameObject()->GetTransform() : nullptr;
}

const ISpeedUpAgentConfig& UpgradeBuildingFlow::SpeedUpConfig() const {
    // Static because the function returns a reference, which must outlive the call.
    static const SpeedUpAgentConfig kNone;
    if (_weaponUpgradeConfig)
        return *_weaponUpgradeConfig;
    return kNone;
}

float UpgradeBuildingFlow::Duration() const {
    return _weaponUpgradeConfig ? _weaponUpgradeConfig->Duration() : 0.0f;
}

void UpgradeBuildingFlow::SpeedUp(float time) {
    // Both values move together. With a Duration of 600, a start at 1000 and a clock at 1450, 150
    // is left; a `time` of 60 gives 90 and a start at 940, and 600 - (1450 - 940) is 90 again
    // after a restart. A `time` of 200 would leave -50, stored as -1.
    const double left = _timeLeft.Value() - time;
    _timeLeft.SetValue(left > 0 ? left : -1.0);
    if (_upgradeStartTime)
        _upgradeStartTime->SetValue(_upgradeStartTime->Value() - time);
}

Engine::Task<> UpgradeBuildingFlow::OnRunAsync(Engine::CancellationToken ct) {
    while (true) {
        // Also passes at once for a bench loaded in Work, so a saved job resumes through the same
        // path as a new one.
        co_await Engine::WaitUntil([this] { return GetState() == UpgradeBuildingStates::Work; }, ct);
        const double now = _time->GetUtcTime();
        // Only a job without a saved start is stamped; overwriting an existing start would give a
        // resumed job its full duration again.
        if (_upgradeStartTime->Value() < 0)
            _upgradeStartTime->SetValue(now);
        // Time spent with the game closed counts; a job over meanwhile ends on this frame.
        _timeLeft.SetValue(Duration() - (now - _upgradeStartTime->Value()));
        co_await CountDownAsync(*_time, _timeLeft, ct);
        _state->SetValue(UpgradeBuildingStates::Done);
        // Cleared after each job, or the next one would count from the old start and could end at
        // once.
        _upgradeStartTime->SetValue(Persistence::kNotStartedTime);
    }
}

void UpgradeBuildingFlow::OnClear() {
    // Both subscriptions capture `this`, so they must end here. The bag is null when Init threw
    // before creating it.
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
}

std::shared_ptr<void> UpgradeBuildingFlow::ResolveAgentService(std::type_index type) const {
    return Container().ResolveUntyped(type);
}

std::shared_ptr<void> UpgradeBuildingFlow::ResolveExtraConsumablesService(std::type_index type) const {
    return Container().ResolveUntyped(type);
}

} // namespace Tarnvale::Gameplay::Buildings
