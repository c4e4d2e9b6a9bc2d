/*
 * Runs a craft batch as a saved state machine: Idle, Work, Done and back to Idle. OnInit reads and
 * checks the config and loads the saved components, which the other methods then share.
 * TryStartCraft only changes the state and takes the price; the loop in OnRunAsync notices Work,
 * stamps the start time, counts down and sets Done, and Collect pays out and returns to Idle.
 * Because the UTC start is saved, a restarted game works out the remaining time instead of
 * beginning the batch again.
 */
#include "game/buildings/craft/CraftBuildingFlow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/BuildingCountdown.h"
#include "game/buildings/craft/CraftBuildingView.h"
#include "game/buildings/craft/CraftBuildingViewBase.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/ConfigIdProvider.h"
#include "game/services/notifications/IPushNotificationService.h"

namespace Tarnvale::Gameplay::Buildings {

// Lists only the authored provider; the batch itself is kept in the persistent components, not in
// these fields.
const Engine::FieldList<CraftBuildingFlow>& CraftBuildingFlow::Fields() {
    static const Engine::FieldList<CraftBuildingFlow> fields = Engine::FieldList<CraftBuildingFlow>("CraftBuildingFlow")
                                                                   .Base(World::WorldObjectFlow::Fields())
                                                                   .Field("_configId", &CraftBuildingFlow::_configId);
    return fields;
}

// Copies no runtime state: the config, saved components, countdown and subscription stay at their
// defaults, so a copy needs its own OnInit.
CraftBuildingFlow::CraftBuildingFlow(const CraftBuildingFlow& other)
    : World::WorldObjectFlow(other), _configId(other._configId) {}

CraftBuildingFlow::~CraftBuildingFlow() = default;

void CraftBuildingFlow::OnCopied(const Engine::CopyMap& map) {
    World::WorldObjectFlow::OnCopied(map);
    // The copy constructor took over the source's pointer, so it has to go through the copy map
    // here.
    _configId = map.MapAs(_configId);
}

std::string CraftBuildingFlow::ConfigId() const {
    return _configId ? _configId->Id() : std::string();
}

void CraftBuildingFlow::OnInit() {
    _time = Resolve<Core::TimeService>();
    _consumablesService = Resolve<Consumables::ConsumablesService>();
    _config = Core::ConfigsServiceExtension::Get<CraftBuildingConfig>(*Resolve<Core::IConfigsService>(), ConfigId());
    // Needs both _consumablesService and _config. Running it before LoadSaved means a bad config
    // throws before a save record is created.
    CheckConfig();
    LoadSaved();
    _hasCraftBuildingView = GetGameObject()->GetComponent<CraftBuildingView>() != nullptr;

    _notifications = Resolve<Services::Notifications::IPushNotificationService>();
    // -1 means that no countdown runs; OnRunAsync puts the real value in once it sees Work.
    _timeLeft.SetValue(-1.0);
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    // Needs _state from LoadSaved. Pairwise needs two values before it emits, so a state loaded as
    // Work is only the first half of a pair and does not register the reminder again. Duration()
    // is read at the moment of the change, so the batch size must be set before the state becomes
    // Work.
    _disposable->Add(_state->ValueProperty().AsObservable().Pairwise().Subscribe(
        [this](const Engine::Pair<CraftBuildingStates>& change) {
            if (change.Previous == CraftBuildingStates::Idle && change.Current == CraftBuildingStates::Work)
                _notifications->RegisterCraftNotification(*Id(), Duration());
        }));
}

void CraftBuildingFlow::CheckConfig() const {
    const std::string where = "Craft building '" + ObjectName() + "' (config " + ConfigId() + "): ";
    // The duration divides the units made so far; NaN fails the comparison too.
    if (!(_config.CraftDuration > 0.0f) || !std::isfinite(_config.CraftDuration))
        throw Engine::ArgumentException(where + "CraftDuration must be above 0.");
    for (size_t row = 0; row < _config.CraftPrice.size(); ++row)
        CheckConsumable(_config.CraftPrice[row].Name, "CraftPrice[" + std::to_string(row) + "]");
    CheckConsumable(_config.CraftResult.Name, "CraftResult");
}

void CraftBuildingFlow::CheckConsumable(const std::string& name, const std::string& field) const {
    // The null test has to come first, because the currency test reads through the pointer; a null
    // problem means the name is accepted.
    const Consumables::ConsumableData* data = _consumablesService->Data().GetData(name);
    const char* problem = !data ? "is not in the catalogue"
                          : data->ConsumableType() == Consumables::ConsumableType::Hard
                              ? "is hard currency, which the level storage does not hold"
                              : nullptr;
    if (problem)
        throw Engine::ArgumentException("Craft building '" + ObjectName() + "' (config " + ConfigId() + "): " + field +
                                        " names '" + name + "', which " + problem + ".");
}

void CraftBuildingFlow::LoadSaved() {
    auto& storage = *Resolve<Persistence::LevelPersistenceService>();
    std::shared_ptr<Persistence::PersistentObject> saved;
    if (!storage.TryGet(*Id(), saved))
        saved = storage.Create(*Id());
    // Both presence checks must come before the GetOrAdd calls, after which the components exist
    // in either case and a new one can't be told from a saved one.
    const bool hadStart = saved->Has<Persistence::CraftTimePersistentComponent>();
    const bool hadAmount = saved->Has<Persistence::CraftAmountPersistentComponent>();
    _state = saved->GetOrAdd<Persistence::CraftStatePersistentComponent>();
    _startTime = saved->GetOrAdd<Persistence::CraftTimePersistentComponent>();
    _amount = saved->GetOrAdd<Persistence::CraftAmountPersistentComponent>();
    // The components' own defaults (0) would read as a batch started in 1970, or one of no units.
    if (!hadStart)
        _startTime->SetValue(Persistence::kNotStartedTime);
    // A batch size below 1 would make Duration() zero or negative, so it is raised to 1.
    if (!hadAmount || _amount->Value() < 1)
        _amount->SetValue(1);
    // A stored number outside Idle..Done falls back to Idle. The test relies on Idle being the
    // lowest enumerator and Done the highest.
    const auto state = static_cast<int>(_state->Value());
    if (state < static_cast<int>(CraftBuildingStates::Idle) || state > static_cast<int>(CraftBuildingStates::Done))
        _state->SetValue(CraftBuildingStates::Idle);
}

CraftBuildingStates CraftBuildingFlow::GetState() const {
    return _state ? _state->Value() : CraftBuildingStates::Idle;
}

// The getters have fallbacks before Init, but the setters throw, since there is no saved component
// yet to take the value.
void CraftBuildingFlow::SetState(CraftBuildingStates state) {
    if (!_state)
        throw Engine::InvalidOperationException("Craft building '" + ObjectName() + "' is not initialised.");
    _state->SetValue(state);
}

const Engine::IReadOnlyReactiveProperty<CraftBuildingStates>& CraftBuildingFlow::StateProperty() const {
    if (!_state)
        throw Engine::InvalidOperationException("Craft building '" + ObjectName() + "' is not initialised.");
    return _state->ValueProperty();
}

double CraftBuildingFlow::CraftStartTime() const {
    return _startTime ? _startTime->Value() : Persistence::kNotStartedTime;
}

void CraftBuildingFlow::SetCraftStartTime(double utcSeconds) {
    if (!_startTime)
        throw Engine::InvalidOperationException("Craft building '" + ObjectName() + "' is not initialised.");
    _startTime->SetValue(utcSeconds);
}

int CraftBuildingFlow::CraftAmount() const {
    return _amount ? _amount->Value() : 1;
}

void CraftBuildingFlow::SetCraftAmount(int amount) {
    if (!_amount)
        throw Engine::InvalidOperationException("Craft building '" + ObjectName() + "' is not initialised.");
    _amount->SetValue(amount);
}

float CraftBuildingFlow::Duration() const {
    return _config.CraftDuration * static_cast<float>(CraftAmount());
}

// With 10 s per unit, 5 units and 23 s left, (50 - 23) / 10 = 2.7 gives 2 finished units. With
// TimeLeft at -1 the quotient is 5.1, and min caps it at the batch size, 5.
int CraftBuildingFlow::GetCurrentAmount() const {
    const float duration = _config.CraftDuration;
    const float amount = static_cast<float>(CraftAmount());
    const float left = static_cast<float>(_timeLeft.Value());
    return static_cast<int>(std::floor(std::min((duration * amount - left) / duration, amount)));
}

// A name that is missing from the catalogue counts as 0 owned.
int CraftBuildingFlow::Owned(const std::string& name) {
    int owned = 0;
    if (const auto* data = _consumablesService->Data().GetData(name))
        _consumablesService->TryGetAmount(*data->Id(), owned);
    return owned;
}

// Integer division keeps whole units only: 17 owned at 5 each allows 3, 8 owned at 4 each allows
// 2, so the answer is 2. Rows with an amount of 0 or less are skipped, which also avoids dividing
// by zero; if no other rows exist, the result stays at int max and the caller has to cap it.
int CraftBuildingFlow::GetAffordableAmount() {
    int smallest = std::numeric_limits<int>::max();
    for (const auto& row : _config.CraftPrice)
        if (row.Amount > 0)
            smallest = std::min(smallest, Owned(row.Name) / row.Amount);
    return smallest;
}

Consumables::TransactionSource CraftBuildingFlow::Source() const {
    return Consumables::TransactionSource(ObjectName(), Consumables::TransactionType::Craft);
}

bool CraftBuildingFlow::TryStartCraft() {
    if (GetState() != CraftBuildingStates::Idle)
        return false;
    const int amount = CraftAmount();
    // Every row is tested before anything changes, so a shortage in the last row can't leave the
    // earlier ones already withdrawn.
    for (const auto& row : _config.CraftPrice)
        if (Owned(row.Name) < Consumables::ConsumablesService::MultipliedAmount(row.Amount, static_cast<float>(amount)))
            return false;
    // The state changes before the withdrawal, so while the price is being taken the building
    // already reads as Work and a nested TryStartCraft is refused.
    SetState(CraftBuildingStates::Work);
    _consumablesService->WithdrawAmount(_config.CraftPrice, Source(), static_cast<float>(amount));
    return true;
}

int CraftBuildingFlow::Collect() {
    if (GetState() != CraftBuildingStates::Done)
        return 0;
    // Kept in a local because the saved size is reset below, while the caller still needs the
    // collected size.
    const int amount = CraftAmount();
    _consumablesService->TryGiveAmount(_config.CraftResult, Source(), static_cast<float>(amount));
    // Reset while still in Done, so whoever reacts to Idle already finds a batch size of 1.
    SetCraftAmount(1);
    SetState(CraftBuildingStates::Idle);
    return amount;
}

ConsumableFlowState CraftBuildingFlow::GetConsumableFlowState() const {
    switch (GetState()) {
    case CraftBuildingStates::Idle:
        return ConsumableFlowState::Idle;
    case CraftBuildingStates::Work:
        return ConsumableFlowState::InProgress;
    case CraftBuildingStates::Done:
        return ConsumableFlowState::Completed;
    }
    // Reached only by a value outside the enumerators.
    return ConsumableFlowState::Idle;
}

// Counts the material still owned plus what went into the products. With 7 owned, a row amount of
// 2, 3 products in storage and a Done batch of 4 giving 1 each, made is 3 + 4 = 7 and the result
// is 7 + 2 * 7 = 21.
int CraftBuildingFlow::GetCurrentAmount(const Consumables::RewardAmountConfig& entry,
                                        const Consumables::ConsumableData& data) {
    const int owned = _consumablesService->GetAmountProp(*data.Id()).Value();
    const auto& product = _consumablesService->Data().GetData(_config.CraftResult.Name);
    if (!product)
        throw Engine::InvalidOperationException("Craft building '" + ObjectName() + "' has no product in the catalogue.");
    int made = _consumablesService->GetAmountProp(*product->Id()).Value();
    // A finished batch is not in the storage until Collect gives it, so it is added by hand.
    if (GetState() == CraftBuildingStates::Done)
        made += CraftAmount() * _config.CraftResult.Amount;
    return owned + entry.Amount * made;
}

Engine::Transform* CraftBuildingFlow::GetTransform() const {
    return GetGameObject() ? GetGameObject()->GetTransform() : nullptr;
}

// With 50 s left, a speed-up of 20 leaves 30 and moves a start of 1000 to 980. With 15 s left the
// difference is -5, which is stored as -1, while the start still moves by the full 20.
void CraftBuildingFlow::SpeedUp(float time) {
    const double left = _timeLeft.Value() - time;
    _timeLeft.SetValue(left > 0 ? left : -1.0);
    if (_startTime)
        _startTime->SetValue(_startTime->Value() - time);
}

Hud::CraftBuildingStates CraftBuildingFlow::CraftState() const { return GetState(); }

std::string CraftBuildingFlow::CraftResultSprite() const {
    // The catalogue is optional here: without it, or without the product in it, the sprite name is
    // empty.
    const auto data = TryResolve<Consumables::ConsumablesData>();
    const Consumables::ConsumableData* product = data ? data->GetData(_config.CraftResult.Name) : nullptr;
    return product ? product->Sprite() : std::string();
}

Engine::Task<> CraftBuildingFlow::OnRunAsync(Engine::CancellationToken ct) {
    CraftBuildingViewBase* view = nullptr;
    TryGet(view);
    // The loop has no exit of its own and depends on ct, which is handed to both waits. The view
    // may be missing, in which case the batch runs without animations.
    while (true) {
        if (view)
            view->PlayIdle();
        // The condition looks at the state, not at a change, so a batch loaded in Work passes at
        // once. A building loaded in Done waits here until it is collected and started again.
        co_await Engine::WaitUntil([this] { return GetState() == CraftBuildingStates::Work; }, ct);
        if (view)
            view->PlayWork();
        // A negative start marks a new batch, which is stamped now; any other value is a resumed
        // one. For a 60 s batch started at 1000, resuming at 1045 leaves 60 - 45 = 15 s.
        const double now = _time->GetUtcTime();
        if (_startTime->Value() < 0)
            _startTime->SetValue(now);
        // Time spent with the game closed counts; a clock set back is not clamped.
        _timeLeft.SetValue(Duration() - (now - _startTime->Value()));
        co_await CountDownAsync(*_time, _timeLeft, ct);
        SetState(CraftBuildingStates::Done);
        // Without this the next batch would keep the old start, skip the stamp above and lose the
        // time that has passed since then.
        _startTime->SetValue(Persistence::kNotStartedTime);
    }
}

// The reminder's handler captures this, so its subscription must end here. The pointer is null if
// OnInit did not get as far as creating it.
void CraftBuildingFlow::OnClear() {
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
}

// Looks the type up in this building's own container; the pointer comes back untyped, so the
// caller must cast it to the type it asked for.
std::shared_ptr<void> CraftBuildingFlow::ResolveAgentService(std::type_index type) const {
    return Container().ResolveUntyped(type);
}

std::shared_ptr<void> CraftBuildingFlow::ResolveSimpleGetService(std::type_index type) const {
    return Container().ResolveUntyped(type);
}

} // namespace Tarnvale::Gameplay::Buildings
