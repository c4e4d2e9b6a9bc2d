/*
 * Builds what the shop sells, keeps its choices across sessions and carries out purchases. Init
 * loads or creates the saved values and must come before RunAsync, which waits for the player's
 * weapon, builds the lists for its level and starts one refresh loop for the cards and one per
 * special slot. Buying a pack or an item grants its consumable and publishes a transaction; for a
 * special item it also moves the state that its loop waits on. Store purchases share one token
 * source that marks a purchase as running. Dispose cancels that and the loops.
 */
#include "game/shop/service/ShopService.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/sdk/IStorePurchaseSdk.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/core/utils/random/IRandom.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ShopHardCurrencyPurchasesPersistentComponent.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"
#include "game/shop/service/IShopWeapon.h"

namespace Tarnvale::Shop {

namespace {
constexpr const char* kInProgressWarning = "[ShopService] Purchase is already in progress.";

std::string JoinNames(const std::vector<const ShopHardCurrencyItemInfo*>& group) {
    std::string names;
    for (const auto* item : group) {
        if (!names.empty())
            names += ", ";
        names += item->Data->Name;
    }
    return names;
}
} // namespace

const Engine::FieldList<ShopServiceArgs>& ShopServiceArgs::Fields() {
    static const Engine::FieldList<ShopServiceArgs> fields = Engine::FieldList<ShopServiceArgs>("ShopServiceArgs")
                                                                 .Field("_configId", &ShopServiceArgs::ConfigId)
                                                                 .Field("_persistentId", &ShopServiceArgs::PersistentId);
    return fields;
}

ShopService::ShopService(std::shared_ptr<ShopData> data, std::shared_ptr<Consumables::ConsumablesService> consumablesService,
                         std::shared_ptr<Consumables::ConsumablesData> consumablesData, std::shared_ptr<IShopWeapon> weapon,
                         std::shared_ptr<Core::TimeService> time,
                         std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistence,
                         std::shared_ptr<Core::IConfigsService> configsService,
                         std::shared_ptr<Services::Ads::IInterstitialsRewardedAdsService> interstitialsRewardedAdsService,
                         std::shared_ptr<Engine::IStorePurchaseSdk> store, std::shared_ptr<Utils::Random::IRandom> random,
                         ShopServiceArgs args)
    : _data(std::move(data)), _consumablesService(std::move(consumablesService)),
      _consumablesData(std::move(consumablesData)), _weapon(std::move(weapon)), _time(std::move(time)),
      _sharedPersistence(std::move(sharedPersistence)), _configsService(std::move(configsService)),
      _interstitialsRewardedAdsService(std::move(interstitialsRewardedAdsService)), _store(std::move(store)),
      _random(std::move(random)), _args(std::move(args)) {}

ShopService::~ShopService() { Dispose(); }

// Picks an index from 0 to count - 1. With count 4 a random 2.7 floors to 2, and a 4.0 would floor
// to 4 and is clamped to 3. Without a random source the pick is 0. An empty list gives 0 too, so
// code that indexes with the result needs a non-empty list.
int ShopService::Draw(std::size_t count) {
    if (count == 0)
        return 0;
    const int last = static_cast<int>(count) - 1;
    const float value = _random ? _random->NextFloat(static_cast<float>(count)) : 0.0f;
    return std::clamp(static_cast<int>(std::floor(value)), 0, last);
}

void ShopService::Init() {
    using namespace Persistence;
    const PersistenceId id = _data->PersistenceId->Id();
    if (_sharedPersistence->TryGet(id, _po)) {
        _cardItemPersistence = _po->GetOrAdd<ShopCardItemPersistentComponent>();
        _cardItemsStartTimePersistence = _po->GetOrAdd<ShopCardItemsTimePersistentComponent>();
        _specialItemsPersistentComponent = _po->GetOrAdd<ShopSpecialItemsPersistentComponent>();
        _specialItemsTimePersistentComponent = _po->GetOrAdd<ShopSpecialItemsTimePersistentComponent>();
        _specialItemsStatePersistentComponent = _po->GetOrAdd<ShopSpecialItemsStatePersistentComponent>();
    } else {
        _po = _sharedPersistence->Create(id);
        _cardItemPersistence = _po->GetOrAdd<ShopCardItemPersistentComponent>();
        _cardItemsStartTimePersistence = _po->GetOrAdd<ShopCardItemsTimePersistentComponent>();
        _specialItemsPersistentComponent = _po->GetOrAdd<ShopSpecialItemsPersistentComponent>();
        _specialItemsTimePersistentComponent = _po->GetOrAdd<ShopSpecialItemsTimePersistentComponent>();
        _specialItemsStatePersistentComponent = _po->GetOrAdd<ShopSpecialItemsStatePersistentComponent>();
        // -1 and an empty optional mean that nothing was drawn or started yet. RunAsync and its
        // loops test for them to make the first draw, so they must stay apart from real values: 0
        // is a valid card index.
        _cardItemPersistence->SetValue(-1);
        _cardItemsStartTimePersistence->SetValue(-1.0);
        _specialItemsPersistentComponent->SetValue(std::nullopt);
        _specialItemsTimePersistentComponent->SetValue(std::nullopt);
        _specialItemsStatePersistentComponent->SetValue(std::nullopt);
    }
    const PersistenceId purchasesId = _args.PersistentId ? _args.PersistentId->Id() : id;
    _hardCurrencyPurchasesPo = PersistenceServiceExtension::GetOrCreate(*_sharedPersistence, purchasesId);
    _hardCurrencyPurchasesPersistentComponent = _hardCurrencyPurchasesPo->GetOrAdd<ShopHardCurrencyPurchasesPersistentComponent>();
    _hardCurrencyPurchasesPersistentComponent->PurchasedProductIds();
    // Comes after loading and before the lists are built, because SetSlot and the special loops
    // index the saved lists by slot without a check of their own.
    FitSpecialLists();
}

// Fits values saved by an earlier session to the current shop data, whose card sets, slots and
// variants may differ in number. Missing values stay missing and are left to the first draw.
void ShopService::FitSpecialLists() {
    const auto& records = _data->SpecialItemsData.Records;
    const std::size_t slots = records.size();
    const double now = _time->GetUtcTime();
    const int cards = static_cast<int>(_data->CardsData.Data.size());
    const int card = _cardItemPersistence->Value();
    // A negative index passes, as it means not drawn yet. With 3 card sets, 2 is the last index
    // kept and 3 is drawn anew.
    if (card >= cards) {
        Engine::Log::Warning("[ShopService] saved card index {} is past the {} card sets; drawing anew", card, cards);
        _cardItemPersistence->SetValue(Draw(_data->CardsData.Data.size()));
    }
    if (auto variants = _specialItemsPersistentComponent->Value()) {
        bool changed = false;
        if (variants->size() != slots) {
            Engine::Log::Warning("[ShopService] saved special variants hold {} slots, the shop has {}; fitting them",
                                 variants->size(), slots);
            // Saved 2 slots against 3 in the shop: both stay and slot 2 gets a draw. Saved 4
            // against 3: the last is cut off and nothing is drawn here.
            const std::size_t kept = std::min(variants->size(), slots);
            variants->resize(slots);
            for (std::size_t i = kept; i < slots; ++i)
                (*variants)[i] = Draw(records[i].Data.size());
            changed = true;
        }
        for (std::size_t i = 0; i < slots; ++i) {
            const int variant = (*variants)[i];
            if (variant < 0 || static_cast<std::size_t>(variant) >= records[i].Data.size()) {
                Engine::Log::Warning("[ShopService] saved variant {} of special slot {} is out of range; drawing anew", variant, i);
                (*variants)[i] = Draw(records[i].Data.size());
                changed = true;
            }
        }
        if (changed)
            _specialItemsPersistentComponent->SetValue(std::move(variants));
    }
    if (auto states = _specialItemsStatePersistentComponent->Value(); states && states->size() != slots) {
        Engine::Log::Warning("[ShopService] saved special states hold {} slots, the shop has {}; fitting them",
                             states->size(), slots);
        states->resize(slots, ShopSpecialItemStates::Free);
        _specialItemsStatePersistentComponent->SetValue(std::move(states));
    }
    if (auto times = _specialItemsTimePersistentComponent->Value(); times && times->size() != slots) {
        Engine::Log::Warning("[ShopService] saved special times hold {} slots, the shop has {}; fitting them",
                             times->size(), slots);
        // Added slots count from this moment, so they wait out their refresh time instead of being
        // due at once.
        times->resize(slots, now);
        _specialItemsTimePersistentComponent->SetValue(std::move(times));
    }
}

// Null while the player has no such weapon, and also without a weapon source or a configured type;
// RunAsync keeps waiting as long as it is null.
std::shared_ptr<World::WorldObjectId> ShopService::GetLevelWeaponId() {
    if (!_weapon || !_data->LevelWeaponTypeId)
        return nullptr;
    return _weapon->GetWeaponByType(*_data->LevelWeaponTypeId);
}

ShopConfig ShopService::GetConfig() const {
    return Core::ConfigsServiceExtension::Get<ShopConfig>(*_configsService, _args.ConfigId);
}

// 0 before RunAsync has found the weapon, and for a weapon without an upgrade.
int ShopService::ShopLevel() const { return _weaponLevel ? _weaponLevel->Value() : 0; }

// The order matters: the hard packs need no level and come first, the first level call creates the
// special items, and the loops started at the end read them.
Engine::Task<> ShopService::RunAsync() {
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = _cts->Token();
    co_await Engine::WaitUntil([this] { return GetLevelWeaponId() != nullptr; }, token);
    const std::shared_ptr<World::WorldObjectId> weaponId = GetLevelWeaponId();
    _weaponLevel = _weapon->GetStoredLevel(*weaponId);
    UpdateHardCurrencyItems();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    // The flags are true only when nothing is saved yet, so the first run draws and saves, while
    // later levels and sessions keep the drawn cards and variants and recompute the amounts.
    auto onLevel = [this](const int& level) {
        UpdateSoftCurrencyItems(level);
        UpdateCardItems(level, _cardItemPersistence->Value() < 0);
        UpdateSpecialItems(level, !_specialItemsPersistentComponent->Value().has_value());
    };
    // The level replays its value, so subscribing calls `onLevel` at once and the lists exist
    // below; without a level it is called by hand with 0.
    if (_weaponLevel)
        _disposable->Add(_weaponLevel->Subscribe(onLevel));
    else
        onLevel(0);
    RunCardItemsRefreshAsync(token).Forget();
    const double now = _time->GetUtcTime();
    // A new shop starts every slot's countdown now, so its first special items stay for a full
    // refresh time before the first redraw.
    if (!_specialItemsTimePersistentComponent->Value())
        _specialItemsTimePersistentComponent->SetValue(std::vector<double>(_specialItems->size(), now));
    for (std::size_t i = 0; i < _specialItems->size() && i < _specialTimeLeft.size(); ++i)
        RunSpecialItemRefreshAsync(i, now, token).Forget();
}

// The destructor calls this again, so each pointer is reset and the time-left list emptied; a
// second run finds nothing left to stop.
void ShopService::Dispose() {
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_purchaseHardCurrencyCts);
    _purchaseHardCurrencyCts.reset();
    // The loops end before their time-left values go, so none reads a value that is gone.
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
    _cts.reset();
    _specialTimeLeft.clear();
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
}

