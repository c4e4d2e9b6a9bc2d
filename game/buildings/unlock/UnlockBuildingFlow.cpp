/*
 * Runs the life of an unlockable object: paying its price, an optional countdown, and the actions
 * that play the unlock. The saved state drives it all: OnInit loads it and subscribes to its
 * changes, CompletePrice moves it out of Idle, and OnRunAsync takes a timed unlock from Progress
 * to Claim. OnStateChanged mirrors each change to the world state and starts the actions on the
 * final step to Unlocked. Payments are saved per price row, and the countdown as a start time, so
 * both continue after a reload. OnClear cancels whatever is still playing.
 */
#include "game/buildings/unlock/UnlockBuildingFlow.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/BuildingCountdown.h"
#include "game/buildings/unlock/UnlockBuildingActionBase.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/world/ConfigIdProvider.h"
#include "game/services/notifications/IPushNotificationService.h"

namespace Tarnvale::Gameplay::Buildings {

namespace {
// Converts by number, so the two enums must keep the same values for the same states.
World::UnlockBuildingStates ToWorld(UnlockBuildingStates state) {
    return static_cast<World::UnlockBuildingStates>(static_cast<int>(state));
}
} // namespace

const Engine::FieldList<UnlockBuildingFlow>& UnlockBuildingFlow::Fields() {
    static const Engine::FieldList<UnlockBuildingFlow> fields = Engine::FieldList<UnlockBuildingFlow>("UnlockBuildingFlow")
                                                                    .Base(World::WorldObjectFlow::Fields())
                                                                    .Field("_configId", &UnlockBuildingFlow::_configId)
                                                                    .Field("_actions", &UnlockBuildingFlow::_actions);
    return fields;
}

// Takes just the authored fields beside the base; services, config, saved state and subscriptions
// are set up by the copy's own OnInit.
UnlockBuildingFlow::UnlockBuildingFlow(const UnlockBuildingFlow& other)
    : World::WorldObjectFlow(other), _configId(other._configId), _actions(other._actions) {}

UnlockBuildingFlow::~UnlockBuildingFlow() = default;

void UnlockBuildingFlow::OnCopied(const Engine::CopyMap& map) {
    World::WorldObjectFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
    for (auto*& action : _actions)
        action = map.MapAs(action);
}

std::string UnlockBuildingFlow::ConfigId() const {
    return _configId ? _configId->Id() : std::string();
}

void UnlockBuildingFlow::OnInit() {
    _time = Resolve<Core::TimeService>();
    _consumablesService = Resolve<Consumables::ConsumablesService>();
    _levelPersistenceService = Resolve<Persistence::LevelPersistenceService>();
    _input = Resolve<Ui::IPlayerInputBlocker>();
    _notifications = Resolve<Services::Notifications::IPushNotificationService>();
    _config = Core::ConfigsServiceExtension::Get<UnlockBuildingConfig>(*Resolve<Core::IConfigsService>(), ConfigId());
    // Needs the consumables service and the config from above, and runs before LoadSaved so that a
    // bad price throws before a save entry is created.
    CheckPrice();
    LoadSaved();

    // Minus one stands for no countdown running; SpeedUp writes the same value when no time is
    // left.
    _timeLeft.SetValue(-1.0);
    _cancellation = std::make_unique<Engine::CancellationTokenSource>();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    // Pairwise reports nothing until it has two values, so the loaded state reaches the world
    // state by hand. For the same reason an object loaded as Unlocked does not play its unlock
    // again.
    _worldState.SetValue(ToWorld(_state->Value()));
    _disposable->Add(_state->ValueProperty().AsObservable().Pairwise().Subscribe(
        [this](const Engine::Pair<UnlockBuildingStates>& change) { OnStateChanged(change.Previous, change.Current); }));
}

// Fails early on a price that could not be paid. BringConsumables relies on this check, as it uses
// the catalogue entry of a row without testing it for null.
void UnlockBuildingFlow::CheckPrice() const {
    for (size_t row = 0; row < _config.UnlockPrice.size(); ++row) {
        const std::string& name = _config.UnlockPrice[row].Name;
        const Consumables::ConsumableData* data = _consumablesService->Data().GetData(name);
        const char* problem = !data ? "is not in the catalogue"
                              : data->ConsumableType() == Consumables::ConsumableType::Hard
                                  ? "is hard currency, which the level storage does not hold"
                                  : nullptr;
        if (problem)
            throw Engine::ArgumentException("Unlockable object '" + ObjectName() + "' (config " + ConfigId() +
                                            "): price row " + std::to_string(row) + " names '" + name + "', which " +
                                            problem + ".");
    }
}

void UnlockBuildingFlow::LoadSaved() {
    const bool paid = IsConsumablesUnlock();
    const bool timed = IsConsumablesProgressUnlock();
    auto& storage = *_levelPersistenceService;
    std::shared_ptr<Persistence::PersistentObject> saved;
    const bool found = storage.TryGet(*Id(), saved);
    if (!found)
        saved = storage.Create(*Id());

    _state = saved->GetOrAdd<Persistence::UnlockBuildingStatePersistentComponent>();
    _consumables.reset();
    _startTime.reset();
    if (timed) {
        // Must be asked before GetOrAdd, after which the component exists in either case and a new
        // one could not be told from a saved one.
        const bool hadStart = saved->Has<Persistence::UnlockTimePersistentComponent>();
        _startTime = saved->GetOrAdd<Persistence::UnlockTimePersistentComponent>();
        // The component's own default 0 would read as a countdown started in 1970.
        if (!hadStart)
            _startTime->SetValue(Persistence::kNotStartedTime);
    }
    // Saved amounts belong to price rows by position, so a saved 5, 2 under a price of three rows
    // becomes 5, 2, 0. Reordering the rows in the config would credit old payments to other
    // consumables.
    if (paid) {
        _consumables = saved->GetOrAdd<Persistence::UnlockBuildingConsumablesPersistentComponent>();
        // A row added to the price since the save was written starts at 0; a longer list is kept.
        if (_consumables->Amounts.size() < _config.UnlockPrice.size())
            _consumables->Amounts.resize(_config.UnlockPrice.size(), 0);
    }
}

// Picks the one transition that plays the unlock: Claim to Unlocked when timed, Idle to Unlocked
// otherwise. Other changes just update the world state, and the notification is registered when a
// countdown begins, not when a saved one resumes.
void UnlockBuildingFlow::OnStateChanged(UnlockBuildingStates previous, UnlockBuildingStates current) {
    _worldState.SetValue(ToWorld(current));
    bool unlock = false;
    if (IsConsumablesProgressUnlock()) {
        if (previous == UnlockBuildingStates::Idle && current == UnlockBuildingStates::Progress)
            _notifications->RegisterUnlockNotification(*Id(), _config.UnlockDuration);
        unlock = previous == UnlockBuildingStates::Claim && current == UnlockBuildingStates::Unlocked;
    } else {
        unlock = previous == UnlockBuildingStates::Idle && current == UnlockBuildingStates::Unlocked;
    }
    // The sequence runs detached from the state change that started it; the token is what lets
    // OnClear stop it.
    if (unlock && _cancellation)
        RunUnlockSequenceAsync(_cancellation->Token()).Forget();
}

Engine::Task<> UnlockBuildingFlow::RunUnlockSequenceAsync(Engine::CancellationToken ct) {
    co_await UnlockAsync(ct);
}

Engine::Task<> UnlockBuildingFlow::UnlockAsync(Engine::CancellationToken ct) {
    // Player input stays blocked for the whole sequence, and the destructor lifts the block when
    // an action throws or is cancelled too.
    struct Release {
        std::shared_ptr<Engine::IDisposable> block;
        ~Release() {
            if (block)
                block->Dispose();
        }
    } release{_input->BlockInput()};
    for (UnlockBuildingActionBase* action : _actions) {
        // Checked between actions because an action may ignore its token, as
        // AnimationUnlockBuildingAction does.
        ct.ThrowIfCancellationRequested();
        if (action)
            co_await action->UnlockAsync(ct);
    }
}

// Gives Idle before OnInit, where SetState and StateProperty throw, so early callers can read the
// state but not change it.
UnlockBuildingStates UnlockBuildingFlow::GetState() const {
    return _state ? _state->Value() : UnlockBuildingStates::Idle;
}

void UnlockBuildingFlow::SetState(UnlockBuildingStates state) {
    if (!_state)
        throw Engine::InvalidOperationException("Unlockable object '" + ObjectName() + "' is not initialised.");
    _state->SetValue(state);
}

const Engine::IReadOnlyReactiveProperty<UnlockBuildingStates>& UnlockBuildingFlow::StateProperty() const {
    if (!_state)
        throw Engine::InvalidOperationException("Unlockable object '" + ObjectName() + "' is not initialised.");
    return _state->ValueProperty();
}

// Throws for an unpaid kind of unlock as well, since that has no amounts at all.
int UnlockBuildingFlow::GetBroughtAmount(size_t row) const {
    if (!_consumables || row >= _consumables->Amounts.size())
        throw Engine::ArgumentOutOfRangeException("Index was out of range. (Parameter 'row')");
    return _consumables->Amounts[row];
}

int UnlockBuildingFlow::GetMissingAmount(size_t row) const {
    if (row >= _config.UnlockPrice.size())
        throw Engine::ArgumentOutOfRangeException("Index was out of range. (Parameter 'row')");
    // Clamped because the amount brought may exceed the price: 12 brought for a price of 10 leaves
    // 0 missing, not -2.
    return std::max(0, _config.UnlockPrice[row].Amount - GetBroughtAmount(row));
}

// An empty price has no row to fail on and counts as paid.
bool UnlockBuildingFlow::IsPricePaid() const {
    for (size_t row = 0; row < _config.UnlockPrice.size(); ++row)
        if (GetMissingAmount(row) > 0)
            return false;
    return true;
}

// Moves up to `units` from the player's stock into a row and returns what was really taken: 5
// asked with 3 owned gives 3, and a negative request gives 0. The stock is the bound here, so a
// caller that wants to stop at the price asks GetMissingAmount first. The state is left alone;
// CompletePrice advances it.
int UnlockBuildingFlow::BringConsumables(size_t row, int units) {
    if (row >= _config.UnlockPrice.size())
        throw Engine::ArgumentOutOfRangeException("Index was out of range. (Parameter 'row')");
    const auto& entry = _config.UnlockPrice[row];
    int owned = 0;
    _consumablesService->TryGetAmount(*_consumablesService->Data().GetData(entry.Name)->Id(), owned);
    // Two rows of one consumable, or a spend during a pay-in, must not push the stock below 0.
    const int taken = std::min(std::max(units, 0), std::max(owned, 0));
    if (taken == 0)
        return 0;
    // The stock is charged before the row is credited, so a throw here leaves the row without an
    // unpaid credit.
    _consumablesService->ChangeAmount(entry.Name, -taken,
                                      Consumables::TransactionSource(ObjectName(), Consumables::TransactionType::Unlock));
    _consumables->Amounts[row] += taken;
    // The amount was changed in place inside the list, so the save is requested explicitly.
    _consumables->RequestSave();
    return taken;
}

// The Idle test makes a repeated call harmless: once the state has moved on it returns false and
// changes nothing.
bool UnlockBuildingFlow::CompletePrice() {
    if (GetState() != UnlockBuildingStates::Idle || !IsPricePaid())
        return false;
    SetState(IsConsumablesProgressUnlock() ? UnlockBuildingStates::Progress : UnlockBuildingStates::Unlocked);
    return true;
}

int UnlockBuildingFlow::GetCurrentAmount(const Consumables::RewardAmountConfig& entry,
                                         const Consumables::ConsumableData& data) {
    const auto& price = _config.UnlockPrice;
    for (size_t row = 0; row < price.size(); ++row) {
        // Compares addresses, so `entry` must be an element of the list returned by Price(); an
        // equal copy throws. This also tells apart two rows that name the same consumable.
        if (&price[row] != &entry)
            continue;
        int owned = 0;
        _consumablesService->TryGetAmount(*data.Id(), owned);
        // Counts what is paid in plus what is still in stock: 4 brought and 7 owned show as 11.
        return GetBroughtAmount(row) + owned;
    }
    throw Engine::ArgumentOutOfRangeException("Index was out of range. (Parameter 'entry')");
}

int UnlockBuildingFlow::GetCurrentAmount(const std::string& consumableName,
                                         const Consumables::ConsumablePersistenceId& id) {
    const auto& price = _config.UnlockPrice;
    for (size_t row = 0; row < price.size(); ++row) {
        // By name the first matching row wins, so a second row of the same consumable is not
        // reached through this overload.
        if (price[row].Name != consumableName)
            continue;
        int owned = 0;
        _consumablesService->TryGetAmount(id, owned);
        return GetBroughtAmount(row) + owned;
    }
    throw Engine::InvalidOperationException("Sequence contains no matching element");
}

ConsumableFlowState UnlockBuildingFlow::GetConsumableFlowState() const {
    switch (GetState()) {
    case UnlockBuildingStates::Idle:
        return ConsumableFlowState::Idle;
    case UnlockBuildingStates::Progress:
    // A finished countdown waiting to be claimed still counts as in progress.
    case UnlockBuildingStates::Claim:
        return ConsumableFlowState::InProgress;
    case UnlockBuildingStates::Unlocked:
        return ConsumableFlowState::Completed;
    }
    return ConsumableFlowState::Idle;
}

// Points into this object's own config, so it is not null and must not be kept longer than the
// object.
const std::vector<Consumables::RewardAmountConfig>* UnlockBuildingFlow::Price() const {
    return &_config.UnlockPrice;
}

Engine::Transform* UnlockBuildingFlow::GetTransform() const {
    return GetGameObject() ? GetGameObject()->GetTransform() : nullptr;
}

// Moves the remaining time and the saved start together, so a reload computes the same result.
// With duration 60, start 1000 and now 1020, 40 are left; speeding up by 30 leaves 10 and moves
// the start to 970, and 60 - (1020 - 970) is again 10.
void UnlockBuildingFlow::SpeedUp(float time) {
    const double left = _timeLeft.Value() - time;
    _timeLeft.SetValue(left > 0 ? left : -1.0);
    if (_startTime)
        _startTime->SetValue(_startTime->Value() - time);
}

Engine::Task<> UnlockBuildingFlow::OnRunAsync(Engine::CancellationToken ct) {
    if (!IsConsumablesProgressUnlock())
        co_return;
    // Loops so that an object put back to Idle can be timed again; the wait ends at once when the
    // save is already in Progress.
    while (true) {
        co_await Engine::WaitUntil([this] { return GetState() == UnlockBuildingStates::Progress; }, ct);
        const double now = _time->GetUtcTime();
        // A negative start means not started. A saved start is kept, so the countdown resumes
        // instead of beginning anew.
        if (_startTime->Value() < 0)
            _startTime->SetValue(now);
        // Time spent with the game closed counts; a clock set back is not clamped.
        _timeLeft.SetValue(_config.UnlockDuration - (now - _startTime->Value()));
        co_await CountDownAsync(*_time, _timeLeft, ct);
        // Claim is set before the start is reset; the other way round, the object would briefly be
        // in Progress without a start, which reads as a countdown yet to begin.
        SetState(UnlockBuildingStates::Claim);
        _startTime->SetValue(Persistence::kNotStartedTime);
    }
}

// Ends the state subscription first, so a later change starts no sequence, then cancels the
// running one. The pointers are reset, so a second call does nothing.
void UnlockBuildingFlow::OnClear() {
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
    if (_cancellation) {
        _cancellation->Cancel();
        _cancellation->Dispose();
    }
    _cancellation.reset();
}

// The type is known only at run time, so the service comes back as an untyped pointer that the
// caller must cast to that same type.
std::shared_ptr<void> UnlockBuildingFlow::ResolveAgentService(std::type_index type) const {
    return Container().ResolveUntyped(type);
}

} // namespace Tarnvale::Gameplay::Buildings
