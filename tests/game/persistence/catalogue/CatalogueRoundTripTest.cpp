/*
 * Sends the registered catalogue components through reading and writing, driven by one table. Each
 * row is framed as a file with one object, read by the converter and written back, and the text
 * must come out unchanged. Two more checks guard the table itself: no row value may equal a
 * default, since a lost member would then go unnoticed, and every registered class except
 * ObservableValuePersistentComponent needs a row. A new catalogue class therefore needs a new row
 * here.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/reflect/ReadContext.h"
#include "game/persistence/catalogue/ConsumableAmountPersistentComponent.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/persistence/catalogue/CatalogueTestSupport.h"

namespace Tarnvale::Persistence {
namespace {

using namespace CatalogueTesting;

struct CatalogueRow {
    // Used three ways: as N in the file text, as the class name once PersistentComponent is added,
    // and as the test's name. It must match the class name exactly.
    std::string name;    // the save name
    // Compared as text, so it has to follow the writer's own form: no spaces, and a decimal point
    // in floating-point values, as in 20.0.
    std::string members; // non-default values of every saved member, in declaration order
};

void PrintTo(const CatalogueRow& row, std::ostream* os) {
    *os << row.name;
}

// The table is built on first use and then shared, so the parametrised tests and the coverage
// check see the same rows.
const std::vector<CatalogueRow>& Rows() {
    // JSON allows only text as keys, so number-like keys such as the 3 in Turrets stand in quotes.
    // Health needs a MaxShield above zero, or the writer would leave its shield members out. Rows
    // with empty braces have no member to compare and show only that the component itself
    // survives.
    static const std::vector<CatalogueRow> rows = {
        {"ConsumableAmount", R"({"V":12})"},
        {"ConsumableAmountByName", R"({"Amount":{"Gold":3,"Wood":7}})"},
        {"Pickup", R"({"V":true})"},
        {"PlayerSpawner", R"({"V":2})"},
        {"EnemySpawner", R"({"V":5})"},
        {"EquipmentLevel", R"({"V":3})"},
        {"Upgrade", R"({"V":4})"},
        {"CraftState", R"({"V":2})"},
        {"CraftTime", R"({"V":1234.5})"},
        {"CraftAmount", R"({"V":6})"},
        {"UnlockBuildingState", R"({"V":3})"},
        {"UnlockTime", R"({"V":99.25})"},
        {"UpgradeState", R"({"V":1})"},
        {"UpgradeTime", R"({"V":17.5})"},
        {"Expedition", R"({"V":7})"},
        {"ExpeditionCompleted", R"({"V":2})"},
        {"ExpeditionChest", R"({"V":9})"},
        {"ExpeditionChestCollected", R"({"V":true})"},
        {"ExpeditionZoneSelectionIndex", R"({"V":1})"},
        {"SpawnerAmount", R"({"V":11})"},
        {"SpawnerHealth", R"({"V":0.75})"},
        {"SpawnerIndex", R"({"V":3})"},
        {"Door", R"({"V":true})"},
        {"Puzzle", R"({"V":true})"},
        {"PuzzleWork", R"({"V":true})"},
        {"Cutscene", R"({"V":true})"},
        {"LiveopsOneTimeTrigger", R"({"V":true})"},
        {"AdOffer", R"({"V":true})"},
        {"ShopCardItem", R"({"V":4})"},
        {"ShopCardItemsTime", R"({"V":1700000000.5})"},
        {"ShopSpecialItems", R"({"V":[3,1,2]})"},
        {"ShopSpecialItemsTime", R"({"V":[10.5,20.0]})"},
        {"ShopSpecialItemsState", R"({"V":[0,2,1]})"},
        {"DropPickupable", R"({"V":true})"},
        {"MiniMissionLevel", R"({"V":2})"},
        {"MissionLevel", R"({"V":8})"},
        {"TutorialNotification", R"({"V":true})"},
        {"WeaponCollect", R"({"V":true})"},
        {"WeaponLevel", R"({"V":5})"},
        {"Weapon", R"({"V":"Crossbow"})"},
        {"ExpeditionPlayedCount", R"({"PlayedCountByKeyIndex":{"1":2,"4":5}})"},
        {"ExpeditionPlayerDied", R"({})"},
        {"ExpeditionNewRun", R"({})"},
        {"ExpeditionsTutorialStep",
         R"({"Expeditions":{"2":{"PickupsCompleted":true,"SurvivalsCompleted":true,"CollectCompleted":true}}})"},
        {"ExpeditionAnalytics", R"({"PlayedAmount":[1,2],"CompletedAmount":[3]})"},
        {"Survivor", R"({"IsUnlocked":true})"},
        {"Health", R"({"V":42.5,"ShieldPoints":3.0,"MaxShield":5.0})"},
        {"Weapons", R"({"Weapons":["Axe","Bow"]})"},
        {"DamageBooster",
         R"({"IsFirstDamageBoost":true,"ItWasStarting":true,"StartBoostShowTime":10.5,"StartBoostActiveTime":20.25})"},
        {"ShieldBooster", R"({"IsFirstTime":true})"},
        {"SpeedUpBooster", R"({"IsFirstTime":true,"ActiveTime":30.5})"},
        {"CollectorBuilding", R"({"State":1,"StartTime":100.5,"CurrentWorkTime":4.5})"},
        {"Trade",
         R"({"TradePersistentList":[{"Name":"Fish","State":2,"StartTime":7.5,"OneTimeComplete":true,"TutorialUnlocked":true}]})"},
        {"UnlockBuildingConsumables", R"({"Amounts":[5,0,2]})"},
        {"Dialog", R"({"FirstInteraction":true,"IsCompleted":true,"IsDeactive":true})"},
        {"Tutorial", R"({"Step":3,"Progress":2})"},
        {"TutorialAnalytics", R"({"MissionId":"m-7"})"},
        {"Resource",
         R"({"ResourceRVs":[{"Id":"r1","MissionId":"m1","Name":"Stone","Amount":4,"SetValueFromField":true,)"
         R"("FieldAmount":9,"PositionX":1.5,"PositionY":-2.0,"PositionZ":3.25}]})"},
        {"ResourceWorldObject", R"({"Resources":[{"Guid":"g1","Name":"Tree","Amount":2,"Pickupped":true}]})"},
        {"OneTimeWeapon", R"({"IsFirstTime":true,"WorldObjectIdHash":-12345,"TimeLeft":8.5})"},
        {"Turret", R"({"Turrets":{"3":1.5}})"},
        {"QuestProgress", R"({"IsComplete":true,"Progress":6})"},
        {"QuestsAllProgress",
         R"({"DailyProgress":1,"WeeklyProgress":2,"DailyQuestsLooted":[3],"WeeklyQuestsLooted":[4,5]})"},
        {"QuestsTime", R"({"DailyStartTime":1700000000,"WeeklyStartTime":1690000000})"},
        {"QuestAnalytics",
         R"({"DailyStartTime":1,"WeeklyStartTime":2,"DailyCompletedAmount":3,"WeeklyCompletedAmount":4,)"
         R"("CurrentDay":5,"CurrentWeek":6})"},
        {"ShopHardCurrencyPurchases", R"({"PurchasedProductIds":["gems_s","gems_l"]})"},
        {"LiveopsInAppOffer",
         R"({"PurchasedPacks":[{"PackId":"p1","TimesPurchased":2,"FirstPurchaseTimestamp":5000000000,)"
         R"("LastPurchaseTimestamp":5000000500}],"PurchaseHistory":[{"PackId":"p1","PurchaseTimestamp":5000000500,)"
         R"("ProductAmount":3,"ProductId":"gems"}],"ActivePacks":[{"PackId":"p2","AddedTimestamp":5000000600,)"
         R"("IsPurchased":true}]})"},
        {"LiveopsSessions", R"({"Sessions":4})"},
        {"Interstitial", R"({"Sessions":3,"FirstTimePromo":true,"SkipPromoSessions":2,"IsBought":true})"},
        {"RateUs", R"({"HasShowed":true,"SkipRateUsSessions":3,"FirstShown":true})"},
        {"PushNotifications", R"({"NameHashToId":{"-5":2,"7":1}})"},
        {"FillingTest", R"({"Test":{"a":{"Test1":"1","Test2":"2","Test3":"3","Test4":"4"}}})"},
    };
    return rows;
}

// Builds the same shape that the writer gives, so input and output compare as one string. The row
// Door, with V true, becomes an object with GUID 1 and P 1 whose only component has N Door and C
// holding V true.
std::string FileWith(const CatalogueRow& row) {
    return R"([{"I":")" + Guid(1) + R"(","P":1,"C":[{"N":")" + row.name + R"(","C":)" + row.members + "}]}]";
}

class CatalogueRoundTrip : public ::testing::TestWithParam<CatalogueRow> {};

TEST_P(CatalogueRoundTrip, ReadsAndWritesBackEveryMemberInOrder) {
    const auto& row = GetParam();
    const std::string text = FileWith(row);
    // Collected only to explain a failure; the first message is printed if the object comes back
    // null.
    std::vector<std::string> messages;
    auto objects = Converter().ReadFile(text, "catalogue.json", &messages);
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->size(), 1u);
    // An entry can be null although the list itself was read, so it is checked apart from the
    // size.
    ASSERT_TRUE(objects->front()) << (messages.empty() ? "" : messages.front());
    // One text compare covers values, member order and number form. A member lost on reading would
    // come back as its default or not at all, and the next test makes sure that either shows as a
    // difference.
    EXPECT_EQ(Write(*objects), text);
}

TEST_P(CatalogueRoundTrip, RowDiffersFromDefaultsInEveryMember) {
    const auto& row = GetParam();
    // Door, for example, becomes Tarnvale.Persistence.DoorPersistentComponent. A misspelt row name
    // ends at the null check below.
    const auto* entry = GameRegistry()->FindByFullName("Tarnvale.Persistence." + row.name + "PersistentComponent");
    ASSERT_NE(entry, nullptr);
    auto object = MakeObject(1);
    // The class is known only through its registry entry at run time, so the component is created
    // there and bound by hand instead of through the typed Add.
    object->Bindings().push_back({std::string(), entry->create()});
    // Writing a fresh component shows its defaults in the writer's own form, ready to compare with
    // the row.
    const auto defaults = nlohmann::ordered_json::parse(Write({object}));
    const auto expected = nlohmann::ordered_json::parse(row.members);
    // A component that is left out at its defaults, such as one with an empty map, gives an empty
    // list with nothing to index, so an empty object takes its place. The conditional yields a
    // temporary, which the reference keeps alive.
    const auto& written = defaults.empty() ? nlohmann::ordered_json::object() : defaults[0]["C"][0]["C"];
    // A member absent from the written defaults counts as different, as the shield members of a
    // fresh Health do. The contains check must come first, because operator[] on a const json
    // needs the key to exist.
    for (const auto& [key, value] : expected.items())
        EXPECT_TRUE(!written.contains(key) || written[key] != value) << key << " is a default value";
}

// Row names become test names, so a second row with the same name would be rejected by googletest.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueRoundTrip, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return info.param.name; });

TEST(Catalogue, EveryRegisteredClassHasARow) {
    std::set<std::string> rows;
    for (const auto& row : Rows())
        rows.insert(row.name + "PersistentComponent");
    for (const auto& entry : GameRegistry()->Entries())
        if (entry->className != "ObservableValuePersistentComponent") {
            EXPECT_TRUE(rows.count(entry->className)) << entry->className << " has no round-trip row";
        }
    // The loop finds classes without a row; the count finds rows beyond the registered classes,
    // such as a repeated one. The 1 is ObservableValuePersistentComponent, which the loop skips.
    EXPECT_EQ(GameRegistry()->Entries().size(), Rows().size() + 1);
}

// Only PersistentComponent is cut from the end, so UnlockBuildingStatePersistentComponent keeps
// its State.
TEST(Catalogue, SaveNamesDropTheSuffix) {
    EXPECT_EQ(Converter().SaveNameOf(TutorialPersistentComponent()), "Tutorial");
    EXPECT_EQ(Converter().SaveNameOf(UnlockBuildingStatePersistentComponent()), "UnlockBuildingState");
    EXPECT_EQ(Converter().SaveNameOf(InterstitialPersistentComponent()), "Interstitial");
    EXPECT_EQ(Converter().SaveNameOf(ConsumableAmountPersistentComponent()), "ConsumableAmount");
}

} // namespace
} // namespace Tarnvale::Persistence