std::string ShopService::Localized(const Localization::DynamicLocalizationBinding& binding, const std::string& title) const {
    Localization::DynamicLocalizationBinding copy(binding);
    return copy.LocalizeText(title);
}

// Rebuilds the full pack list, filters it into the offered one, rebuilds the no-ads items, and
// only then tells the subscribers, so they read finished lists.
void ShopService::UpdateHardCurrencyItems() {
    _allHardCurrencyItems.clear();
    for (const ShopHardCurrencyItemData& pack : _data->HardCurrencyData.Data) {
        const Consumables::ConsumableData* consumable = pack.Id ? _consumablesData->GetData(*pack.Id) : nullptr;
        if (!consumable) {
            // Selling it would charge the player for nothing.
            Engine::Log::Error("[ShopService] hard-currency pack '{}' gives a consumable the level's catalogue lacks; "
                               "it is not offered",
                               pack.Name);
            continue;
        }
        _allHardCurrencyItems.push_back(
            ShopHardCurrencyItemInfo{&pack, PriceText(pack.UsdPriceOverride), std::to_string(pack.CrossedAmount), consumable->Sprite()});
    }
    ApplyHardCurrencyOneTimePurchaseFilter();
    _noAdsItems.clear();
    for (const ShopNoAdsItemData& item : _data->NoAdsItemsData.Items)
        _noAdsItems.push_back(NoAdsItemInfo{&item, PriceText(item.UsdPriceOverride),
                                            CrossedOutPriceText(item.UsdPriceOverride, item.CrossedOutAmountPercent)});
    _hardCurrencyItemsUpdateSubject.OnNext(Engine::Unit{});
}

