/*
 * Follows one speed pickup through its whole cycle in a booted level: it shows, the player stands
 * in it, takes it for free, is faster for a while and then slow again. The take must reach the
 * shared save without the test asking for a save. The next pickup then offers an advert in place
 * of the free take, and the advert's success gives the same speed. The steps build on each other,
 * so they live in a single test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/buildings/boosters/BoosterPickupFlows.h"
#include "game/buildings/boosters/BoosterPickupView.h"
#include "game/buildings/boosters/BoosterService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/popups/RewardOptionPopupScreen.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Buildings::BoosterService;
using Gameplay::Buildings::SpeedUpPickupFlow;

// Joins the contents of the regular files under the folder whose name contains "shared". The order
// of directory entries is not fixed, so callers search the text and do not rely on where one file
// ends.
std::string SharedSaveText(const std::filesystem::path& dir) {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename().string().find("shared") == std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}

TEST(LevelBoosters, ASpeedPickupShowsNearThePlayerItsFreeTakeSpeedsHimUpAndTheNextIsForAnAdvert) {
    TempDir data;
    StartupHarness run(data.Path());
    run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
    ASSERT_TRUE(run.RunUntilStarted());
    // Looks the player up anew on each call and gives null while the level or its world service is
    // not there, so it can serve as a wait condition.
    auto player = [&]() -> Gameplay::Player::PlayerFlow* {
        auto* level = run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>() : nullptr;
    };
    ASSERT_TRUE(run.RunUntil([&] { return player() != nullptr; }, 600));
    auto boosters = run.LevelContainer()->Resolve<BoosterService>();
    auto& speed = boosters->SpeedUpBooster();
    ASSERT_TRUE(run.RunUntil([&] { return speed.ShownPickup() != nullptr; }, 600)) << "a speed pickup shows";

    // The nearest of the level's speed pickups, with its spinning arrow.
    auto world = run.LevelContainer()->Resolve<World::WorldObjectsService>();
    const auto pickups = world->GetObjects<SpeedUpPickupFlow>();
    // The nearest is found below by comparing elements 0 and 1, which needs exactly two pickups.
    ASSERT_EQ(pickups.size(), 2u);
    const glm::vec3 at = player()->GetTransform()->Position();
    auto distance = [&](SpeedUpPickupFlow* p) { return glm::distance(p->GetTransform()->Position(), at); };
    // Measured from where the player stands now, before any teleport, as that is the position the
    // booster chose its pickup by.
    SpeedUpPickupFlow* nearest = distance(pickups[0]) <= distance(pickups[1]) ? pickups[0] : pickups[1];
    EXPECT_EQ(speed.ShownPickup(), nearest);
    EXPECT_TRUE(nearest->GetGameObject()->ActiveSelf());
    auto* view = nearest->GetGameObject()->GetComponent<Gameplay::Buildings::BoosterPickupView>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->Skin(), nullptr);
    ASSERT_TRUE(speed.IsFirstTime());

    // Standing in the pickup's zone opens its offer: the first take is free, no advert offered.
    auto standAt = [&](SpeedUpPickupFlow* pickup) {
        // The quaternion takes w first, so this is the identity: the player lands in the zone
        // unturned.
        player()->Motion()->Teleport(pickup->GetTransform()->Position(), glm::quat(1, 0, 0, 0));
    };
    standAt(nearest);
    ASSERT_TRUE(run.RunUntil([&] { return view->RewardOptionPopupScreen() != nullptr; }, 120)) << "the offer opens";
    Gameplay::Ui::RewardOptionPopupScreen* popup = view->RewardOptionPopupScreen();
    EXPECT_TRUE(popup->FreeButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(popup->RewardedAdButton()->GetGameObject()->ActiveSelf());
    popup->FreeButton()->InvokeClick();
    // The popup is still open on the same frame, so the second click does reach the button.
    popup->FreeButton()->InvokeClick(); // a double tap takes it once
    // Holds straight after the click, with no frame stepped in between.
    EXPECT_TRUE(nearest->IsUsed());
    ASSERT_TRUE(run.RunUntil([&] { return view->RewardOptionPopupScreen() == nullptr; }, 60)) << "the offer closes";
    EXPECT_FALSE(nearest->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(player()->Motion()->GetSpeedMultiplier(), 1.5f);
    // 29 seconds, or 1740 frames, after the offer closed the speed must still be 1.5. Two seconds
    // later it must be back at 1, so the boost ends between those two points.
    run.Step(60 * 29);
    EXPECT_FLOAT_EQ(player()->Motion()->GetSpeedMultiplier(), 1.5f);
    EXPECT_EQ(speed.ShownPickup(), nullptr);
    run.Step(60 * 2);
    EXPECT_FLOAT_EQ(player()->Motion()->GetSpeedMultiplier(), 1.0f);

    // The take reached the shared save by itself.
    ASSERT_TRUE(run.RunUntil(
        [&] {
            const std::string text = SharedSaveText(data.Path());
            // Finds the booster's name first and searches for the flag from there on, so that a
            // flag standing before this record does not count.
            const auto at = text.find("\"N\":\"SpeedUpBooster\"");
            return at != std::string::npos && text.find("\"IsFirstTime\":false", at) != std::string::npos;
        },
        600))
        << SharedSaveText(data.Path()).substr(0, 3000);
    const std::string text = SharedSaveText(data.Path());
    // After the take, no active time of -1 may follow the booster's name.
    EXPECT_EQ(text.find("\"ActiveTime\":-1", text.find("\"N\":\"SpeedUpBooster\"")), std::string::npos);

    // The next offer, after the inactive time, is for a rewarded advert only.
    ASSERT_TRUE(run.RunUntil([&] { return speed.ShownPickup() != nullptr; }, 60 * 100)) << "the next pickup shows";
    // The next pickup may be either of the two, so its view is fetched again and the first one's
    // is not reused.
    auto* next = static_cast<SpeedUpPickupFlow*>(speed.ShownPickup());
    auto* nextView = next->GetGameObject()->GetComponent<Gameplay::Buildings::BoosterPickupView>();
    standAt(next);
    ASSERT_TRUE(run.RunUntil([&] { return nextView->RewardOptionPopupScreen() != nullptr; }, 120)) << "the offer opens";
    // The earlier popup is closed, so the old pointer must not be used past this point.
    popup = nextView->RewardOptionPopupScreen();
    EXPECT_FALSE(popup->FreeButton()->GetGameObject()->ActiveSelf());
    auto* advert = popup->RewardedAdButton();
    ASSERT_TRUE(advert->GetGameObject()->ActiveSelf());
    auto adverts = run.LevelContainer()->Resolve<Services::Ads::RewardedAdsService>();
    // Needs both a loaded advert and a button without its spinner, since the click below is meant
    // to start the advert at once.
    ASSERT_TRUE(run.RunUntil([&] { return adverts->CanShowRewardedAd() && !advert->IsSpinnerActive(); }, 20000)) << "an advert loads";
    // Waiting in the zone with the offer open gives no speed by itself.
    EXPECT_FLOAT_EQ(player()->Motion()->GetSpeedMultiplier(), 1.0f);
    advert->Button()->InvokeClick();
    // The pickup is used when the advert has succeeded and not on the click, hence the wait.
    ASSERT_TRUE(run.RunUntil([&] { return next->IsUsed(); }, 60000)) << "the advert's success takes it";
    EXPECT_FLOAT_EQ(player()->Motion()->GetSpeedMultiplier(), 1.5f);
    ASSERT_TRUE(run.RunUntil([&] { return nextView->RewardOptionPopupScreen() == nullptr; }, 60)) << "the offer closes";
}

} // namespace
} // namespace Tarnvale::Testing
