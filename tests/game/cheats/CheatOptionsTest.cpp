/*
 * Checks the debug options that CheatOptions offers to the console: each one's kind, category and
 * sort, the starting values, and the events its buttons raise. The table test looks options up by
 * name and so cannot notice an extra one; the total in the defaults test closes that gap. A new
 * option therefore needs both a table row and a higher total.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DebugOptions.h"
#include "game/cheats/CheatOptions.h"

namespace Tarnvale::Project::Cheats {
namespace {

using Kind = Engine::DebugOption::Kind;

// An empty sort means the option has no priority at all, which is not the same as priority 0, the
// first place in several categories.
struct OptionRow {
    const char* name;
    Kind kind;
    const char* category;
    std::optional<int> sort;
};

class CheatOptionsTable : public ::testing::TestWithParam<OptionRow> {};

TEST_P(CheatOptionsTable, TheOptionStandsWithItsKindCategoryAndSort) {
    CheatOptions options;
    const OptionRow& row = GetParam();
    const Engine::DebugOption* option = options.Find(row.name);
    // Stops here for an unknown name, since the checks below read through the pointer.
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->Type, row.kind);
    EXPECT_EQ(option->Category, row.category);
    EXPECT_EQ(option->Priority, row.sort);
}

// Sorts need not be unique within a category: EndPoint_Change and TimeScale_Change both expect 7
// under Tutorial. Each name also becomes part of a test name, so it has to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    CheatOptions, CheatOptionsTable,
    ::testing::Values(OptionRow{"ConsumableName", Kind::Text, "Consumables", 0}, OptionRow{"ConsumableAmount", Kind::Int, "Consumables", 1},
                      OptionRow{"EquipmentName", Kind::Text, "Equipments", 0}, OptionRow{"EquipmentUpgradeLevel", Kind::Int, "Equipments", 1},
                      OptionRow{"LiveopsPackId", Kind::Text, "Liveops", 0}, OptionRow{"FillingAmount", Kind::Int, "Persistence", 3},
                      OptionRow{"Tutorial", Kind::Int, "Tutorial", 0}, OptionRow{"TutorialInfoEnable", Kind::Toggle, "Tutorial", 8},
                      OptionRow{"Consumable_Add", Kind::Button, "Consumables", 2}, OptionRow{"Consumable_Reset_All", Kind::Button, "Consumables", 3},
                      OptionRow{"UI_Disable", Kind::Button, "Creatives", 1}, OptionRow{"AD_Disable", Kind::Button, "Creatives", 2},
                      OptionRow{"EquipmentsLevel_Change", Kind::Button, "Equipments", 2}, OptionRow{"RateUs", Kind::Button, "Equipments", 3},
                      OptionRow{"Expeditions_Selection_Screen", Kind::Button, "Expeditions", 1},
                      OptionRow{"Expeditions_Mines_Load", Kind::Button, "Expeditions", 2},
                      OptionRow{"Expeditions_City_Load", Kind::Button, "Expeditions", 3}, OptionRow{"Level_1", Kind::Button, "Levels", std::nullopt},
                      OptionRow{"Level_2", Kind::Button, "Levels", std::nullopt}, OptionRow{"Liveops_ActivatePack", Kind::Button, "Liveops", 1},
                      OptionRow{"Liveops_Activate_AllPacks", Kind::Button, "Liveops", 2},
                      OptionRow{"Filling_Persistence_Level", Kind::Button, "Persistence", 1},
                      OptionRow{"Add_All_Consumables_Shared", Kind::Button, "Persistence", 2}, OptionRow{"Auto", Kind::Button, "Save", std::nullopt},
                      OptionRow{"Manual", Kind::Button, "Save", std::nullopt}, OptionRow{"Save", Kind::Button, "Save", std::nullopt},
                      OptionRow{"CopySaveFile", Kind::Button, "Save", std::nullopt}, OptionRow{"CopySaveFileClipboard", Kind::Button, "Save", std::nullopt},
                      OptionRow{"Tutorial_Change", Kind::Button, "Tutorial", 1}, OptionRow{"TutorialNext_Change", Kind::Button, "Tutorial", 2},
                      OptionRow{"TutorialPrev_Change", Kind::Button, "Tutorial", 3}, OptionRow{"TutorialUnlockAll_Change", Kind::Button, "Tutorial", 4},
                      OptionRow{"StartPoint_Change", Kind::Button, "Tutorial", 5}, OptionRow{"FeaturePoint_Change", Kind::Button, "Tutorial", 6},
                      OptionRow{"EndPoint_Change", Kind::Button, "Tutorial", 7}, OptionRow{"TimeScale_Change", Kind::Button, "Tutorial", 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheatOptions, TheValuesStartAtTheirDefaultsAndTheConsoleSeesEveryMember) {
    CheatOptions options;
    EXPECT_EQ(options.ConsumableName(), "Wood");
    EXPECT_EQ(options.ConsumableAmount(), 10);
    EXPECT_EQ(options.EquipmentName(), "Backpack");
    EXPECT_EQ(options.EquipmentUpgradeLevel(), 1);
    EXPECT_EQ(options.LiveopsPackId(), "firsttimebonus");
    EXPECT_EQ(options.FillingAmount(), 100);
    EXPECT_EQ(options.Tutorial(), 1);
    EXPECT_FALSE(options.TutorialInfoEnable());
    // The table's 36 rows: 8 options that hold a value and 28 buttons.
    EXPECT_EQ(options.Options().size(), 36u);
    // Goes through the option the console would find, not through the typed setter, to show that
    // both reach the same value. The negative amount is stored as it is, with no clamping to zero.
    options.Find("ConsumableAmount")->SetInt(-5);
    EXPECT_EQ(options.ConsumableAmount(), -5) << "the console's setter writes the value";
}

TEST(CheatOptions, AButtonRaisesOnlyWithAHandlerAndAllPacksGoInTheirOrder) {
    CheatOptions options;
    options.Consumable_Add(); // no handler: nothing
    std::vector<std::string> packs;
    // The id returned here is the only handle for taking this handler back later.
    const int id = options.LiveopsActivatePackRequested.Add([&](std::string pack) { packs.push_back(pack); });
    // Raises the same event as the single-pack button, once for each pack, so this one handler is
    // called twelve times. The comparison covers the order as well as the names.
    options.Liveops_Activate_AllPacks();
    EXPECT_EQ(packs, (std::vector<std::string>{"firsttimebonus", "expeditionslvl1pack", "trainingbasepack", "bunkerpack",
                                               "bosspack", "escapelvl1pack", "newstartpack", "expeditionslvl2pack", "minepack",
                                               "outpostpack", "forestpack", "junkyardpack"}));
    options.LiveopsActivatePackRequested.Remove(id);
    // Without emptying the list, the twelve packs from before would hide whether the removed
    // handler was called again.
    packs.clear();
    options.Liveops_ActivatePack();
    EXPECT_TRUE(packs.empty());
}

} // namespace
} // namespace Tarnvale::Project::Cheats