// Chooses which packs are offered, at most one per title. A one-time pack goes first until it is
// bought, then the regular pack with the same title takes its place. With a one-time `gems_x2` and
// a regular `gems` under one title, `gems_x2` shows until its name is in the purchase list, then
// `gems`. A one-time pack alone under its title disappears once bought.
void ShopService::ApplyHardCurrencyOneTimePurchaseFilter() {
    std::vector<std::string> bought;
    if (_hardCurrencyPurchasesPersistentComponent)
        bought = _hardCurrencyPurchasesPersistentComponent->PurchasedProductIds();
    auto isBought = [&bought](const ShopHardCurrencyItemInfo& item) {
        return std::find(bought.begin(), bought.end(), item.Data->Name) != bought.end();
    };
    // The map sorts by title, so `keys` remembers the order in which titles first appear and the
    // offer follows the authored order.
    std::vector<std::string> keys;
    std::map<std::string, std::vector<const ShopHardCurrencyItemInfo*>> groups;
    for (const auto& item : _allHardCurrencyItems) {
        auto& group = groups[item.Data->Title];
        if (group.empty())
            keys.push_back(item.Data->Title);
        // Pointers into `_allHardCurrencyItems` hold because that vector does not change in this
        // method.
        group.push_back(&item);
    }
    auto offered = std::make_unique<std::vector<ShopHardCurrencyItemInfo>>();
    for (const std::string& key : keys) {
        const auto& group = groups[key];
        if (group.size() == 1) {
            const auto& item = *group.front();
            if (!(item.Data->OneTimePurchase && isBought(item)))
                offered->push_back(item);
            continue;
        }
        if (group.size() > 2)
            Engine::Log::Error("#{} hard-currency title group '{}' has {} items (expected 1-2). Names: {}", "ShopService", key,
                               group.size(), JoinNames(group));
        const ShopHardCurrencyItemInfo* oneTime = nullptr;
        const ShopHardCurrencyItemInfo* regular = nullptr;
        for (const auto* item : group) {
            if (item->Data->OneTimePurchase && !oneTime)
                oneTime = item;
            if (!item->Data->OneTimePurchase && !regular)
                regular = item;
        }
        if (!oneTime)
            Engine::Log::Error("#ShopService hard-currency title group '" + key +
                               "' has 2+ items but no OneTimePurchase item. Names: " + JoinNames(group));
        if (!regular)
            Engine::Log::Error("#ShopService hard-currency title group '" + key +
                               "' has 2+ items but no regular item. Names: " + JoinNames(group));
        if (oneTime && !isBought(*oneTime)) {
            offered->push_back(*oneTime);
        } else if (regular) {
            offered->push_back(*regular);
        } else {
            // Gets here when the group holds one-time packs only and the first is bought. The loop
            // takes the first one not bought yet: of a, b, c with a bought, that is b.
            const ShopHardCurrencyItemInfo* pick = group.front();
            for (const auto* item : group)
                if (!item->Data->OneTimePurchase || !isBought(*item)) {
                    pick = item;
                    break;
                }
            offered->push_back(*pick);
        }
    }
    // Replacing the vector destroys the old records, and views keep pointers to them. Both callers
    // therefore send an update afterwards, and holders must rebind on it.
    _hardCurrencyItems = std::move(offered);
}

