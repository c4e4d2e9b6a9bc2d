/*
 * Boots the whole game headless on a stepped clock and checks what a run leaves behind: log lines,
 * save files, analytics records and the scene that the next run opens. RunHeadless carries the
 * simplest cases from start-up through an optional load to pause and quit, and since its harness
 * dies on return, a second call on the same folder has the files alone to go by. Other cases hold
 * a StartupHarness themselves, because they must resolve services or step frames while the game is
 * still running. One case builds the engine objects by hand to control the order in which they
 * end.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/async/ThreadPool.h"
#include "engine/platform/HttpClient.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/persistence/PersistenceType.h"
#include "game/services/rewardcodes/IRewardCodeAuthTokenProvider.h"
#include "game/services/rewardcodes/IRewardCodeService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/FreePort.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

// Bounds a single RunHeadless call. Start-up and the optional load share the one frame count, so
// frames spent starting are no longer there for the load.
constexpr int kMaxFrames = 20000;

/// The events a run left in the mobile-analytics SDK's call log, as (name, parameters).
std::vector<std::pair<std::string, nlohmann::json>> LoggedEvents(const std::filesystem::path& dataDir) {
    // The log holds one JSON object per line, and the events come back in file order, which the
    // load_level check relies on. A file that is absent yields an empty list, because the first
    // getline already fails. A line that is not JSON, or lacks "call", throws and fails the test.
    std::vector<std::pair<std::string, nlohmann::json>> events;
    std::ifstream file(dataDir / "sdk" / "mobile_analytics.jsonl");
    std::string line;
    while (std::getline(file, line)) {
        const auto record = nlohmann::json::parse(line);
        // The arguments are read after this check, so records of other calls may carry arguments
        // of a different shape.
        if (record.at("call") == "ReportEvent")
            events.emplace_back(record.at("args").at("name"), record.at("args").at("parameters"));
    }
    return events;
}

// What a run had reached just before it was paused and quit. `started` stays false both when
// start-up failed and when the frames ran out.
struct RunResult {
    bool started = false;
    std::string scene;
};

/// Runs the game (as `tarnvale --headless`) until its start-up has ended; then `during` may start
/// a load, which the run lets end. Then pauses and quits the app as the host does at the end of a
/// headless run. Real time passes only while the thread pool has work (the config read, save
/// writes), so the stepped clock never outruns them.
RunResult RunHeadless(const std::filesystem::path& dataDir,
                      const std::function<Engine::Task<>(StartupHarness&)>& during = {}) {
    // A local, so the run is torn down before the caller looks at the files or starts another run
    // on the same folder.
    StartupHarness run(dataDir);
    run.Start();
    int frames = 0;
    // One frame, then a real-time wait until the shared pool is idle. The waiting adds nothing to
    // `frames`, so a slow disk does not use up the bound.
    auto step = [&] {
        run.Step();
        ++frames;
        while (!Engine::ThreadPool::Shared().IsIdle())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    };
    // A failed start-up ends the loop as well, otherwise it would step through the remaining
    // frames for nothing.
    while (frames < kMaxFrames && !run.Startup().IsCompleted() && !run.Startup().IsFailed())
        step();
    // An empty `during` converts to false, so the plain call skips the load. It is skipped too
    // when start-up did not complete, as there is no running game to load from.
    if (during && run.Startup().IsCompleted()) {
        auto load = during(run);
        while (frames < kMaxFrames && !load.IsCompleted())
            step();
    }
    // Taken before the pause and quit, so the scene name is that of the running game.
    RunResult result{run.Startup().IsCompleted(), run.SceneName()};
    run.Application().RaisePause(true);
    run.Application().RaiseQuit();
    return result;
}

// Levels are counted from 0 here: the fresh run opens Level_1 as base level 0, and loading order 1
// brings Level_2 as base level 1. The save files count from 1 instead, hence save_levels_1 and
// save_levels_2.
TEST(HeadlessRunTest, LogsTheLevelLoadLeavesEverySaveFileAndTheNextRunLoadsTheSameLevel) {
    TempDir data;
    // Must exist before the run, since the first expected line is logged during start-up.
    LogCapture log;
    const RunResult first =
        RunHeadless(data.Path(), [](StartupHarness& run) { return run.Levels().LoadLevelInOrderAsync(1); });
    ASSERT_TRUE(first.started);
    EXPECT_EQ(first.scene, "Level_2");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Level 'Level_1' loaded and running (base level 0)"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Level 'Level_2' loaded and running (base level 1)"));

    // One file per persistence type is expected in three groups: shared, first level and second
    // level. The trace names the type, as the failed line alone would not tell which pass of the
    // loop it was.
    for (auto type : Persistence::kAllPersistenceTypes) {
        const std::string name = Persistence::PersistenceTypeName(type);
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::filesystem::exists(data / ("save_shared_" + name + ".json")));
        EXPECT_TRUE(std::filesystem::exists(data / ("save_levels_1_" + name + ".json")));
        EXPECT_TRUE(std::filesystem::exists(data / ("save_levels_2_" + name + ".json")));
    }

    // No load is asked for this time, so ending in Level_2 shows that the level was taken from
    // what the first run saved.
    const RunResult second = RunHeadless(data.Path());
    EXPECT_TRUE(second.started);
    EXPECT_EQ(second.scene, "Level_2");
}

TEST(HeadlessRunTest, EachHarnessStartsTheRunWideRandomEngineFromItsSeed) {
    TempDir data;
    // Gives the first number drawn after a harness is constructed. The harness is never started,
    // so it is construction itself that has to reset the shared engine.
    const auto firstDraw = [&](std::optional<std::uint32_t> seed) {
        // What a test before this one drew must not reach the next one's content.
        for (int i = 0; i < 7; ++i)
            Utils::Random::EngineRandom::Value();
        // Leaving the seed out and passing one go through different constructor calls, and the
        // checks below compare the two.
        StartupHarness run = seed ? StartupHarness(data.Path(), *seed) : StartupHarness(data.Path());
        return Utils::Random::EngineRandom::Range(0, 1'000'000);
    };
    const int byDefault = firstDraw(std::nullopt);
    // The seven draws before each harness move the engine on, so two equal results mean it was
    // really seeded again and did not just carry on.
    EXPECT_EQ(firstDraw(std::nullopt), byDefault);
    EXPECT_EQ(firstDraw(StartupHarness::kDefaultSeed), byDefault);
    EXPECT_EQ(firstDraw(77), firstDraw(77));
    EXPECT_NE(firstDraw(77), byDefault) << "a test may choose another seed";
}

// A plain start with no level change must already write the first level's equipment file, with one
// record per catalogue item.
TEST(HeadlessRunTest, LeavesAnUnownedEquipmentRecordForEveryCatalogueItem) {
    TempDir data;
    ASSERT_TRUE(RunHeadless(data.Path()).started);
    std::ifstream file(data / "save_levels_1_Equipment.json");
    ASSERT_TRUE(file);
    const auto records = nlohmann::json::parse(file);
    std::vector<std::string> ids;
    for (const auto& record : records) {
        ids.push_back(record.at("I").get<std::string>());
        EXPECT_EQ(record.at("P"), 6);
        EXPECT_EQ(record.at("C").at(0).at("N"), "EquipmentLevel");
        // The level value of -1 is what marks a record as unowned in this test.
        EXPECT_EQ(record.at("C").at(0).at("C").at("V"), -1);
    }
    // The order of records in the file is not part of the check, so they are sorted first.
    // Comparing the whole list also catches a missing, extra or repeated id.
    std::sort(ids.begin(), ids.end());
    // Backpack, Helmet, Vest (content/data/equipment).
    EXPECT_EQ(ids, (std::vector<std::string>{"7f73baf9-d868-4e45-a6ec-1c3e55728af0", "8ed7f109-8913-47cc-97ce-8a066aae24a1",
                                             "e7240fa1-c4c3-44b4-b61f-3460643fd3dd"}));
}

TEST(HeadlessRunTest, LeavesTheStartAndLoadEventsWithTheCommonPayloadInTheSdkLog) {
    TempDir data;
    ASSERT_TRUE(RunHeadless(data.Path()).started);

    std::vector<std::string> names;
    for (const auto& [name, parameters] : LoggedEvents(data.Path())) {
        SCOPED_TRACE(name);
        names.push_back(name);
        // Stops the test here, because the at() calls below would throw on a record without the
        // payload.
        ASSERT_TRUE(parameters.contains("common_payload")) << parameters.dump();
        EXPECT_TRUE(parameters.at("common_payload").is_object());
        EXPECT_FALSE(parameters.at("common_payload").empty());
    }
    for (const char* expected : {"app_start", "game_start", "load_level"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << " is in the log";
    // One name was pushed per event, so an index in `names` is also the index of that event in the
    // log. If load_level is the third name, its parameters are in element 2 of the list read again
    // below.
    const auto load = std::find(names.begin(), names.end(), "load_level");
    ASSERT_NE(load, names.end());
    EXPECT_EQ(LoggedEvents(data.Path())[load - names.begin()].second.at("name"), 0) << "load_level names the base level";
}

TEST(HeadlessRunTest, TheRunWideScopeMayOutliveTheGameStartupThatMadeIt) {
    // As the app holds them: the game object goes first, the scene manager last.
    TempDir data;
    // Locals are destroyed in reverse order, so the scene manager declared below outlives the
    // content database and the game object made after it.
    Engine::Application application;
    application.SetPersistentDataPath(data.Path());
    application.SetContentRoot(SourceDir() / "content");
    LoopStepper loop(StartupHarness::kFrameTime);
    Engine::SceneManager scenes;
    Engine::SceneLoopSystem sceneSystem(loop.Loop(), scenes);
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Startup::GameStartup::RegisterContentTypes(components, assets);
    Engine::ContentDatabase content(application.ContentRoot(), components, assets, scenes);
    scenes.AddSceneSource(&content);
    // Held by pointer so that the test can destroy the game in the middle of its body while the
    // scene manager lives on.
    auto game = std::make_unique<Startup::GameStartup>();
    Startup::GameStartupArgs args;
    args.Loop = &loop.Loop();
    args.Scenes = &scenes;
    args.Content = &content;
    args.Application = &application;
    game->Start(std::move(args));
    // The short sleep gives worker threads real time between frames. A start-up that fails simply
    // runs out the 2000 frames and is caught by the assertion after the loop.
    for (int frame = 0; frame < 2000 && !game->Startup().IsCompleted(); ++frame) {
        loop.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_TRUE(game->Startup().IsCompleted());
    // Stop comes before destruction, and the resolver is then checked on a scene manager that is
    // still alive.
    game->Stop();
    game.reset();
    EXPECT_EQ(scenes.RootResolver(), nullptr) << "the run-wide scope ended";
    // The database is destroyed before the scene manager, so it is taken off first and the manager
    // keeps no pointer to a dead source.
    scenes.RemoveSceneSource(&content);
}

TEST(HeadlessRunTest, SignsInWithTheCloudStandInAndTheLocalBackendAnswersDuringTheRun) {
    // A port of this test's own: other runs on the machine hold the shipped one.
    const int port = FreePort();
    // The port is part of the domain text: with port 5001 this is ".functions.tarnvale.test:5001",
    // and the ping address below cuts ":5001" back out of it.
    const std::string domain = ".functions.tarnvale.test:" + std::to_string(port);
    // Set before the harness is built, so the value is already in the environment when the game
    // starts. The last argument replaces any value that was there.
    setenv("TARN_REWARD_CODES_FUNCTIONS_DOMAIN", domain.c_str(), 1);
    TempDir data;
    {
        // The inner scope ends the run before the variable is removed and the cloud log is read.
        StartupHarness run(data.Path());
        run.Start();
        ASSERT_TRUE(run.RunUntilStarted());
        ASSERT_TRUE(run.Startup().IsCompleted());

        auto token = run.Resolve<Services::RewardCodes::IRewardCodeAuthTokenProvider>()->GetBearerTokenAsync({});
        // The task moves on as the run's loop is stepped, so the test keeps stepping until it
        // completes instead of blocking on it.
        ASSERT_TRUE(run.RunUntil([&] { return token.IsCompleted(); }));
        EXPECT_FALSE(token.GetResult().empty());

        Engine::HttpClientOptions options;
        // The certificate authority comes from the run's own data folder, and the host name is
        // mapped to the loopback address, so the HTTPS request needs neither a public certificate
        // nor a DNS entry.
        options.CaFile = (data / "sdk" / "cloud_functions_ca.pem").string();
        options.HostAddresses = {{"local-tarnvale-local.functions.tarnvale.test", "127.0.0.1"}};
        // Handed the same loop that RunUntil steps below while it waits for the answer.
        Engine::HttpClient client(options, &run.Loop());
        auto ping = client.SendAsync(
            {"GET", "https://local-tarnvale-local.functions.tarnvale.test" + domain.substr(domain.find(':')) + "/ping", {}, ""},
            {});
        ASSERT_TRUE(run.RunUntil([&] { return ping.IsCompleted(); }));
        EXPECT_EQ(ping.GetResult().Status, 200) << ping.GetResult().Error;

        auto redeem = run.Resolve<Services::RewardCodes::IRewardCodeService>()->RedeemRewardCodeAsync("woodpile", {});
        ASSERT_TRUE(run.RunUntil([&] { return redeem.IsCompleted(); }));
        EXPECT_EQ(redeem.GetResult().Payload->at("consumables").size(), 2u);
        run.Application().RaisePause(true);
        run.Application().RaiseQuit();
    }
    unsetenv("TARN_REWARD_CODES_FUNCTIONS_DOMAIN");

    std::vector<std::string> calls;
    // One JSON object per line, as in the analytics log. The check looks for the names alone, so
    // further calls and their order do not matter.
    std::ifstream file(data / "sdk" / "cloud.jsonl");
    std::string line;
    while (std::getline(file, line))
        calls.push_back(nlohmann::json::parse(line).at("call"));
    for (const char* expected : {"CheckAndFixDependencies", "SignInAnonymously", "GetIdToken"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected << " is in cloud.jsonl";
}

// Counts the trigger callbacks that reach the object it sits on, so a test can tell a single enter
// from a repeated one.
class EnterCounter : public Engine::Component, public Engine::ITriggerListener {
public:
    void OnTriggerEnter(Engine::Collider&) override { ++enters; }
    void OnTriggerExit(Engine::Collider&) override { ++exits; }
    int enters = 0;
    int exits = 0;
};

TEST(HeadlessRunTest, LevelCollidersJoinTheRunsPhysicsAndItsFixedStepReachesTheirListeners) {
    TempDir data;
    StartupHarness run(data.Path());
    run.Start();
    ASSERT_TRUE(run.RunUntilStarted());
    ASSERT_TRUE(run.Startup().IsCompleted());
    auto physics = run.Resolve<Engine::PhysicsScene>();
    Engine::Scene* level = run.Scenes().LoadedScenes().front();
    // Away from the level's own colliders (its ground, the player, the checkpoints).
    const glm::vec3 aside(100, 50, 100);
    Engine::GameObject* volume = level->CreateGameObject("Volume");
    volume->GetTransform()->SetPosition(aside);
    // The volume is the trigger and carries the counter, while the crate is a plain collider. The
    // two share one position, so they overlap from the first step.
    volume->AddComponent<Engine::BoxCollider>()->SetIsTrigger(true);
    auto* counter = volume->AddComponent<EnterCounter>();
    Engine::GameObject* crate = level->CreateGameObject("Crate");
    crate->GetTransform()->SetPosition(aside);
    auto* box = crate->AddComponent<Engine::BoxCollider>();
    // Nothing here registers the box by hand: adding the component to an object of a loaded level
    // is enough to join the run's physics scene.
    EXPECT_EQ(box->GetPhysicsScene(), physics.get());
    // Several steps with the overlap unchanged must still give exactly one enter.
    run.Step(3);
    EXPECT_EQ(counter->enters, 1);
    // Ten units along x takes the crate clear of the volume, which must be reported as one exit.
    crate->GetTransform()->SetPosition(aside + glm::vec3(10, 0, 0));
    run.Step(3);
    EXPECT_EQ(counter->exits, 1);
}

} // namespace
} // namespace Tarnvale::Testing
