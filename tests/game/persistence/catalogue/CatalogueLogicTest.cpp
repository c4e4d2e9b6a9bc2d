/*
 * Checks what the game's saved components do beyond plain reading and writing: which ones the
 * writer leaves out, what values records get for members absent from the file, when a change
 * raises a save request, and how shop and live-ops purchases are kept. Written text is compared
 * whole, so member order and number form count. The request tests attach a counter to a component,
 * change the component, then compare the counts. The live-ops tests share a fixture whose clock is
 * a plain variable that they move by hand.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/persistence/catalogue/ConsumableAmountByNamePersistentComponent.h"
#include "game/persistence/catalogue/ConsumableAmountPersistentComponent.h"
#include "game/persistence/catalogue/ExpeditionPersistentComponents.h"
#include "game/persistence/catalogue/LiveopsInAppOfferPersistentComponent.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/persistence/catalogue/QuestPersistentComponents.h"
#include "game/persistence/catalogue/ResourcePersistentComponents.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"
#include "game/persistence/catalogue/ShopHardCurrencyPurchasesPersistentComponent.h"
#include "tests/game/persistence/catalogue/CatalogueTestSupport.h"

namespace Tarnvale::Persistence {
namespace {

using namespace CatalogueTesting;
using Ids = std::vector<std::string>;

/// Counts the save requests a component raises.
struct Requests {
    int forced = 0;
    int plain = 0;
    // The callback captures this, so the counter has to stay alive and in place while the
    // component can still raise requests. Changes made before the call are not counted.
    void Watch(PersistentComponent& component) {
        // The conditional picks the counter itself, not a copy of its value, so the increment
        // lands in the chosen field.
        component.SetOnPropertyChanged([this](bool force) { ++(force ? forced : plain); });
    }
};

// Wraps the one object in a list, so the result is a whole file text with its outer brackets; an
// object with nothing to save gives an empty list.
std::string MembersOf(const std::shared_ptr<PersistentObject>& object) {
    return Write({object});
}

// --- what the writer leaves out ---------------------------------------------------------------

struct WrittenRow {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    std::string name;
    std::function<void(PersistentObject&)> fill;
    std::string members; // empty: the object is left out
};

// googletest finds this by argument-dependent lookup, so it must stay in the row's namespace;
// without it a failure would print the row's raw bytes.
void PrintTo(const WrittenRow& row, std::ostream* os) {
    *os << row.name;
}

class CatalogueWritten : public ::testing::TestWithParam<WrittenRow> {};

TEST_P(CatalogueWritten, WritesOnlyWhatIsWorthSaving) {
    // MakeObject uses WorldObject unless told otherwise, which the file text shows as P 1.
    auto object = MakeObject(1);
    GetParam().fill(*object);
    const std::string text = MembersOf(object);
    if (GetParam().members.empty())
        EXPECT_EQ(text, "[]");
    else
        EXPECT_EQ(text, R"([{"I":")" + Guid(1) + R"(","P":1,"C":[)" + GetParam().members + "]}]");
}

// The rows separate a default value from an absent one. A zero amount is still written, as V 0,
// and ExpeditionPlayerDied is written though it has no members. An empty amount map and a Turrets
// member never set are left out, but a Turrets map that exists and is empty is written. The
// lambdas take auto&, so o has a dependent type and Add needs the word template before it.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CatalogueWritten,
    ::testing::Values(
        WrittenRow{"amount_zero", [](auto& o) { o.template Add<ConsumableAmountPersistentComponent>(); },
                   R"({"N":"ConsumableAmount","C":{"V":0}})"},
        WrittenRow{"amount_negative",
                   [](auto& o) { o.template Add<ConsumableAmountPersistentComponent>()->SetValue(-3); },
                   R"({"N":"ConsumableAmount","C":{"V":-3}})"},
        WrittenRow{"amount_one", [](auto& o) { o.template Add<ConsumableAmountPersistentComponent>()->SetValue(1); },
                   R"({"N":"ConsumableAmount","C":{"V":1}})"},
        WrittenRow{"health_without_shield",
                   [](auto& o) {
                       auto health = o.template Add<HealthPersistentComponent>();
                       health->SetHealth(40);
                       // Set, yet missing from the expected text: with MaxShield still 0, neither
                       // shield member is written.
                       health->ShieldPoints = 2;
                       health->MaxHealth = 100;
                   },
                   R"({"N":"Health","C":{"V":40.0}})"},
        WrittenRow{"health_with_shield",
                   [](auto& o) {
                       auto health = o.template Add<HealthPersistentComponent>();
                       health->SetHealth(40);
                       health->ShieldPoints = 2;
                       // The one difference from the row before. A MaxShield of 5 brings both
                       // shield members into the text.
                       health->MaxShield = 5;
                       // Set in both health rows and present in neither text: MaxHealth is not
                       // saved.
                       health->MaxHealth = 100;
                   },
                   R"({"N":"Health","C":{"V":40.0,"ShieldPoints":2.0,"MaxShield":5.0}})"},
        WrittenRow{"amounts_by_name_empty",
                   [](auto& o) { o.template Add<ConsumableAmountByNamePersistentComponent>(); }, ""},
        WrittenRow{"played_count_empty",
                   [](auto& o) { o.template Add<ExpeditionPlayedCountPersistentComponent>(); }, ""},
        WrittenRow{"turrets_null", [](auto& o) { o.template Add<TurretPersistentComponent>(); }, ""},
        WrittenRow{"turrets_empty",
                   [](auto& o) { o.template Add<TurretPersistentComponent>()->Turrets.emplace(); },
                   R"({"N":"Turret","C":{"Turrets":{}}})"},
        WrittenRow{"empty_beside_kept",
                   [](auto& o) {
                       // This component is left out for its empty map, but the object stays
                       // because of the second one, and the list must close up without a stray
                       // comma.
                       o.template Add<ConsumableAmountByNamePersistentComponent>();
                       o.template Add<ExpeditionPlayerDiedPersistentComponent>();
                   },
                   R"({"N":"ExpeditionPlayerDied","C":{}})"}),
    [](const auto& info) { return info.param.name; });

// --- records with reactive state --------------------------------------------------------------

TEST(CatalogueRecords, TradeReadFromAFileKeepsItsStateInThePropertyAndNoTimer) {
    // State 1 is Work. The record names neither StartTime nor TimeLeft, so the checks on those two
    // show what a missing member reads as.
    const std::string text = R"([{"I":")" + Guid(1) +
                             R"(","P":1,"C":[{"N":"Trade","C":{"TradePersistentList":[{"Name":"Fish","State":1}]}}]}])";
    auto objects = Converter().ReadFile(text, "trade.json");
    // The order of the three checks matters: the result may be empty, the list may have another
    // size, and an entry may be null.
    ASSERT_TRUE(objects && objects->size() == 1 && objects->front());
    auto trade = objects->front()->First<TradePersistentComponent>();
    ASSERT_TRUE(trade->TradePersistentList && trade->TradePersistentList->size() == 1);
    const auto& record = trade->TradePersistentList->front();
    EXPECT_EQ(record.StateProperty().Value(), TradeBuildingState::Work);
    EXPECT_EQ(record.TimeLeft.Value(), -1.0);
    EXPECT_EQ(record.StartTime, -1.0) << "a trade saved without a start time has not started";
}

// The file gives State and CurrentWorkTime only, so StartTime keeps its default of -1. A default
// of 0 could not be told from a start at time zero.
TEST(CatalogueRecords, ACollectorSavedWithoutAStartTimeHasNotStarted) {
    const std::string text = R"([{"I":")" + Guid(1) +
                             R"(","P":1,"C":[{"N":"CollectorBuilding","C":{"State":1,"CurrentWorkTime":2.5}}]}])";
    auto objects = Converter().ReadFile(text, "collector.json");
    ASSERT_TRUE(objects && objects->size() == 1 && objects->front());
    auto collector = objects->front()->First<CollectorBuildingPersistentComponent>();
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(collector->StartTime, -1.0);
    EXPECT_EQ(collector->CurrentWorkTime(), 2.5f);
}

// 4102444800 is above 2147483647, the largest signed 32-bit value, so it survives only in a 64-bit
// member. 1700000000 still fits in 32 bits and stands for the values of older files. Writing back
// must give the same digits for both.
TEST(CatalogueRecords, QuestPeriodStartsKeepTimesPast2038AndReadOld32BitValues) {
    const std::string text = R"([{"I":")" + Guid(1) +
                             R"(","P":1,"C":[{"N":"QuestsTime","C":{"DailyStartTime":4102444800,"WeeklyStartTime":1700000000}}]}])";
    auto objects = Converter().ReadFile(text, "quests.json");
    ASSERT_TRUE(objects && objects->size() == 1 && objects->front());
    auto times = objects->front()->First<QuestsTimePersistentComponent>();
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->DailyStartTime, 4102444800LL);
    EXPECT_EQ(times->WeeklyStartTime, 1700000000LL);
    EXPECT_EQ(Write(*objects), text);
}

TEST(CatalogueRecords, CollectorStateChangesReachItsProperty) {
    CollectorBuildingPersistentComponent collector;
    EXPECT_EQ(collector.State(), CollectorBuildingState::Work);
    std::vector<CollectorBuildingState> seen;
    // Subscribing delivers the current value at once, so seen starts with Work before any change
    // is made.
    auto subscription = collector.StateProperty().AsObservable().Subscribe([&](auto state) { seen.push_back(state); });
    collector.SetState(CollectorBuildingState::Done);
    EXPECT_EQ(seen, (std::vector{CollectorBuildingState::Work, CollectorBuildingState::Done}));
    // Ends the subscription while seen, which the lambda holds by reference, is still alive.
    subscription->Dispose();
}

// --- save requests ----------------------------------------------------------------------------

TEST(CatalogueRequests, TutorialStepsRaiseARequestPerChange) {
    TutorialPersistentComponent tutorial;
    Requests requests;
    requests.Watch(tutorial);
    tutorial.SetStep(2);
    // Setting the same value again must raise nothing: the first SetStep counts 1, this one 0 and
    // SetProgress 1, which makes the 2 expected below.
    tutorial.SetStep(2);
    tutorial.SetProgress(5);
    EXPECT_EQ(requests.plain, 2);
}

TEST(CatalogueRequests, NoAdsPurchaseIsForcedToDiskOnChange) {
    InterstitialPersistentComponent interstitial;
    Requests requests;
    requests.Watch(interstitial);
    interstitial.Sessions = 4; // counters stay plain
    interstitial.SetIsBought(true);
    // Only the change from false to true forces a save, so the repeat leaves the count at 1.
    interstitial.SetIsBought(true);
    EXPECT_TRUE(interstitial.IsBought());
    EXPECT_EQ(requests.forced, 1);
}

// --- shop purchases ---------------------------------------------------------------------------

struct PurchaseRow {
    std::string name;
    // No value stands for a list that is absent, which is not the same input as an empty list.
    std::optional<Ids> set;
    // What the getter must give afterwards: the first occurrence of each id, in the order set.
    Ids stored;
};

void PrintTo(const PurchaseRow& row, std::ostream* os) {
    *os << row.name;
}

class ShopPurchases : public ::testing::TestWithParam<PurchaseRow> {};

// One call gives exactly one forced request, however many ids it stores, and also when the list is
// absent and nothing is stored.
TEST_P(ShopPurchases, StoresEachNonEmptyIdOnceInOrderAndForcesASave) {
    ShopHardCurrencyPurchasesPersistentComponent shop;
    Requests requests;
    requests.Watch(shop);
    shop.SetPurchasedProductIds(GetParam().set);
    EXPECT_EQ(shop.PurchasedProductIds(), GetParam().stored);
    EXPECT_EQ(requests.forced, 1);
}

// In the first row the empty id is dropped and the second a is a repeat, which leaves a, b. The c,
// a, b row would fail if the ids were sorted.
INSTANTIATE_TEST_SUITE_P(Catalogue, ShopPurchases,
                         ::testing::Values(PurchaseRow{"duplicates_and_empty", Ids{"a", "", "b", "a"}, Ids{"a", "b"}},
                                           PurchaseRow{"absent_list", std::nullopt, Ids{}},
                                           PurchaseRow{"kept_order", Ids{"c", "a", "b"}, Ids{"c", "a", "b"}}),
                         [](const auto& info) { return info.param.name; });

TEST(ShopPurchasesAdd, RefusesEmptyAndKnownIdsAndAppendsNewOnes) {
    ShopHardCurrencyPurchasesPersistentComponent shop;
    EXPECT_TRUE(shop.PurchasedProductIds().empty()) << "an empty list is made on first read";
    shop.SetPurchasedProductIds(Ids{"a", "", "b", "a"});
    Requests requests;
    // Watching starts after the list is set, so the forced request of that call is not counted and
    // the counts below come from AddPurchase alone.
    requests.Watch(shop);
    // b is already stored and the next id is empty; both are refused with false and cost no
    // request.
    EXPECT_FALSE(shop.AddPurchase("b"));
    EXPECT_FALSE(shop.AddPurchase(""));
    EXPECT_EQ(requests.forced, 0);
    EXPECT_TRUE(shop.AddPurchase("c"));
    EXPECT_EQ(shop.PurchasedProductIds(), (Ids{"a", "b", "c"}));
    EXPECT_EQ(requests.forced, 1) << "a purchase reaches the disk at once";
}

// --- live-ops packs ---------------------------------------------------------------------------

class LiveopsPacks : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads the fixture's now at every call, so a test moves time by changing that
        // variable.
        offer.SetClock([this] { return now; });
        requests.Watch(offer);
    }
    // Keeps the order that GetActivePacks gives, so comparing the result checks order as well as
    // content.
    Ids ActiveIds() const {
        Ids ids;
        for (const auto& pack : offer.GetActivePacks())
            ids.push_back(pack.PackId);
        return ids;
    }

    LiveopsInAppOfferPersistentComponent offer;
    Requests requests;
    // Beyond the 32-bit range, so a timestamp cut to 32 bits would show up in the compared
    // records.
    std::int64_t now = 5000000000;
};

// The first purchase makes a record with both times at 5000000000. The second, 60 later, raises
// the count to 2 and moves only the last-purchase time, to 5000000060. The history gets an entry
// for each purchase instead, with its own time and amount.
TEST_F(LiveopsPacks, TwoPurchasesOfAPackCountOnOneRecord) {
    offer.AddActivePack("p");
    offer.RecordPurchase("p", "gems", 3);
    now += 60;
    offer.RecordPurchase("p", "gems", 5);
    ASSERT_EQ(offer.PurchasedPacks.size(), 1u);
    EXPECT_EQ(offer.PurchasedPacks[0], (LiveopsInAppOfferPurchasedPack{"p", 2, 5000000000, 5000000060}));
    ASSERT_EQ(offer.PurchaseHistory.size(), 2u);
    EXPECT_EQ(offer.PurchaseHistory[1], (LiveopsInAppOfferPurchaseRecord{"p", 5000000060, 5, "gems"}));
    // The pack was active before it was bought, so RecordPurchase has to mark the active entry as
    // well.
    EXPECT_TRUE(offer.ActivePacks[0].IsPurchased);
    EXPECT_TRUE(offer.HasPurchased("p"));
    EXPECT_EQ(offer.GetTimesPurchased("q"), 0);
    EXPECT_EQ(requests.forced, 2) << "every purchase is forced to disk";
}

// Here the order is reversed: old is bought before it becomes active, so AddActivePack has to look
// up past purchases and start its entry as purchased. Adding new twice leaves one entry.
TEST_F(LiveopsPacks, AddingAnActivePackIsIdempotentAndRemembersPurchases) {
    offer.RecordPurchase("old", "gems", 1);
    offer.AddActivePack("new");
    offer.AddActivePack("new");
    offer.AddActivePack("old");
    EXPECT_EQ(ActiveIds(), (Ids{"new", "old"}));
    EXPECT_FALSE(offer.ActivePacks[0].IsPurchased);
    EXPECT_TRUE(offer.ActivePacks[1].IsPurchased);
    EXPECT_TRUE(offer.HasUnpurchasedActivePacks());
    const auto unpurchased = offer.GetUnpurchasedActivePacks();
    ASSERT_EQ(unpurchased.size(), 1u);
    EXPECT_EQ(unpurchased[0].PackId, "new");
    // Only old is left after this, and it is purchased, so nothing unpurchased remains.
    offer.RemoveActivePack("new");
    EXPECT_FALSE(offer.HasUnpurchasedActivePacks());
}

TEST_F(LiveopsPacks, CleanupKeepsTheFirstRecordOfEachPack) {
    // The entries go straight into the list because AddActivePack adds no pack twice and could not
    // build this state.
    for (const char* id : {"a", "b", "a", "c", "b"})
        offer.ActivePacks.push_back({id, 0, false});
    offer.CleanupDuplicates();
    EXPECT_EQ(ActiveIds(), (Ids{"a", "b", "c"}));
}

TEST_F(LiveopsPacks, OrderedListsAreNewestFirstAndStable) {
    // a and c share the time 10 and must keep their stored order behind b at 30, which gives b, a,
    // c.
    offer.PurchaseHistory = {{"a", 10, 1, "x"}, {"b", 30, 1, "x"}, {"c", 10, 1, "x"}};
    // The first-purchase times are all 0, so only the last-purchase time, the final value of each
    // record, can give the expected order.
    offer.PurchasedPacks = {{"a", 1, 0, 10}, {"b", 1, 0, 30}, {"c", 1, 0, 10}};
    Ids history;
    for (const auto& record : offer.GetPurchaseHistoryOrdered())
        history.push_back(record.PackId);
    Ids packs;
    for (const auto& record : offer.GetPurchasedPacksOrdered())
        packs.push_back(record.PackId);
    EXPECT_EQ(history, (Ids{"b", "a", "c"}));
    EXPECT_EQ(packs, (Ids{"b", "a", "c"}));
}

} // namespace
} // namespace Tarnvale::Persistence