std::vector<ShopSoftCurrencyItemInfo> ShopService::MakeSoftItems(const ShopSoftCurrencyItemsDataRecord& record, int level) const {
    std::vector<ShopSoftCurrencyItemInfo> items;
    for (const ShopSoftCurrencyItemData& item : record.Data) {
        const Consumables::ConsumableData* given = item.Id ? _consumablesData->GetData(*item.Id) : nullptr;
        const Consumables::ConsumableData* price = item.PriceId ? _consumablesData->GetData(*item.PriceId) : nullptr;
        // An item is left out unless both its consumables are in the catalogue, so buying can use
        // both pointers and the item's id unchecked.
        if (!given || !price)
            continue;
        // A base of 100 and 20 per level give 160 at level 3. At 0.13 a piece that is 20.8,
        // rounded up to 21, so a fraction is charged as a whole unit.
        const int amount = item.AmountBase + item.AmountPerLevel * level;
        const int cost = static_cast<int>(std::ceil(item.PricePerConsumable * static_cast<float>(amount)));
        items.push_back(ShopSoftCurrencyItemInfo{&item, given, price, amount, cost});
    }
    return items;
}

// Draws a set at each call and saves nothing, so a level change can bring other soft items, unlike
// the cards.
void ShopService::UpdateSoftCurrencyItems(int level) {
    const auto& sets = _data->SoftCurrencyData.Data;
    if (sets.empty())
        return;
    _softCurrencyItems = std::make_unique<std::vector<ShopSoftCurrencyItemInfo>>(MakeSoftItems(sets[Draw(sets.size())], level));
}

