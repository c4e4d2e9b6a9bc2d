#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/consumables/TransactionSource.h"

namespace Tarnvale::Core {
class Cipher;
}

namespace Tarnvale::Persistence {
class ConsumableAmountPersistentComponent;
class LevelPersistenceService;
class ObservableValuePersistentComponent;
class SharedPersistenceService;
} // namespace Tarnvale::Persistence

namespace Tarnvale::Consumables {

/// The one ledger of the player's amounts of every consumable in the level's catalogue; every
/// price and reward goes through it. Amounts live in saved components on the consumable's id:
/// hard currency in the shared storage, enciphered (one balance for every level); every other
/// kind in the level storage. Sums saturate at the int range instead of wrapping.
///
/// One per loaded level (level-object scope). Init once, after both storages were read, before
/// anything else; main thread only. Subscribers of the change stream dispose their own
/// subscriptions; the stream is never completed.
class ConsumablesService : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Persistence::SharedPersistenceService, Persistence::LevelPersistenceService,
                                  ConsumablesData, Core::Cipher>;
    ConsumablesService(std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                       std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                       std::shared_ptr<const ConsumablesData> consumablesData, std::shared_ptr<const Core::Cipher> cipher);
    ~ConsumablesService() override;

    /// Creates the saved amount of every consumable that has none, at its initial amount; a saved
    /// amount, whatever its value, is kept. Publishes nothing. Fails (leaving the service not
    /// initialised) when a storage has not been read.
    void Init();
    /// Does nothing: the stream outlives the ledger's scope for its subscribers to end.
    void Dispose() override {}
    bool IsInitialized() const { return _isInitialized; }

    /// Every applied change, delivered synchronously after the new amount is stored.
    Engine::Observable<ConsumablesChangeAmount> OnConsumablesChangeAmountAsObservable() const {
        return _subjectChangeAmount.AsObservable();
    }

    /// The reactive amount of a non-hard consumable. Throws InvalidOperationException
    /// "No ConsumableAmountPersistentComponent component found with id ..." when it has none
    /// (before Init, or for hard currency: use GetObservableAmount).
    const Engine::IReadOnlyReactiveProperty<int>& GetAmountProp(const ConsumablePersistenceId& id);
    /// The shared component of a hard consumable: its value and its change stream serve views.
    std::shared_ptr<Persistence::ObservableValuePersistentComponent> GetObservableAmount(const ConsumablePersistenceId& id);

    /// The current amount; false and 0 before Init. After Init, throws KeyNotFoundException for
    /// an id the catalogue lacks.
    bool TryGetAmount(const ConsumablePersistenceId& id, int& amount);

    /// Adds `changeDelta` (saturating), publishes the change, returns the new amount. Throws
    /// KeyNotFoundException for a consumable the catalogue lacks.
    int ChangeAmount(const ConsumablePersistenceId& id, int changeDelta, const TransactionSource& source);
    int ChangeAmount(const std::string& name, int changeDelta, const TransactionSource& source);

    /// Current amount (0 before Init) >= `amount`.
    bool HasEnoughAmount(const ConsumablePersistenceId& id, int amount);
    bool HasEnoughAmount(const std::string& name, int amount);
    bool HasEnoughAmount(const RewardAmountConfig& config) { return HasEnoughAmount(config.Name, config.Amount); }
    /// Every row passes; true for an empty list.
    bool HasEnoughAmount(const std::vector<RewardAmountConfig>& configs);

    bool Contains(const std::string& name) const { return _consumablesData->Contains(name); }
    bool Contains(const ConsumablePersistenceId& id) const { return _consumablesData->Contains(id); }

    /// Gives ceil(amount x multiplier), the product taken in single precision (3 x 1.5 gives 5,
    /// 10 x 1.1 gives 11). False, changing nothing, when the catalogue lacks the consumable.
    bool TryGiveAmount(const RewardAmountConfig& reward, const TransactionSource& source, float multiplier);
    bool TryGiveAmount(const ConsumablePersistenceId& id, int rewardAmount, const TransactionSource& source,
                       float multiplier);
    bool TryGiveAmount(const std::string& consumableName, int rewardAmount, const TransactionSource& source,
                       float multiplier);
    /// The one-row give for every row, in list order (rows the catalogue lacks are skipped).
    void TryGiveAmount(const std::vector<RewardAmountConfig>& rewards, const TransactionSource& source, float multiplier);

    /// Subtracts ceil(amount x multiplier). Neither the balance nor the catalogue is checked
    /// first: callers test HasEnoughAmount; an unknown name throws KeyNotFoundException.
    void WithdrawAmount(const RewardAmountConfig& reward, const TransactionSource& source, float multiplier);
    void WithdrawAmount(const std::string& rewardName, int rewardAmount, const TransactionSource& source,
                        float multiplier);
    void WithdrawAmount(const std::vector<RewardAmountConfig>& rewards, const TransactionSource& source,
                        float multiplier);

    /// ceil(float(amount) x multiplier) in single precision, saturated to the int range. Throws
    /// ArgumentException when the multiplier is not a number.
    static int MultipliedAmount(int amount, float multiplier);
    /// a + b, held at the int range's ends instead of wrapping.
    static int SaturatingAdd(int a, int b);

    const ConsumablesData& Data() const { return *_consumablesData; }

private:
    const ConsumableData& Require(const ConsumablePersistenceId& id) const;
    const ConsumableData& Require(const std::string& name) const;
    std::shared_ptr<Persistence::ObservableValuePersistentComponent> HardComponent(const ConsumablePersistenceId& id);
    std::shared_ptr<Persistence::ConsumableAmountPersistentComponent> LevelComponent(const ConsumablePersistenceId& id);
    void InitHard(const ConsumableData& row);
    void InitLevel(const ConsumableData& row);

    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<const ConsumablesData> _consumablesData;
    std::shared_ptr<const Core::Cipher> _cipher;
    bool _isInitialized = false;
    Engine::Subject<ConsumablesChangeAmount> _subjectChangeAmount;
};

} // namespace Tarnvale::Consumables
