/*
 * Plays the first level headlessly until a timed interstitial has paid its reward, then checks the
 * mediation log for the calls behind it. The test owns the clock and moves it one frame at a time,
 * so the advert's timing follows the simulated frames rather than real time.
 */
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/async/ThreadPool.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/IStreamingAssets.h"
#include "engine/di/DiContainer.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/player/PlayerFlow.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/SoonInterstitialConfigs.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

/// The calls of one kind of advert in the run's ad-mediation log, as "call" or "call@placement".
std::vector<std::string> AdvertCalls(const std::filesystem::path& dataDir, const std::string& kind) {
    // Each line of the log is one JSON record. "Initialize" is kept whatever the kind, while other
    // calls must match it; a ShowAd record with a placement becomes "ShowAd@" plus that placement.
    // A missing log gives an empty list.
    std::vector<std::string> calls;
    std::ifstream file(dataDir / "sdk" / "ad_mediation.jsonl");
    std::string line;
    while (std::getline(file, line)) {
        const auto record = nlohmann::json::parse(line);
        const std::string call = record.at("call");
        const auto& args = record.contains("args") ? record.at("args") : nlohmann::json::object();
        if (call == "Initialize")
            calls.push_back(call);
        else if (args.value("kind", "") == kind)
            calls.push_back(call + (args.contains("placement") ? "@" + args.at("placement").get<std::string>() : ""));
    }
    return calls;
}

int Amount(Engine::DiContainer& level, const char* name) {
    // The success flag is ignored, and the amount starts at 0 for a consumable that has no entry
    // yet.
    int amount = 0;
    level.Resolve<Consumables::ConsumablesService>()->TryGetAmount(
        *level.Resolve<Consumables::ConsumablesData>()->GetData(name)->Id(), amount);
    return amount;
}

TEST(HeadlessAdvertRunTest, Level1ShowsTheTimedInterstitialAndGivesTheDrawnReward) {
    // Declared before the harness so that it is destroyed after it, keeping the directory object
    // alive for the whole run.
    TempDir data;
    auto clock = std::make_shared<Engine::FakeUtcClock>();
    StartupHarness run(data.Path());
    run.Start({}, SoonInterstitialConfigs(), clock);
    ASSERT_TRUE(run.RunUntilStarted());
    ASSERT_TRUE(run.Startup().IsCompleted());
    ASSERT_EQ(run.SceneName(), "Level_1");
    Engine::DiContainer& level = *run.LevelContainer();
    // The timed interstitial runs once the player carries the level's inventory weapon.
    Gameplay::Player::PlayerFlow* player = nullptr;
    // The condition also assigns player, so the pointer found on the successful pass is the one
    // used below.
    ASSERT_TRUE(run.RunUntil(
        [&] { return (player = level.Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Gameplay::Player::PlayerFlow>()); },
        600));
    Gameplay::Combat::WeaponAgent* carrier = nullptr;
    ASSERT_TRUE(player->TryGet(carrier));
    ASSERT_TRUE(carrier->TryAddWeapon("Axe"));
    // Both balances are taken before the clock starts to move, since the reward is recognised by
    // its difference from them.
    const int coins = Amount(level, "Coins");
    const int wood = Amount(level, "Wood");
    // The clock moves with the frames; the advert is due 10 s after the start and lasts 5 s.
    bool paid = false;
    // 2400 frames of 16667 µs make about 40 s of clock time, well past the 15 s or so at which the
    // advert should end.
    for (int frame = 0; frame < 60 * 40 && !paid; ++frame) {
        clock->Advance(std::chrono::microseconds(16667));
        run.Step();
        // Simulated time can outrun real background work, so each frame waits for the shared pool
        // to empty before the balances are read.
        while (!Engine::ThreadPool::Shared().IsIdle())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        // The reward is a draw between 20 Coins and 15 Wood, so either exact gain counts as paid.
        paid = Amount(level, "Coins") == coins + 20 || Amount(level, "Wood") == wood + 15;
    }
    EXPECT_TRUE(paid) << "Coins " << coins << " -> " << Amount(level, "Coins") << ", Wood " << wood << " -> "
                      << Amount(level, "Wood");
    const auto calls = AdvertCalls(data.Path(), "interstitial");
    const auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
    EXPECT_TRUE(has("Initialize"));
    EXPECT_TRUE(has("LoadAd"));
    EXPECT_TRUE(has("ShowAd@interstitital"));
    EXPECT_TRUE(has("AdRevenuePaid"));
    run.Application().RaisePause(true);
    run.Application().RaiseQuit();
}

} // namespace
} // namespace Tarnvale::Testing