void ShopService::UpdateCardItems(int level, bool withPersistence) {
    const auto& sets = _data->CardsData.Data;
    if (sets.empty())
        return;
    // The draw is saved before the index is read back below, so both paths build from the saved
    // value; with 3 sets the clamp would turn a -1 into 0.
    if (withPersistence)
        _cardItemPersistence->SetValue(Draw(sets.size()));
    const int index = std::clamp(_cardItemPersistence->Value(), 0, static_cast<int>(sets.size()) - 1);
    _cardItems = std::make_unique<std::vector<ShopSoftCurrencyItemInfo>>(MakeSoftItems(sets[index], level));
}

void ShopService::WriteVariant(std::size_t slot, int variant) {
    // The saved value is one whole list, so a slot is changed in a copy and the list set again. An
    // equal value or a slot past the end writes nothing; without a saved list the copy is empty,
    // so nothing is written then either. WriteState works the same way.
    auto variants = _specialItemsPersistentComponent->Value().value_or(std::vector<int>());
    if (slot < variants.size() && variants[slot] != variant) {
        variants[slot] = variant;
        _specialItemsPersistentComponent->SetValue(std::move(variants));
    }
}

void ShopService::WriteState(std::size_t slot, ShopSpecialItemStates state) {
    auto states = _specialItemsStatePersistentComponent->Value().value_or(std::vector<ShopSpecialItemStates>());
    if (slot < states.size() && states[slot] != state) {
        states[slot] = state;
        _specialItemsStatePersistentComponent->SetValue(std::move(states));
    }
}

void ShopService::WriteTime(std::size_t slot, double time) {
    auto times = _specialItemsTimePersistentComponent->Value().value_or(std::vector<double>());
    if (slot < times.size()) {
        times[slot] = time;
        _specialItemsTimePersistentComponent->SetValue(std::move(times));
    }
}

// Fills a slot's record from its saved variant, so a new variant must be saved before the call.
// The record object must exist, and the saved list must cover the slot. State is left to the
// callers.
void ShopService::SetSlot(std::size_t slot, int level) {
    const ShopSpecialItemsDataRecord& record = _data->SpecialItemsData.Records[slot];
    ShopSpecialItemInfo& info = *(*_specialItems)[slot];
    const auto& variants = *_specialItemsPersistentComponent->Value();
    const int variant = std::clamp(variants[slot], 0, static_cast<int>(record.Data.size()) - 1);
    const ShopSpecialItemData& item = record.Data[variant];
    info.ItemId = record.ItemId->Id();
    info.Data = &item;
    info.ConsumableData = item.Id ? _consumablesData->GetData(*item.Id) : nullptr;
    info.RewardedAdLocation = record.RewardedAdsLocation;
    info.Amount = item.AmountBase + item.AmountPerLevel * level;
    info.RefreshTime = record.RefreshTime;
}

