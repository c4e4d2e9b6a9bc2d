/*
 * Tests the shop service from its offers through purchases and countdowns to its saved state, and
 * then the checks on the shop's content. Most tests follow one pattern: script the random draws
 * and edit the data copy, start the shop, act, then compare the ledger changes, published
 * transactions and saved components. Store purchases are asynchronous, so a test answers the fake
 * store and steps a frame before reading the result. Draws, data and weapon level that should
 * affect the first offer must be set before StartShop.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/consumables/ConsumablesData.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/catalogue/ShopHardCurrencyPurchasesPersistentComponent.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/shop/ShopFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Shop::Testing {
namespace {

using Tarnvale::Testing::LogCapture;

// Null, like an empty offer, gives an empty list, so the tests can compare names without a check
// of their own.
std::vector<std::string> Names(const std::vector<ShopHardCurrencyItemInfo>* items) {
    std::vector<std::string> names;
    if (items)
        for (const auto& item : *items)
            names.push_back(item.Data->Name);
    return names;
}

// Amount and price are the same for every pack, so the filter cases differ only in name, title and
// the one-time flag. The id must be one the catalogue knows, or the pack would be left out for
// that reason instead.
ShopHardCurrencyItemData Pack(std::string name, std::string title, bool oneTime,
                              std::shared_ptr<Consumables::ConsumablePersistenceId> id) {
    ShopHardCurrencyItemData pack;
    pack.Name = std::move(name);
    pack.Title = std::move(title);
    pack.Type = "consumable";
    pack.Id = std::move(id);
    pack.Amount = 80;
    pack.UsdPriceOverride = 0.99f;
    pack.OneTimePurchase = oneTime;
    return pack;
}

// --- The one-time filter ---------------------------------------------------------------------

struct FilterCase {
    // Also becomes the test's name through the generator below, so it must be unique and hold only
    // letters, digits and underscores.
    std::string name;
    /// (name, title, one-time) per pack, in catalogue order.
    std::vector<std::tuple<std::string, std::string, bool>> packs;
    // Pack names written to the purchase record before the shop exists.
    std::vector<std::string> bought;
    std::vector<std::string> offered;
    /// An error line expected in the log (empty: none).
    std::string error;
};

// GoogleTest prints the parameter with this in its messages instead of dumping the bytes.
std::ostream& operator<<(std::ostream& out, const FilterCase& c) { return out << c.name; }

class OneTimeFilter : public ShopFixture, public ::testing::WithParamInterface<FilterCase> {};

// Packs and past purchases are in place before MakeShop, so the service meets them as it would
// after an earlier session. The log capture opens before it too, to catch errors raised during
// Init. An empty `error` skips the log check.
TEST_P(OneTimeFilter, OffersOnePackPerTitle) {
    const FilterCase& c = GetParam();
    data->HardCurrencyData.Data.clear();
    for (const auto& [name, title, oneTime] : c.packs)
        data->HardCurrencyData.Data.push_back(Pack(name, title, oneTime, IdOf("Crystals")));
    auto purchases = Persistence::PersistenceServiceExtension::GetOrCreate(*shared, data->PersistenceId->Id())
                         ->GetOrAdd<Persistence::ShopHardCurrencyPurchasesPersistentComponent>();
    for (const auto& id : c.bought)
        purchases->AddPurchase(id);
    LogCapture log;
    MakeShop();
    shop->UpdateHardCurrencyItems();
    EXPECT_EQ(Names(shop->GetHardCurrencyItems()), c.offered);
    if (!c.error.empty()) {
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error)) << c.error;
    }
}

// Packs that share a title form a group, and a group offers one pack at most. A pair offers its
// one-time pack until that is in the purchase record, then the regular one: with r and o, buying o
// turns the offer from o to r. Badly formed groups log an error and still offer "a", even when
// both one-time packs of a pair were bought. The generator takes each test's name from its case.
INSTANTIATE_TEST_SUITE_P(
    Shop, OneTimeFilter,
    ::testing::Values(
        FilterCase{"LoneRegularStaysEvenWhenListed", {{"r", "K", false}}, {"r"}, {"r"}, ""},
        FilterCase{"LoneOneTimeShowsUntilBought", {{"o", "K", true}}, {}, {"o"}, ""},
        FilterCase{"LoneOneTimeGoesOnceBought", {{"o", "K", true}}, {"o"}, {}, ""},
        FilterCase{"PairOffersTheOneTimePack", {{"r", "K", false}, {"o", "K", true}}, {}, {"o"}, ""},
        FilterCase{"PairOffersTheRegularPackOnceTheOtherIsBought", {{"r", "K", false}, {"o", "K", true}}, {"o"}, {"r"}, ""},
        FilterCase{"GroupsKeepTheirFirstOrder", {{"x", "X", false}, {"r", "K", false}, {"o", "K", true}}, {}, {"x", "o"}, ""},
        FilterCase{"ThreePacksLogAndOfferOne",
                   {{"a", "K", true}, {"b", "K", false}, {"c", "K", false}},
                   {},
                   {"a"},
                   "#ShopService hard-currency title group 'K' has 3 items (expected 1-2). Names: a, b, c"},
        FilterCase{"PairWithoutOneTimeLogs",
                   {{"a", "K", false}, {"b", "K", false}},
                   {},
                   {"a"},
                   "#ShopService hard-currency title group 'K' has 2+ items but no OneTimePurchase item. Names: a, b"},
        FilterCase{"PairWithoutRegularLogs",
                   {{"a", "K", true}, {"b", "K", true}},
                   {"a", "b"},
                   {"a"},
                   "#ShopService hard-currency title group 'K' has 2+ items but no regular item. Names: a, b"}),
    [](const auto& info) { return info.param.name; });

// --- Purchases --------------------------------------------------------------------------------

class ShopPurchases : public ShopFixture {};

// Both crystals_500 packs share one place in the offer, so the regular pack appears exactly where
// the one-time pack stood. Subscribing after StartShop leaves the first build of the offer out of
// `updates`. The purchase record keeps the one-time id alone, and two packs of 500 add up to 1000
// crystals.
TEST_F(ShopPurchases, APairOffersTheOneTimePackThenTheRegularOneAndStoresTheIdOnce) {
    StartShop();
    const int crystals = Amount("Crystals");
    EXPECT_EQ(Names(shop->GetHardCurrencyItems()),
              (std::vector<std::string>{"crystals_80", "crystals_500_first", "crystals_1200"}));
    int updates = 0;
    auto sub = shop->OnHardCurrencyItemsUpdateAsObservable().Subscribe([&updates](const Engine::Unit&) { ++updates; });
    auto first = shop->PurchaseHardCurrencyItemAsync("crystals_500_first", 500, "Buy");
    store->Answer(true);
    loop.Step(1);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.GetResult());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Names(shop->GetHardCurrencyItems()), (std::vector<std::string>{"crystals_80", "crystals_500", "crystals_1200"}));
    auto second = shop->PurchaseHardCurrencyItemAsync("crystals_500", 500, "Buy");
    store->Answer(true);
    loop.Step(1);
    EXPECT_TRUE(second.GetResult());
    EXPECT_EQ(updates, 1) << "a regular pack changes no offer";
    auto purchases = Persistence::PersistenceServiceExtension::GetOrCreate(*shared, data->PersistenceId->Id())
                         ->GetOrAdd<Persistence::ShopHardCurrencyPurchasesPersistentComponent>();
    EXPECT_EQ(purchases->PurchasedProductIds(), std::vector<std::string>{"crystals_500_first"});
    EXPECT_EQ(Amount("Crystals"), crystals + 1000);
    sub->Dispose();
}

// The first obtain stays unanswered while three other purchases are tried. Each completes at once
// without reaching the store, but they report differently: the pack's task throws, while the
// liveops and no-ads tasks return false.
TEST_F(ShopPurchases, WhileObtainingAPackFailsALiveopsPackDeclinesAndNoAdsIsRefused) {
    StartShop();
    auto running = shop->PurchaseHardCurrencyItemAsync("crystals_80", 80, "Buy");
    ASSERT_TRUE(shop->IsPurchasingHardCurrencyItem());
    changes.clear();
    LogCapture log;
    auto pack = shop->PurchaseHardCurrencyItemAsync("crystals_1200", 1200, "Buy");
    ASSERT_TRUE(pack.IsCompleted());
    // The inner catch checks the message and rethrows, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                pack.GetResult();
            } catch (const Engine::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "Purchase is already in process");
                throw;
            }
        },
        Engine::InvalidOperationException);
    auto liveops = shop->PurchaseLiveopsItemAsync("liveops_pack", "Header");
    ASSERT_TRUE(liveops.IsCompleted());
    EXPECT_FALSE(liveops.GetResult());
    auto noAds = shop->PurchaseNoAds(data->NoAdsItemsData.Items[0]);
    ASSERT_TRUE(noAds.IsCompleted());
    EXPECT_FALSE(noAds.GetResult());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[ShopService] Purchase is already in progress."));
    // The fake store keeps only its latest pending obtain, so a second request would also have
    // taken the place of the one answered below.
    EXPECT_EQ(store->asked, std::vector<std::string>{"crystals_80"}) << "one obtain, one charge";
    store->Answer(false);
    loop.Step(1);
    EXPECT_FALSE(running.GetResult());
    EXPECT_FALSE(shop->IsPurchasingHardCurrencyItem());
    EXPECT_TRUE(changes.empty()) << "a failed obtain grants nothing";
}

// The order matters for the money: the ledger starts at 0, and the 80 crystals from the first pack
// pay for the soft item of 10. The liveops purchase publishes a transaction with its id as the
// name but leaves no entry in the ledger, while no-ads goes to the interstitials service and
// publishes nothing.
TEST_F(ShopPurchases, EachFamilyPublishesItsTransaction) {
    random->values = {0, 0, 0, 0};
    StartShop();
    std::vector<CurrencyTransaction> hard, soft, special;
    auto a = shop->OnHardCurrencyPurchaseAsObservable().Subscribe([&hard](const CurrencyTransaction& t) { hard.push_back(t); });
    auto b = shop->OnSoftCurrencyPurchaseAsObservable().Subscribe([&soft](const CurrencyTransaction& t) { soft.push_back(t); });
    auto d = shop->OnSpecialItemPurchaseAsObservable().Subscribe([&special](const CurrencyTransaction& t) { special.push_back(t); });

    auto pack = shop->PurchaseHardCurrencyItemAsync("crystals_80", 80, "BuyButton");
    store->Answer(true);
    loop.Step(1);
    auto liveops = shop->PurchaseLiveopsItemAsync("liveops_pack", "Header");
    store->Answer(true);
    loop.Step(1);
    EXPECT_TRUE(liveops.GetResult());
    ASSERT_EQ(hard.size(), 2u);
    EXPECT_EQ(hard[0].Id, "crystals_80");
    EXPECT_EQ(hard[0].Name, "Handful of crystals");
    EXPECT_TRUE(hard[0].Success);
    EXPECT_EQ(hard[0].ProductType, "consumable");
    EXPECT_EQ(hard[0].Source, std::optional<std::string>("BuyButton"));
    EXPECT_EQ(hard[1].Id, "liveops_pack");
    EXPECT_EQ(hard[1].Name, "liveops_pack");
    EXPECT_EQ(hard[1].ProductType, "liveops");
    EXPECT_EQ(hard[1].Source, std::optional<std::string>("Header"));

    // Soft and special purchases run synchronously, without the store, so their transactions can
    // be read at once. They carry no source, and the free slot gives its 25 Wood without a
    // payment.
    shop->PurchaseSoftCurrencyItem("soft_coins_a", 100);
    ASSERT_EQ(soft.size(), 1u);
    EXPECT_EQ(soft[0].Id, "soft_coins_a");
    EXPECT_TRUE(soft[0].Success);
    EXPECT_EQ(soft[0].ProductType, "");
    EXPECT_FALSE(soft[0].Source.has_value());

    shop->PurchaseSpecialItem("special_wood_a");
    ASSERT_EQ(special.size(), 1u);
    EXPECT_EQ(special[0].Id, "special_wood_a");
    EXPECT_TRUE(special[0].Success);
    EXPECT_FALSE(special[0].Source.has_value());
    EXPECT_EQ(changes, (std::vector<std::string>{"Crystals 80 HardShop/IAP", "Crystals -10 SoftShop/IAP", "Coins 100 SoftShop/IAP",
                                                 "Wood 25 SpecialShop/IAP"}));

    auto noAds = shop->PurchaseNoAds(data->NoAdsItemsData.Items[0]);
    store->Answer(true);
    loop.Step(1);
    EXPECT_TRUE(noAds.GetResult());
    EXPECT_EQ(interstitials->purchases, 1);
    EXPECT_EQ(hard.size(), 2u) << "no-ads publishes nothing";
    a->Dispose();
    b->Dispose();
    d->Dispose();
}

// Give brings the balance to exactly 9, one below the price of 10, and later to 10, so both sides
// of the limit are tested. It records ledger changes of its own, which is why `changes` is cleared
// after each use.
TEST_F(ShopPurchases, ASoftPurchaseShortOfThePriceDoesNothingThenWithEnoughPaysAndGives) {
    random->values = {0};
    StartShop();
    Give("Crystals", 9 - Amount("Crystals"));
    changes.clear();
    int published = 0;
    auto sub = shop->OnSoftCurrencyPurchaseAsObservable().Subscribe([&published](const CurrencyTransaction&) { ++published; });
    shop->PurchaseSoftCurrencyItem("soft_coins_a", 100);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(published, 0);
    Give("Crystals", 1);
    changes.clear();
    shop->PurchaseSoftCurrencyItem("soft_coins_a", 100);
    EXPECT_EQ(changes, (std::vector<std::string>{"Crystals -10 SoftShop/IAP", "Coins 100 SoftShop/IAP"}));
    EXPECT_EQ(published, 1);
    EXPECT_THROW(shop->PurchaseSoftCurrencyItem("nothing", 1), Engine::KeyNotFoundException);
    sub->Dispose();
}

// The rename has to come before StartShop and touches only this test's copy of the data. Both
// currencies are handed out so that a lack of money cannot decide the outcome. The Coins granted
// are the 5 passed by the caller, not the 100 used elsewhere, while the price stays at 10.
TEST_F(ShopPurchases, ASoftAndACardItemOfOneNameResolveToTheSoftOne) {
    random->values = {0};
    data->CardsData.Data[0].Data[0].Name = "soft_coins_a";
    StartShop();
    Give("Crystals", 100);
    Give("Coins", 100);
    changes.clear();
    shop->PurchaseSoftCurrencyItem("soft_coins_a", 5);
    EXPECT_EQ(changes, (std::vector<std::string>{"Crystals -10 SoftShop/IAP", "Coins 5 SoftShop/IAP"}));
}

// The first purchase takes the Free slot to RewardedAd and the second takes it to Refresh, each
// giving 25 Wood, hence 50. The third has to throw and give nothing. The state is saved as it
// changes, without a frame in between.
TEST_F(ShopPurchases, ASlotGoesFreeRewardedAdRefreshThenIsNotReady) {
    random->values = {0, 0, 0, 0};
    StartShop();
    auto& slot = *(*shop->GetSpecialItems())[0];
    std::vector<ShopSpecialItemStates> seen;
    auto sub = shop->OnSpecialItemStateChangeAsObservable().Subscribe(
        [&seen](const std::shared_ptr<ShopSpecialItemInfo>& info) { seen.push_back(info->State.Value()); });
    EXPECT_EQ(slot.State.Value(), ShopSpecialItemStates::Free);
    EXPECT_TRUE(shop->AnySpecialItemFree());
    shop->PurchaseSpecialItem("special_wood_a");
    shop->PurchaseSpecialItem("special_wood_a");
    EXPECT_EQ(seen, (std::vector<ShopSpecialItemStates>{ShopSpecialItemStates::RewardedAd, ShopSpecialItemStates::Refresh}));
    EXPECT_EQ(SavedStates()[0], ShopSpecialItemStates::Refresh);
    try {
        shop->PurchaseSpecialItem("special_wood_a");
        FAIL() << "a slot in Refresh is not for sale";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Special item with name special_wood_a is not ready");
    }
    EXPECT_EQ(Amount("Wood"), 50);
    EXPECT_EQ(shop->GetSpecialItem(slot.ItemId).Data->Name, "special_wood_a");
    sub->Dispose();
}

// At level 3 the amount is 10 + 5 * 3 = 25, and the price 25 * 0.5 = 12.5 becomes the whole number
// 13.
TEST_F(ShopPurchases, AmountAndPriceFollowTheShopLevel) {
    auto& item = data->SoftCurrencyData.Data[0].Data[0];
    item.AmountBase = 10;
    item.AmountPerLevel = 5;
    item.PricePerConsumable = 0.5f;
    weapon->level.SetValue(3);
    random->values = {0};
    StartShop();
    const auto& soft = (*shop->GetSoftCurrencyItems())[0];
    EXPECT_EQ(soft.Amount, 25);
    EXPECT_EQ(soft.Price, 13);
}

// The first four values serve the start, the third giving the Wood slot variant 1. The fifth, 1.5,
// is left for the redraw on the level change and picks the second soft set. Had the card set or
// the slots been drawn again too, the script would have run out and given 0, turning the saved
// variants from {1, 0} to {0, 0}.
TEST_F(ShopPurchases, ALevelRiseRedrawsTheSoftSetAndKeepsTheCardAndSlotDraws) {
    random->values = {0, 0, 1, 0, 1.5f};
    StartShop();
    EXPECT_EQ((*shop->GetSoftCurrencyItems())[0].Data->Name, "soft_coins_a");
    const int card = SavedCardIndex();
    const std::vector<int> variants = SavedVariants();
    EXPECT_EQ(variants, (std::vector<int>{1, 0}));
    weapon->level.SetValue(1);
    EXPECT_EQ((*shop->GetSoftCurrencyItems())[0].Data->Name, "soft_coins_b");
    EXPECT_EQ((*shop->GetSoftCurrencyItems())[0].Amount, 200);
    EXPECT_EQ(SavedCardIndex(), card);
    EXPECT_EQ(SavedVariants(), variants);
    EXPECT_EQ((*shop->GetCardItems())[1].Amount, 30) << "the card set keeps its draw, its amounts follow the level";
}

// The new Guid matches no row in the catalogue. One such pack is dropped with an error that names
// it, and the rest of the offer stays.
TEST_F(ShopPurchases, APackWhoseConsumableTheLevelLacksIsNotOffered) {
    data->HardCurrencyData.Data[0].Id = Consumables::ConsumablePersistenceId::CreateWithGuid(Core::Guid::NewGuid());
    LogCapture log;
    StartShop();
    EXPECT_EQ(Names(shop->GetHardCurrencyItems()), (std::vector<std::string>{"crystals_500_first", "crystals_1200"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'crystals_80'"));
}

// For a pack the crossed-out text is a plain amount, "1000", while for a no-ads item it is a
// dollar price, left empty when there is no discount.
TEST_F(ShopPurchases, ThePriceTextsOfPacksAndNoAdsItems) {
    StartShop();
    EXPECT_EQ((*shop->GetHardCurrencyItems())[0].Price, "$0.99");
    EXPECT_EQ((*shop->GetHardCurrencyItems())[1].CrossedOutPrice, "1000");
    ASSERT_EQ(shop->ShopNoAdsItemsDatas().size(), 2u);
    EXPECT_EQ(shop->ShopNoAdsItemsDatas()[0].Price, "$2.99");
    EXPECT_EQ(shop->ShopNoAdsItemsDatas()[0].CrossedOutPrice, "");
    EXPECT_EQ(shop->ShopNoAdsItemsDatas()[1].Price, "$4.99");
    EXPECT_EQ(shop->ShopNoAdsItemsDatas()[1].CrossedOutPrice, "$8.32");
}

// --- Countdowns -------------------------------------------------------------------------------

class ShopTimers : public ShopFixture {};

// StartShop steps one frame of 0.1 s, which is the 0.1 missing from both full times.
TEST_F(ShopTimers, TheFirstRunDrawsAndCountsTheFullTimes) {
    EXPECT_FALSE(shop);
    StartShop();
    EXPECT_EQ(SavedCardIndex(), 0);
    EXPECT_NEAR(shop->DailyTimeLeft().Value(), 86400 - 0.1, 1e-3);
    ASSERT_EQ(shop->GetSpecialItems()->size(), 2u);
    for (const auto& slot : *shop->GetSpecialItems()) {
        EXPECT_EQ(slot->State.Value(), ShopSpecialItemStates::Free);
        EXPECT_NEAR(shop->SpecialItemTimeLeft(*slot)->Value(), 14400 - 0.1, 1e-3);
    }
    EXPECT_EQ(SavedStates(), (std::vector<ShopSpecialItemStates>(2, ShopSpecialItemStates::Free)));
}

// After 3600 s the daily time still has 86400 - 3600 s to run, so the restart keeps the card draw
// and carries on the countdown instead of starting a new one.
TEST_F(ShopTimers, ARestartBeforeExpiryKeepsTheCardsAndTheirTimeAfterItRedrawsAndPublishes) {
    StartShop();
    Away(3600);
    Restart();
    EXPECT_EQ(SavedCardIndex(), 0);
    EXPECT_NEAR(shop->DailyTimeLeft().Value(), 86400 - 3600 - 0.1, 0.5);

    // Now the whole refresh time has passed. Restart is written out in steps here because the
    // redraw happens in RunAsync, and the subscription must already be in place to see it.
    Away(86400);
    Reopen();
    MakeShop();
    int updates = 0;
    auto sub = shop->OnCardItemsUpdateAsObservable().Subscribe([&updates](const Engine::Unit&) { ++updates; });
    shop->RunAsync().Forget();
    loop.Step(1);
    EXPECT_EQ(updates, 1);
    EXPECT_NEAR(shop->DailyTimeLeft().Value(), 86400 - 0.1, 1e-3);
    sub->Dispose();
}

// Follows the Wood slot through a run-out time, a bought-out Refresh and the return to Free, with
// an app restart at each stage.
TEST_F(ShopTimers, SlotsRefreshAcrossRestarts) {
    random->values = {0, 0, 0, 0};
    StartShop();
    // Every slot counts its full time from the first start, whatever its state.
    random->values = {0, 1, 0};
    // The script must be rewound, since `next` still stands where the first start left it. The
    // card set is only 14401 s into its 86400 s and draws nothing, so the 1 falls to the Wood
    // slot.
    random->next = 0;
    Away(14401);
    Restart();
    auto slot = (*shop->GetSpecialItems())[0];
    EXPECT_EQ(slot->Data->Name, "special_wood_b") << "a run-out slot redraws at once";
    EXPECT_EQ(SavedVariants()[0], 1);
    EXPECT_LT(shop->SpecialItemTimeLeft(*slot)->Value(), 0) << "it waits for Refresh";

    // Two purchases take the slot from Free to Refresh, and only then does a new full countdown
    // start, in place of the negative time it held while waiting.
    shop->PurchaseSpecialItem("special_wood_b");
    shop->PurchaseSpecialItem("special_wood_b");
    Frames(2);
    EXPECT_NEAR(shop->SpecialItemTimeLeft(*slot)->Value(), 14400, 0.25);

    // A live Refresh goes on after a restart; the Fuel slot, waiting Free since its redraw, redraws.
    int fuelRedraws = 0;
    Away(100);
    Reopen();
    MakeShop();
    auto sub = shop->OnSpecialItemUpdateAsObservable().Subscribe(
        [&fuelRedraws](const std::shared_ptr<ShopSpecialItemInfo>& info) { fuelRedraws += info->Data->Name == "special_fuel"; });
    shop->RunAsync().Forget();
    loop.Step(1);
    slot = (*shop->GetSpecialItems())[0];
    EXPECT_EQ(slot->State.Value(), ShopSpecialItemStates::Refresh);
    EXPECT_NEAR(shop->SpecialItemTimeLeft(*slot)->Value(), 14400 - 100 - 0.2, 0.5);
    EXPECT_EQ(fuelRedraws, 1);
    sub->Dispose();

    // The slot has about 14300 s left, so 14400 s away runs it out. A script of zeros makes the
    // redraw visible: the slot changes from special_wood_b back to special_wood_a.
    random->values = {0};
    random->next = 0;
    Away(14400);
    Restart();
    slot = (*shop->GetSpecialItems())[0];
    EXPECT_EQ(slot->State.Value(), ShopSpecialItemStates::Free);
    EXPECT_EQ(slot->Data->Name, "special_wood_a");
    EXPECT_EQ(SavedStates()[0], ShopSpecialItemStates::Free);
}

// The 600 frames move the UTC clock by 60 s while the pause holds the countdown. The next frame
// takes off those 60 s and its own 0.1 s, 60.1 in all: the countdown is measured against the
// clock, and a sum of frame times would have lost only 0.1.
TEST_F(ShopTimers, TimeScaleZeroHoldsTheCountdownsThenDropsTheHeldTimeInOneFrame) {
    StartShop();
    const double before = shop->DailyTimeLeft().Value();
    time->Pause();
    Frames(600);
    EXPECT_DOUBLE_EQ(shop->DailyTimeLeft().Value(), before);
    time->Resume();
    Frames(1);
    EXPECT_NEAR(shop->DailyTimeLeft().Value(), before - 60.1, 1e-2);
}

// --- Saved state ------------------------------------------------------------------------------

class ShopSaves : public ShopFixture {};

// The script gives the Wood slot variant 1 and is used up by the first start. A redraw after the
// restart would therefore give variant 0, so an unchanged list shows that the variants came from
// the save. One purchase leaves the slot at RewardedAd, a state that differs from the Free of a
// new slot.
TEST_F(ShopSaves, TheShopStateIsWrittenAndReadBack) {
    random->values = {0, 0, 1, 0};
    StartShop();
    shop->PurchaseSpecialItem("special_wood_b");
    const auto variants = SavedVariants();
    Restart();
    EXPECT_EQ(SavedVariants(), variants);
    EXPECT_EQ(SavedStates()[0], ShopSpecialItemStates::RewardedAd);
    EXPECT_EQ((*shop->GetSpecialItems())[0]->State.Value(), ShopSpecialItemStates::RewardedAd);
    EXPECT_EQ(SavedCardIndex(), 0);
}

// Everything is written before the shop starts, with times equal to the clock's start so that no
// countdown has run out and caused a redraw. Variant 5 does not exist in a slot of two and ends as
// 1, card index 7 lies beyond the single card set and ends as 0, and the third entry of the longer
// lists is dropped.
TEST_F(ShopSaves, SavedListsOfAnotherLengthOrWithBadIndicesAreFitted) {
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*shared, data->PersistenceId->Id());
    object->GetOrAdd<Persistence::ShopCardItemPersistentComponent>()->SetValue(7);
    object->GetOrAdd<Persistence::ShopCardItemsTimePersistentComponent>()->SetValue(Engine::FakeUtcClock::DefaultStartUnixSeconds);
    object->GetOrAdd<Persistence::ShopSpecialItemsPersistentComponent>()->SetValue(std::vector<int>{5, 0, 1});
    object->GetOrAdd<Persistence::ShopSpecialItemsStatePersistentComponent>()->SetValue(
        std::vector<ShopSpecialItemStates>(3, ShopSpecialItemStates::RewardedAd));
    object->GetOrAdd<Persistence::ShopSpecialItemsTimePersistentComponent>()->SetValue(
        std::vector<double>(3, Engine::FakeUtcClock::DefaultStartUnixSeconds));
    random->values = {0, 1};
    LogCapture log;
    StartShop();
    EXPECT_EQ(SavedVariants(), (std::vector<int>{1, 0}));
    EXPECT_EQ(SavedStates().size(), 2u);
    EXPECT_EQ(SavedCardIndex(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "hold 3 slots, the shop has 2"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "saved variant 5"));
    EXPECT_EQ((*shop->GetSpecialItems())[0]->Data->Name, "special_wood_b");
}

// --- Content checks ---------------------------------------------------------------------------

struct ContentCase {
    std::string name;
    // Breaks one thing in the test's own copy of the content.
    std::function<void(ShopData&, Consumables::ConsumablesData&)> spoil;
    // Text that the reported problem must contain, with the path and index of the broken field.
    std::string field;
};

std::ostream& operator<<(std::ostream& out, const ContentCase& c) { return out << c.name; }

// Needs only the content, so it goes without the saves and frame loop of ShopFixture.
class ShopContent : public ::testing::TestWithParam<ContentCase> {};

// The counts belong to the content folder and change with it. Four packs are stored although three
// are on offer, because two share a title.
TEST(ShopContentShipped, TheContentShopFitsTheLevelCatalogue) {
    auto data = LoadContentShopData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->HardCurrencyData.Data.size(), 4u);
    EXPECT_EQ(data->SpecialItemsData.Records.size(), 2u);
}

TEST_P(ShopContent, BadCatalogueIsRefusedNamingFileAndField) {
    auto data = LoadContentShopData();
    ASSERT_TRUE(data);
    auto consumables = std::make_shared<Consumables::ConsumablesData>();
    GetParam().spoil(*data, *consumables);
    // An empty catalogue lacks every price; the cases that are not about prices use no prices.
    auto problem = data->Problem(*consumables);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(GetParam().field), std::string::npos) << *problem;
}

// Empties the records but keeps them in place, so that neither a missing price nor a missing
// record is reported ahead of the problem a case is about.
void NoPrices(ShopData& data) {
    for (auto* sets : {&data.SoftCurrencyData, &data.CardsData})
        for (auto& record : sets->Data)
            record.Data.clear();
}

// Most cases call NoPrices first and then do their own damage. The last one leaves the data whole,
// so that the empty catalogue alone is at fault and the first soft item's price id is named.
INSTANTIATE_TEST_SUITE_P(
    Shop, ShopContent,
    ::testing::Values(
        ContentCase{"EmptySoftCatalogue", [](ShopData& d, auto&) { NoPrices(d); d.SoftCurrencyData.Data.clear(); },
                    "_softCurrencyData._data: expected at least one record"},
        ContentCase{"EmptyCardCatalogue", [](ShopData& d, auto&) { NoPrices(d); d.CardsData.Data.clear(); },
                    "_cardsData._data: expected at least one record"},
        ContentCase{"CardRefreshOfZero", [](ShopData& d, auto&) { NoPrices(d); d.CardsData.RefreshTime = 0; },
                    "_cardsData._refreshTime"},
        ContentCase{"SlotWithoutVariants", [](ShopData& d, auto&) { NoPrices(d); d.SpecialItemsData.Records[1].Data.clear(); },
                    "_specialItemsData._records[1]._data: expected at least one variant"},
        ContentCase{"SlotRefreshBelowZero", [](ShopData& d, auto&) { NoPrices(d); d.SpecialItemsData.Records[0].RefreshTime = -1; },
                    "_specialItemsData._records[0]._refreshTime"},
        ContentCase{"PriceOutsideTheCatalogue", [](ShopData&, auto&) {}, "ShopData.asset.json: _softCurrencyData._data[0]._data[0]._priceId"}),
    [](const auto& info) { return info.param.name; });

// The crossed-out price is the one from which the discount leads to the real price: 4.99 / (1 -
// 0.40) = 8.3167, shown as $8.32. Discounts of 0 and 100 give an empty text; at 100 the division
// would be by zero.
TEST(ShopPrices, PriceTexts) {
    EXPECT_EQ(PriceText(4.99f), "$4.99");
    EXPECT_EQ(PriceText(0.99f), "$0.99");
    EXPECT_EQ(CrossedOutPriceText(4.99f, 40), "$8.32");
    EXPECT_EQ(CrossedOutPriceText(4.99f, 0), "");
    EXPECT_EQ(CrossedOutPriceText(4.99f, 100), "");
}

} // namespace
} // namespace Tarnvale::Shop::Testing
