/*
 * Checks which of a step's needed resources are offered, given what the player holds and a config
 * that limits the kinds and their number. The selection is a static function that asks for held
 * amounts through a callback, so a row needs only plain data and no running service.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/offers/OneTimeResourceConfig.h"
#include "game/offers/OneTimeResourceService.h"
#include "game/progression/offers/OneTimeResourceReward.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {
namespace {

struct SelectionRow {
    std::string name;
    std::vector<OneTimeResourceReward> needs;
    // A resource that is not listed counts as none held.
    std::map<std::string, int> held;
    std::vector<std::string> expected;
};

class SelectRewards : public ::testing::TestWithParam<SelectionRow> {};

TEST_P(SelectRewards, OffersWhatIsStillShortInTheStepsOrder) {
    const SelectionRow& row = GetParam();
    OneTimeResourceConfig config;
    config.MaxResourcesPerMission = 2;
    config.ResourceTypes = {"Wood", "Stone", "Metal", "Planks"};
    const auto held = [&row](const std::string& name) {
        const auto it = row.held.find(name);
        return it == row.held.end() ? 0 : it->second;
    };
    // Only names and their order are compared, so the rows say nothing about the offered amounts.
    std::vector<std::string> names;
    for (const auto& reward : OneTimeResourceService::SelectRewards(row.needs, config, held))
        names.push_back(reward.Name);
    EXPECT_EQ(names, row.expected);
}

// Wood at 4 of 10 is short, Stone at 7 of 5 is not. When nothing is short, the first need is
// offered anyway, but only if its kind is in the config: with Coins first and Stone held at
// exactly 5 of 5, the result is empty and does not move on to Stone. Metal, third in line, is cut
// by the limit of two.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectRewards,
    ::testing::Values(
        SelectionRow{"only_the_short_one", {{"Wood", 10}, {"Stone", 5}}, {{"Wood", 4}, {"Stone", 7}}, {"Wood"}},
        SelectionRow{"none_short_the_first_anyway", {{"Wood", 10}, {"Stone", 5}}, {{"Wood", 12}, {"Stone", 7}}, {"Wood"}},
        SelectionRow{"at_most_two_the_first_two", {{"Wood", 10}, {"Stone", 5}, {"Metal", 3}}, {}, {"Wood", "Stone"}},
        SelectionRow{"a_kind_not_offered_is_passed_over", {{"Coins", 10}, {"Stone", 5}}, {}, {"Stone"}},
        SelectionRow{"fallback_of_a_kind_not_offered_none", {{"Coins", 10}, {"Stone", 5}}, {{"Stone", 5}}, {}},
        SelectionRow{"no_needs_no_offer", {}, {}, {}}),
    [](const ::testing::TestParamInfo<SelectionRow>& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