void ShopService::UpdateSpecialItems(int level, bool withPersistence) {
    const auto& records = _data->SpecialItemsData.Records;
    const std::size_t slots = records.size();
    // The record objects are made once and then changed in place, because the refresh loops and
    // SpecialItemTimeLeft know a slot by its object.
    if (!_specialItems) {
        _specialItems = std::make_unique<std::vector<std::shared_ptr<ShopSpecialItemInfo>>>();
        for (std::size_t i = 0; i < slots; ++i)
            _specialItems->push_back(std::make_shared<ShopSpecialItemInfo>());
    }
    if (!_specialItemsPersistentComponent->Value())
        _specialItemsPersistentComponent->SetValue(std::vector<int>(slots, -1));
    if (!_specialItemsStatePersistentComponent->Value())
        _specialItemsStatePersistentComponent->SetValue(std::vector<ShopSpecialItemStates>(slots, ShopSpecialItemStates::Free));
    if (withPersistence) {
        std::vector<int> variants(slots);
        for (std::size_t i = 0; i < slots; ++i)
            variants[i] = Draw(records[i].Data.size());
        _specialItemsPersistentComponent->SetValue(std::move(variants));
        _specialItemsStatePersistentComponent->SetValue(std::vector<ShopSpecialItemStates>(slots, ShopSpecialItemStates::Free));
    }
    for (std::size_t i = 0; i < slots; ++i) {
        // A new slot gets -1, which counts as not running, and is filled. A slot whose countdown
        // runs is passed over: with 120 left, a level change leaves its item and amount alone, and
        // the loop applies the new level at its next refresh.
        if (_specialTimeLeft.size() <= i)
            _specialTimeLeft.push_back(std::make_unique<Engine::ReactiveProperty<double>>(-1.0));
        else if (_specialTimeLeft[i]->Value() > 0)
            continue;
        SetSlot(i, level);
        (*_specialItems)[i]->State.SetValue((*_specialItemsStatePersistentComponent->Value())[i]);
    }
}

void ShopService::UpdateSpecialItem(int level, std::size_t slot, bool withPersistence) {
    const int variant = Draw(_data->SpecialItemsData.Records[slot].Data.size());
    if (withPersistence) {
        // Saved first, because SetSlot reads the variant from the saved list.
        WriteVariant(slot, variant);
        WriteState(slot, ShopSpecialItemStates::Free);
    }
    SetSlot(slot, level);
    const auto& info = (*_specialItems)[slot];
    info->State.SetValue(ShopSpecialItemStates::Free);
    _specialItemStateChangeSubject.OnNext(info);
}

ShopSpecialItemInfo& ShopService::GetSpecialItem(const Core::ScriptableId& itemId) const {
    if (_specialItems)
        for (const auto& info : *_specialItems)
            if (info->ItemId.Equals(itemId))
                return *info;
    throw Engine::KeyNotFoundException("No special item with id " + itemId.ToString());
}

bool ShopService::AnySpecialItemFree() const {
    if (_specialItems)
        for (const auto& info : *_specialItems)
            if (info->State.Value() == ShopSpecialItemStates::Free)
                return true;
    return false;
}

// Matches by address, so it takes the service's own record and a copy gives null. Both lists run
// in slot order, hence the shared index. Dispose clears the values, so the pointer must not be
// kept past it.
const Engine::ReactiveProperty<double>* ShopService::SpecialItemTimeLeft(const ShopSpecialItemInfo& info) const {
    if (_specialItems)
        for (std::size_t i = 0; i < _specialItems->size() && i < _specialTimeLeft.size(); ++i)
            if ((*_specialItems)[i].get() == &info)
                return _specialTimeLeft[i].get();
    return nullptr;
}

// Counts down to the next card draw until cancelled. The start value comes from the saved UTC
// time, so time with the game closed counts; after that, real-time deltas are subtracted on each
// pass.
Engine::Task<> ShopService::RunCardItemsRefreshAsync(Engine::CancellationToken ct) {
    const double refreshTime = _data->CardsData.RefreshTime;
    const double now = _time->GetUtcTime();
    if (_cardItemsStartTimePersistence->Value() < 0)
        _cardItemsStartTimePersistence->SetValue(now);
    // With a refresh time of 86400 and a start 3600 ago, 82800 is left. A start 90000 ago gives
    // -3600, so the loop refreshes at once.
    _dailyTimeLeft.SetValue(refreshTime - (now - _cardItemsStartTimePersistence->Value()));
    float last = _time->GetRealtime();
    while (true) {
        if (_dailyTimeLeft.Value() < 0) {
            UpdateCardItems(ShopLevel(), true);
            _cardItemsUpdateSubject.OnNext(Engine::Unit{});
            // The new period starts now, so several missed periods lead to one refresh.
            _cardItemsStartTimePersistence->SetValue(_time->GetUtcTime());
            _dailyTimeLeft.SetValue(refreshTime);
            last = _time->GetRealtime();
        }
        co_await Engine::Yield(ct);
        const float delta = _time->GetDeltaRealtime(last);
        const double left = _dailyTimeLeft.Value() - delta;
        // The loop refreshes only below zero, so a remainder of exactly 0 is turned into -1 as
        // well.
        _dailyTimeLeft.SetValue(left > 0 ? left : -1.0);
        last += delta;
    }
}

