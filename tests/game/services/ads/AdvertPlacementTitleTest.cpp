/*
 * Compares the text `AdvertOverlayScreen::PlacementTitle` returns for a placement with the one
 * expected. The three known placements must give their exact player-facing sentence, while an
 * unknown or empty placement must give an empty string, not the raw analytics name.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/services/ads/AdvertOverlayScreen.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Tarnvale::Services::Ads {
namespace {

struct PlacementTitleCase {
    std::string name;
    std::string placement;
    std::string title;
};

class AdvertPlacementTitleTest : public ::testing::TestWithParam<PlacementTitleCase> {};

TEST_P(AdvertPlacementTitleTest, TheSubtitleReadsANameNotThePlacement) {
    const auto& c = GetParam();
    EXPECT_EQ(AdvertOverlayScreen::PlacementTitle(c.placement), c.title);
}

// The last argument turns `name` into the test's suffix, so each name must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Placements, AdvertPlacementTitleTest,
    ::testing::Values(
        // The analytics' spelling stays the placement; the player reads a name.
        PlacementTitleCase{"Interstitial", RewardedAdsLocation::Interstitial, "A short break"},
        PlacementTitleCase{"ResultDoubling", RewardedAdsLocation::ExpeditionX2Reward, "Doubles what you gathered"},
        PlacementTitleCase{"Revive", RewardedAdsLocation::ExpeditionRevive, "Revives you on the spot"},
        PlacementTitleCase{"UnknownShowsNothing", "some_new_placement", ""},
        PlacementTitleCase{"EmptyShowsNothing", "", ""}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Services::Ads
