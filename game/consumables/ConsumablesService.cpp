/*
 * Keeps each amount in a saved component and routes by the row's ConsumableType: Hard goes to the
 * shared storage with the cipher, the rest to the level storage. Init walks the catalogue and
 * creates what is missing. After that, gives and withdrawals turn a base amount and a multiplier
 * into a whole delta and end in ChangeAmount by id, which stores the sum and then publishes it.
 * Lookups through Require throw for an unknown consumable, while the give methods test the
 * catalogue themselves and return false.
 */
#include "game/consumables/ConsumablesService.h"

#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/core/services/Cipher.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/ObservableValuePersistentComponent.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ConsumableAmountPersistentComponent.h"

namespace Tarnvale::Consumables {

namespace Ext = Persistence::PersistenceServiceExtension;
using Persistence::ConsumableAmountPersistentComponent;
using Persistence::ObservableValuePersistentComponent;

namespace {
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// The int range has one more negative value than positive, so -(-2147483648) would overflow. It
// becomes 2147483647 instead.
int SaturatingNegate(int value) { return value == kIntMin ? kIntMax : -value; }
} // namespace

ConsumablesService::ConsumablesService(std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                                       std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                                       std::shared_ptr<const ConsumablesData> consumablesData,
                                       std::shared_ptr<const Core::Cipher> cipher)
    : _sharedPersistenceService(std::move(sharedPersistenceService)),
      _levelPersistenceService(std::move(levelPersistenceService)), _consumablesData(std::move(consumablesData)),
      _cipher(std::move(cipher)) {}

ConsumablesService::~ConsumablesService() = default;

int ConsumablesService::SaturatingAdd(int a, int b) {
    // Widened before adding, so the sum cannot overflow: 2147483647 + 1 is 2147483648 here and is
    // then held at 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > kIntMax)
        return kIntMax;
    if (sum < kIntMin)
        return kIntMin;
    return static_cast<int>(sum);
}

int ConsumablesService::MultipliedAmount(int amount, float multiplier) {
    // The product is taken in single precision on purpose: 10 x 1.1f is exactly 11 there, while a
    // double product would round up to 12.
    const float product = static_cast<float>(amount) * multiplier;
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    // Zero times infinity lands here too.
    if (std::isnan(product))
        throw Engine::ArgumentException("The multiplier of a consumable amount is not a number.");
    // Rounds towards positive infinity, so the sign matters: 4.5 becomes 5, but -4.5 becomes -4.
    const float rounded = std::ceil(product);
    // 2147483648 is 2 to the power 31, which a float holds exactly; the largest int does not fit a
    // float exactly. Casting a float at or above this limit to int is undefined, so such values,
    // infinity included, are caught first.
    if (rounded >= 2147483648.0f)
        return kIntMax;
    if (rounded <= -2147483648.0f)
        return kIntMin;
    return static_cast<int>(rounded);
}

void ConsumablesService::Init() {
    for (const auto& row : _consumablesData->GetData()) {
        if (row.ConsumableType() == ConsumableType::Hard)
            InitHard(row);
        else
            InitLevel(row);
    }
    // Set last, so an exception from any row leaves the service uninitialised. Rows handled before
    // it keep their components, and another Init finds those and leaves them alone.
    _isInitialized = true;
}

void ConsumablesService::InitHard(const ConsumableData& row) {
    std::shared_ptr<ObservableValuePersistentComponent> component;
    if (Ext::TryGetComponent(*_sharedPersistenceService, *row.Id(), component)) {
        // Comes before the usability check, because a component read from the file brings no
        // cipher with it.
        component->SetCipher(_cipher);
        if (component->HasUsableValue())
            return;
        // The reader skips such a record when it has the cipher; one it let through (read under
        // no cipher, or another one) starts again here rather than failing every later read.
        Engine::Log::Error("[Consumables] The saved amount of {} ({}) cannot be read; it starts again at {}.",
                           row.Name(), row.Id()->ToString(), row.InitialAmount());
        // The unreadable component goes before the new one is added, so the id does not end up
        // with two of them.
        _sharedPersistenceService->Create(*row.Id())->RemoveAllOf<ObservableValuePersistentComponent>();
    }
    component = _sharedPersistenceService->Create(*row.Id())->Add<ObservableValuePersistentComponent>();
    // The cipher has to be in place before the first value is set, since hard amounts are stored
    // enciphered.
    component->SetCipher(_cipher);
    component->SetValue(row.InitialAmount());
}

void ConsumablesService::InitLevel(const ConsumableData& row) {
    std::shared_ptr<ConsumableAmountPersistentComponent> component;
    // Level amounts use no cipher, so a component that exists is kept without a usability check.
    if (Ext::TryGetComponent(*_levelPersistenceService, *row.Id(), component))
        return;
    component = _levelPersistenceService->Create(*row.Id())->Add<ConsumableAmountPersistentComponent>();
    component->SetValue(row.InitialAmount());
}

const ConsumableData& ConsumablesService::Require(const ConsumablePersistenceId& id) const {
    // Turns the catalogue's null for an unknown id into an exception, so callers can use the row
    // without testing it.
    if (const auto* row = _consumablesData->GetData(id))
        return *row;
    throw Engine::KeyNotFoundException("The consumables catalogue has no consumable with id " + id.ToString());
}

const ConsumableData& ConsumablesService::Require(const std::string& name) const {
    if (const auto* row = _consumablesData->GetData(name))
        return *row;
    throw Engine::KeyNotFoundException("The consumables catalogue has no consumable named '" + name + "'");
}

// Every access to a hard amount inside the ledger after Init goes through here, so the cipher is
// set again each time before the value is read or written.
std::shared_ptr<ObservableValuePersistentComponent> ConsumablesService::HardComponent(const ConsumablePersistenceId& id) {
    auto component = Ext::GetComponent<ObservableValuePersistentComponent>(*_sharedPersistenceService, id);
    // A component read from the file has no cipher of its own.
    component->SetCipher(_cipher);
    return component;
}

std::shared_ptr<ConsumableAmountPersistentComponent> ConsumablesService::LevelComponent(const ConsumablePersistenceId& id) {
    return Ext::GetComponent<ConsumableAmountPersistentComponent>(*_levelPersistenceService, id);
}

const Engine::IReadOnlyReactiveProperty<int>& ConsumablesService::GetAmountProp(const ConsumablePersistenceId& id) {
    // The reference points into the component, and the shared pointer returned by LevelComponent
    // is gone after this line. It stays valid only as long as something else, such as the storage,
    // holds the component.
    return LevelComponent(id)->ValueProperty();
}

std::shared_ptr<ObservableValuePersistentComponent> ConsumablesService::GetObservableAmount(const ConsumablePersistenceId& id) {
    return HardComponent(id);
}

bool ConsumablesService::TryGetAmount(const ConsumablePersistenceId& id, int& amount) {
    amount = 0;
    // Tested before Require, so before Init even an unknown id gives false and 0 instead of an
    // exception.
    if (!_isInitialized)
        return false;
    if (Require(id).ConsumableType() == ConsumableType::Hard)
        amount = HardComponent(id)->Value();
    else
        amount = LevelComponent(id)->Value();
    return true;
}

// All changes after Init pass through here, whatever their sign. Nothing stops the amount at zero:
// 5 with a delta of -8 is stored as -3. At the top of the range, 2147483640 with a delta of 10 is
// stored as 2147483647 and published as a change of 7.
int ConsumablesService::ChangeAmount(const ConsumablePersistenceId& id, int changeDelta, const TransactionSource& source) {
    const ConsumableData& row = Require(id);
    int before = 0;
    int after = 0;
    if (row.ConsumableType() == ConsumableType::Hard) {
        auto component = HardComponent(id);
        before = component->Value();
        after = SaturatingAdd(before, changeDelta);
        component->SetValue(after);
    } else {
        auto component = LevelComponent(id);
        before = component->Value();
        after = SaturatingAdd(before, changeDelta);
        component->SetValue(after);
    }
    // What was applied: equal to the delta unless the sum was held at the int range's end.
    _subjectChangeAmount.OnNext(ConsumablesChangeAmount{*row.Id(), after - before, source});
    // Subscribers run inside this call, after the value is stored, so they can already read the
    // new amount. If one of them changes the amount again, the return value still describes this
    // change.
    return after;
}

int ConsumablesService::ChangeAmount(const std::string& name, int changeDelta, const TransactionSource& source) {
    return ChangeAmount(*Require(name).Id(), changeDelta, source);
}

bool ConsumablesService::HasEnoughAmount(const ConsumablePersistenceId& id, int amount) {
    int current = 0;
    // The result is ignored on purpose: before Init it is false and current stays 0, which is the
    // balance to compare with.
    TryGetAmount(id, current);
    return current >= amount;
}

bool ConsumablesService::HasEnoughAmount(const std::string& name, int amount) {
    // Require would throw for an unknown name, so the case before Init is answered here against a
    // balance of 0, as the id overload does.
    if (!_isInitialized)
        return 0 >= amount;
    return HasEnoughAmount(*Require(name).Id(), amount);
}

bool ConsumablesService::HasEnoughAmount(const std::vector<RewardAmountConfig>& configs) {
    // Stops at the first row that fails, so an unknown name further down the list is not looked
    // up.
    for (const auto& config : configs)
        if (!HasEnoughAmount(config))
            return false;
    return true;
}

bool ConsumablesService::TryGiveAmount(const RewardAmountConfig& reward, const TransactionSource& source, float multiplier) {
    return TryGiveAmount(reward.Name, reward.Amount, source, multiplier);
}

bool ConsumablesService::TryGiveAmount(const ConsumablePersistenceId& id, int rewardAmount, const TransactionSource& source,
                                       float multiplier) {
    // Looks the row up only to get its name; the name overload makes the change, so all gives
    // share one path.
    const auto* row = _consumablesData->GetData(id);
    if (!row)
        return false;
    return TryGiveAmount(row->Name(), rewardAmount, source, multiplier);
}

bool ConsumablesService::TryGiveAmount(const std::string& consumableName, int rewardAmount,
                                       const TransactionSource& source, float multiplier) {
    const auto* row = _consumablesData->GetData(consumableName);
    if (!row)
        return false;
    ChangeAmount(*row->Id(), MultipliedAmount(rewardAmount, multiplier), source);
    return true;
}

void ConsumablesService::TryGiveAmount(const std::vector<RewardAmountConfig>& rewards, const TransactionSource& source,
                                       float multiplier) {
    // The result of each row is dropped, so one unknown consumable does not stop the rows after
    // it. Each row given publishes its own change.
    for (const auto& reward : rewards)
        TryGiveAmount(reward, source, multiplier);
}

void ConsumablesService::WithdrawAmount(const RewardAmountConfig& reward, const TransactionSource& source, float multiplier) {
    WithdrawAmount(reward.Name, reward.Amount, source, multiplier);
}

void ConsumablesService::WithdrawAmount(const std::string& rewardName, int rewardAmount, const TransactionSource& source,
                                        float multiplier) {
    const ConsumableData& row = Require(rewardName);
    // Rounded first, negated second: 3 x 1.5 is 4.5, rounds to 5 and withdraws 5. Negating first
    // would round -4.5 to -4 and withdraw one less than a give of the same row adds.
    ChangeAmount(*row.Id(), SaturatingNegate(MultipliedAmount(rewardAmount, multiplier)), source);
}

void ConsumablesService::WithdrawAmount(const std::vector<RewardAmountConfig>& rewards, const TransactionSource& source,
                                        float multiplier) {
    // Each row is stored and published before the next begins, so an exception for an unknown name
    // leaves the earlier rows withdrawn.
    for (const auto& reward : rewards)
        WithdrawAmount(reward, source, multiplier);
}

} // namespace Tarnvale::Consumables