// Counts one slot down, puts a new item in it, then holds the countdown until that item is used
// up. Within the loop the refresh time thus runs from the item's last purchase, not from its
// appearance.
Engine::Task<> ShopService::RunSpecialItemRefreshAsync(std::size_t slot, double utcNow, Engine::CancellationToken ct) {
    const std::shared_ptr<ShopSpecialItemInfo> info = (*_specialItems)[slot];
    Engine::ReactiveProperty<double>* timeLeft = _specialTimeLeft[slot].get();
    const auto& times = *_specialItemsTimePersistentComponent->Value();
    timeLeft->SetValue(info->RefreshTime - (utcNow - times[slot]));
    float last = _time->GetRealtime();
    while (true) {
        if (timeLeft->Value() < 0) {
            UpdateSpecialItem(ShopLevel(), slot, true);
            _specialItemUpdateSubject.OnNext(info);
            const ShopSpecialItemInfo* waited = info.get();
            // PurchaseSpecialItem sets Refresh on the new item's second purchase and so ends this
            // wait.
            co_await Engine::WaitUntil([waited] { return waited->State.Value() == ShopSpecialItemStates::Refresh; }, ct);
            WriteTime(slot, _time->GetUtcTime());
            timeLeft->SetValue(info->RefreshTime);
            last = _time->GetRealtime();
        }
        co_await Engine::Yield(ct);
        const float delta = _time->GetDeltaRealtime(last);
        const double left = timeLeft->Value() - delta;
        timeLeft->SetValue(left > 0 ? left : -1.0);
        last += delta;
    }
}

// The token source stands as the marker of a running purchase from before the store call until its
// answer. Cancellation is turned into false, and the marker goes before the result is returned, so
// subscribers told of the purchase can already start another.
Engine::Task<bool> ShopService::ObtainAsync(const std::string& productId) {
    _purchaseHardCurrencyCts = std::make_unique<Engine::CancellationTokenSource>();
    bool obtained = false;
    try {
        obtained = co_await _store->ObtainAsync(productId, _purchaseHardCurrencyCts->Token());
    } catch (const Engine::OperationCanceledException&) {
        obtained = false;
    }
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_purchaseHardCurrencyCts);
    _purchaseHardCurrencyCts.reset();
    co_return obtained;
}

// Looks only through the offered packs, so one filtered out by the one-time rule throws as
// unknown. Nothing is granted unless the store obtained it.
Engine::Task<bool> ShopService::PurchaseHardCurrencyItemAsync(std::string itemName, int amount, std::string buttonName) {
    if (IsPurchasingHardCurrencyItem())
        throw Engine::InvalidOperationException("Purchase is already in process");
    const ShopHardCurrencyItemData* data = nullptr;
    if (_hardCurrencyItems)
        for (const auto& item : *_hardCurrencyItems)
            if (item.Data->Name == itemName) {
                // Points to the authored pack, not to the list's record, so it stays valid when
                // the list is replaced during the wait or by the filter below.
                data = item.Data;
                break;
            }
    if (!data)
        throw Engine::KeyNotFoundException("No hard currency item with name " + itemName);
    const bool obtained = co_await ObtainAsync(itemName);
    if (!obtained)
        co_return false;
    // The filter reads the saved purchases, so the name is recorded first; the update then makes
    // views drop the replaced records.
    if (data->OneTimePurchase) {
        if (_hardCurrencyPurchasesPersistentComponent)
            _hardCurrencyPurchasesPersistentComponent->AddPurchase(data->Name);
        ApplyHardCurrencyOneTimePurchaseFilter();
        _hardCurrencyItemsUpdateSubject.OnNext(Engine::Unit{});
    }
    const bool granted =
        data->Id && _consumablesService->TryGiveAmount(*data->Id, amount, Consumables::TransactionSource("HardShop", "IAP"), 1.0f);
    CurrencyTransaction transaction;
    transaction.Id = data->Name;
    transaction.Name = Localized(data->TitleLocalized, data->Title);
    transaction.Success = granted;
    transaction.ProductType = data->Type;
    transaction.Source = buttonName;
    _hardCurrencyPurchaseSubject.OnNext(transaction);
    co_return granted;
}

