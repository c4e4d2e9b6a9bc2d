#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/shop/ShopData.h"
#include "game/shop/ShopItems.h"
#include "game/shop/service/ShopServiceArgs.h"

namespace Engine {
class IStorePurchaseSdk;
}
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Core {
class IConfigsService;
class TimeService;
} // namespace Tarnvale::Core
namespace Tarnvale::Persistence {
class PersistentObject;
class SharedPersistenceService;
class ShopCardItemPersistentComponent;
class ShopCardItemsTimePersistentComponent;
class ShopSpecialItemsPersistentComponent;
class ShopSpecialItemsTimePersistentComponent;
class ShopSpecialItemsStatePersistentComponent;
class ShopHardCurrencyPurchasesPersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Services::Ads {
class IInterstitialsRewardedAdsService;
}
namespace Tarnvale::Utils::Random {
class IRandom;
}

namespace Tarnvale::Shop {

class IShopWeapon;

/// The shop economy of one level: premium packs (with the one-time filter), no-ads items, a
/// soft-currency set drawn at each shop level, a daily card set and the special slots with their
/// countdowns. Purchases grant through the ledger and publish their transactions; the shop's
/// state lives in the shared storage. One per level (level-object scope): Init during the level's
/// initialisation, RunAsync during its run, Dispose at its end. Main thread only; the countdowns
/// run per frame and allocate nothing.
class ShopService : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<ShopData, Consumables::ConsumablesService, Consumables::ConsumablesData, IShopWeapon,
                                  Core::TimeService, Persistence::SharedPersistenceService, Core::IConfigsService,
                                  Services::Ads::IInterstitialsRewardedAdsService, Engine::IStorePurchaseSdk,
                                  Utils::Random::IRandom>;
    ShopService(std::shared_ptr<ShopData> data, std::shared_ptr<Consumables::ConsumablesService> consumablesService,
                std::shared_ptr<Consumables::ConsumablesData> consumablesData, std::shared_ptr<IShopWeapon> weapon,
                std::shared_ptr<Core::TimeService> time, std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistence,
                std::shared_ptr<Core::IConfigsService> configsService,
                std::shared_ptr<Services::Ads::IInterstitialsRewardedAdsService> interstitialsRewardedAdsService,
                std::shared_ptr<Engine::IStorePurchaseSdk> store, std::shared_ptr<Utils::Random::IRandom> random,
                ShopServiceArgs args);
    ~ShopService() override;

    /// Reads or creates the saved state. Saved special lists that do not fit the slots are fitted
    /// and bad saved indices redrawn, each with a warning.
    void Init();
    /// Waits for the shop weapon, builds the offer, follows the shop level and starts the
    /// countdowns; ends once they run.
    Engine::Task<> RunAsync();
    void Dispose() override;

    bool IsShopAvailable() { return GetLevelWeaponId() != nullptr; }
    std::shared_ptr<World::WorldObjectId> GetLevelWeaponId();
    /// The config under the args' id; ArgumentException "Can not resolve ID = <id>" when none.
    ShopConfig GetConfig() const;
    /// The shop level (the weapon's stored level), 0 until the weapon is found.
    int ShopLevel() const;

    /// The live lists; null until RunAsync has found the weapon.
    const std::vector<ShopHardCurrencyItemInfo>* GetHardCurrencyItems() const { return _hardCurrencyItems.get(); }
    const std::vector<ShopSoftCurrencyItemInfo>* GetSoftCurrencyItems() const { return _softCurrencyItems.get(); }
    const std::vector<ShopSoftCurrencyItemInfo>* GetCardItems() const { return _cardItems.get(); }
    const std::vector<std::shared_ptr<ShopSpecialItemInfo>>* GetSpecialItems() const { return _specialItems.get(); }
    const std::vector<NoAdsItemInfo>& ShopNoAdsItemsDatas() const { return _noAdsItems; }
    /// The first slot of that id; KeyNotFoundException when none.
    ShopSpecialItemInfo& GetSpecialItem(const Core::ScriptableId& itemId) const;
    bool IsPurchasingHardCurrencyItem() const { return _purchaseHardCurrencyCts != nullptr; }
    /// Whether some special slot is Free now.
    bool AnySpecialItemFree() const;

    /// Seconds until the card set is replaced; -1 before the countdown runs.
    const Engine::ReactiveProperty<double>& DailyTimeLeft() const { return _dailyTimeLeft; }
    /// The slot's seconds until it refreshes; null for a slot the countdowns do not know.
    const Engine::ReactiveProperty<double>* SpecialItemTimeLeft(const ShopSpecialItemInfo& info) const;

    /// Obtains the pack from the store and grants `amount` of it. Throws InvalidOperationException
    /// "Purchase is already in process" while another obtain runs, KeyNotFoundException for a pack
    /// not on offer. False when the store failed or the grant did.
    Engine::Task<bool> PurchaseHardCurrencyItemAsync(std::string itemName, int amount, std::string buttonName);
    /// Obtains the item and switches the interstitials off; refused (a warning, false) while
    /// another obtain runs.
    Engine::Task<bool> PurchaseNoAds(const ShopNoAdsItemData& itemData);
    /// Obtains a live-ops pack; the live-ops service grants it. False (a warning) while another
    /// obtain runs or for an empty id.
    Engine::Task<bool> PurchaseLiveopsItemAsync(std::string productId, std::string buttonName);
    /// Pays the price and gives `amount`; nothing when the price can not be paid. Soft items first,
    /// then cards. KeyNotFoundException for an unknown name.
    void PurchaseSoftCurrencyItem(const std::string& itemName, int amount);
    /// Gives the slot's item and advances its state; KeyNotFoundException for an unknown name,
    /// InvalidOperationException "... is not ready" in Refresh.
    void PurchaseSpecialItem(const std::string& itemName);

    Engine::Observable<CurrencyTransaction> OnHardCurrencyPurchaseAsObservable() const { return _hardCurrencyPurchaseSubject.AsObservable(); }
    Engine::Observable<CurrencyTransaction> OnSoftCurrencyPurchaseAsObservable() const { return _softCurrencyPurchaseSubject.AsObservable(); }
    Engine::Observable<CurrencyTransaction> OnSpecialItemPurchaseAsObservable() const { return _specialPurchaseSubject.AsObservable(); }
    Engine::Observable<Engine::Unit> OnHardCurrencyItemsUpdateAsObservable() const { return _hardCurrencyItemsUpdateSubject.AsObservable(); }
    Engine::Observable<Engine::Unit> OnCardItemsUpdateAsObservable() const { return _cardItemsUpdateSubject.AsObservable(); }
    Engine::Observable<std::shared_ptr<ShopSpecialItemInfo>> OnSpecialItemUpdateAsObservable() const { return _specialItemUpdateSubject.AsObservable(); }
    Engine::Observable<std::shared_ptr<ShopSpecialItemInfo>> OnSpecialItemStateChangeAsObservable() const { return _specialItemStateChangeSubject.AsObservable(); }

    // The steps RunAsync takes, open for the screens and tests.
    void UpdateHardCurrencyItems();
    void UpdateSoftCurrencyItems(int level);
    void UpdateCardItems(int level, bool withPersistence);
    void UpdateSpecialItems(int level, bool withPersistence);

private:
    int Draw(std::size_t count);
    void ApplyHardCurrencyOneTimePurchaseFilter();
    std::vector<ShopSoftCurrencyItemInfo> MakeSoftItems(const ShopSoftCurrencyItemsDataRecord& record, int level) const;
    void UpdateSpecialItem(int level, std::size_t slot, bool withPersistence);
    void SetSlot(std::size_t slot, int level);
    void FitSpecialLists();
    void WriteVariant(std::size_t slot, int variant);
    void WriteState(std::size_t slot, ShopSpecialItemStates state);
    void WriteTime(std::size_t slot, double time);
    Engine::Task<bool> ObtainAsync(const std::string& productId);
    Engine::Task<> RunCardItemsRefreshAsync(Engine::CancellationToken ct);
    Engine::Task<> RunSpecialItemRefreshAsync(std::size_t slot, double utcNow, Engine::CancellationToken ct);
    std::string Localized(const Localization::DynamicLocalizationBinding& binding, const std::string& title) const;

    std::shared_ptr<ShopData> _data;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<IShopWeapon> _weapon;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistence;
    std::shared_ptr<Core::IConfigsService> _configsService;
    std::shared_ptr<Services::Ads::IInterstitialsRewardedAdsService> _interstitialsRewardedAdsService;
    std::shared_ptr<Engine::IStorePurchaseSdk> _store;
    std::shared_ptr<Utils::Random::IRandom> _random;
    ShopServiceArgs _args;

    std::unique_ptr<std::vector<ShopHardCurrencyItemInfo>> _hardCurrencyItems;
    std::vector<ShopHardCurrencyItemInfo> _allHardCurrencyItems;
    std::unique_ptr<std::vector<ShopSoftCurrencyItemInfo>> _softCurrencyItems;
    std::unique_ptr<std::vector<ShopSoftCurrencyItemInfo>> _cardItems;
    std::unique_ptr<std::vector<std::shared_ptr<ShopSpecialItemInfo>>> _specialItems;
    std::vector<std::unique_ptr<Engine::ReactiveProperty<double>>> _specialTimeLeft;
    std::vector<NoAdsItemInfo> _noAdsItems;
    const Engine::IReadOnlyReactiveProperty<int>* _weaponLevel = nullptr;

    Engine::Subject<CurrencyTransaction> _hardCurrencyPurchaseSubject;
    Engine::Subject<CurrencyTransaction> _softCurrencyPurchaseSubject;
    Engine::Subject<CurrencyTransaction> _specialPurchaseSubject;
    Engine::Subject<std::shared_ptr<ShopSpecialItemInfo>> _specialItemStateChangeSubject;
    Engine::Subject<Engine::Unit> _cardItemsUpdateSubject;
    Engine::Subject<std::shared_ptr<ShopSpecialItemInfo>> _specialItemUpdateSubject;
    Engine::Subject<Engine::Unit> _hardCurrencyItemsUpdateSubject;
    Engine::ReactiveProperty<double> _dailyTimeLeft{-1.0};

    std::unique_ptr<Engine::CancellationTokenSource> _purchaseHardCurrencyCts;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;

    std::shared_ptr<Persistence::PersistentObject> _po;
    std::shared_ptr<Persistence::PersistentObject> _hardCurrencyPurchasesPo;
    std::shared_ptr<Persistence::ShopCardItemPersistentComponent> _cardItemPersistence;
    std::shared_ptr<Persistence::ShopCardItemsTimePersistentComponent> _cardItemsStartTimePersistence;
    std::shared_ptr<Persistence::ShopSpecialItemsPersistentComponent> _specialItemsPersistentComponent;
    std::shared_ptr<Persistence::ShopSpecialItemsTimePersistentComponent> _specialItemsTimePersistentComponent;
    std::shared_ptr<Persistence::ShopSpecialItemsStatePersistentComponent> _specialItemsStatePersistentComponent;
    std::shared_ptr<Persistence::ShopHardCurrencyPurchasesPersistentComponent> _hardCurrencyPurchasesPersistentComponent;
};

} // namespace Tarnvale::Shop