// Refuses with false instead of throwing while a store purchase runs. No transaction is published;
// the ads service is told only after the store obtained the item.
Engine::Task<bool> ShopService::PurchaseNoAds(const ShopNoAdsItemData& itemData) {
    // A second obtain would overwrite the marker of the first and charge twice.
    if (IsPurchasingHardCurrencyItem()) {
        Engine::Log::Warning(kInProgressWarning);
        co_return false;
    }
    const bool obtained = co_await ObtainAsync(itemData.Name);
    if (obtained && _interstitialsRewardedAdsService)
        _interstitialsRewardedAdsService->Purchase();
    co_return obtained;
}

// Gives no consumable itself: it publishes the transaction with the product id as both id and
// name, and the type "liveops" tells subscribers which kind it is.
Engine::Task<bool> ShopService::PurchaseLiveopsItemAsync(std::string productId, std::string buttonName) {
    if (IsPurchasingHardCurrencyItem()) {
        Engine::Log::Warning(kInProgressWarning);
        co_return false;
    }
    if (productId.empty()) {
        Engine::Log::Warning("[ShopService] Invalid product ID for liveops purchase.");
        co_return false;
    }
    const bool obtained = co_await ObtainAsync(productId);
    if (!obtained)
        co_return false;
    CurrencyTransaction transaction;
    transaction.Id = productId;
    transaction.Name = productId;
    transaction.Success = true;
    transaction.ProductType = "liveops";
    transaction.Source = buttonName;
    _hardCurrencyPurchaseSubject.OnNext(transaction);
    co_return true;
}

void ShopService::PurchaseSoftCurrencyItem(const std::string& itemName, int amount) {
    const ShopSoftCurrencyItemInfo* found = nullptr;
    // The soft list comes before the cards, so a name found in both is taken from the soft list.
    for (const auto* list : {_softCurrencyItems.get(), _cardItems.get()}) {
        if (!list || found)
            continue;
        for (const auto& item : *list)
            if (item.Data->Name == itemName) {
                found = &item;
                break;
            }
    }
    if (!found)
        throw Engine::KeyNotFoundException("No soft currency item with name " + itemName);
    // A copy, because changing amounts can run subscribers, and a level change there would replace
    // the list that `found` points into.
    const ShopSoftCurrencyItemInfo item = *found;
    // Too little currency ends the purchase quietly, without a transaction; the price is withdrawn
    // only after this check.
    if (!_consumablesService->HasEnoughAmount(item.PriceConsumableData->Name(), item.Price))
        return;
    const Consumables::TransactionSource source("SoftShop", "IAP");
    _consumablesService->WithdrawAmount(item.PriceConsumableData->Name(), item.Price, source, 1.0f);
    const bool granted = _consumablesService->TryGiveAmount(*item.Data->Id, amount, source, 1.0f);
    _softCurrencyPurchaseSubject.OnNext(
        CurrencyTransaction{item.Data->Name, Localized(item.Data->TitleLocalized, item.Data->Title), granted, "", std::nullopt});
}

void ShopService::PurchaseSpecialItem(const std::string& itemName) {
    std::size_t slot = 0;
    std::shared_ptr<ShopSpecialItemInfo> info;
    if (_specialItems)
        for (; slot < _specialItems->size(); ++slot)
            if ((*_specialItems)[slot]->Data && (*_specialItems)[slot]->Data->Name == itemName) {
                info = (*_specialItems)[slot];
                break;
            }
    if (!info)
        throw Engine::KeyNotFoundException("No special item with name " + itemName);
    if (info->State.Value() == ShopSpecialItemStates::Refresh)
        throw Engine::InvalidOperationException("Special item with name " + itemName + " is not ready");
    const bool granted = info->Data->Id && _consumablesService->TryGiveAmount(
                                               *info->Data->Id, info->Amount, Consumables::TransactionSource("SpecialShop", "IAP"), 1.0f);
    _specialPurchaseSubject.OnNext(
        CurrencyTransaction{info->Data->Name, Localized(info->Data->TitleLocalized, info->Data->Title), granted, "", std::nullopt});
    // A new item can be bought twice: Free becomes RewardedAd, then RewardedAd becomes Refresh,
    // and a third try throws until the loop has refilled the slot.
    const ShopSpecialItemStates next =
        info->State.Value() == ShopSpecialItemStates::Free ? ShopSpecialItemStates::RewardedAd : ShopSpecialItemStates::Refresh;
    info->State.SetValue(next);
    WriteState(slot, next);
    _specialItemStateChangeSubject.OnNext(info);
}

} // namespace Tarnvale::Shop
