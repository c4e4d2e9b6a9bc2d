/*
 * Plays short JSON scripts on a headless host and checks what each step did, on which frame, and
 * with which exit code the run ended. Most tests go through Play, which runs a small HUD game: its
 * Update system records pointer and key state by frame, while a fake world answers what the script
 * asks about levels, amounts, saves and probes. Frame numbers are exact because a headless frame
 * has a fixed length. Two further games send work to the thread pool to check that its timing
 * cannot move a result to another frame. The last tests cover the seed and the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/ScriptRunner.h"
#include "engine/async/Awaiters.h"
#include "engine/async/Task.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/PlayerLoopSystem.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Exceptions.h"
#include "engine/core/RunSeed.h"
#include "engine/platform/IUtcClock.h"
#include "engine/rx/Observable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

using namespace Tarnvale::App;

namespace {

/// A world whose answers the test sets.
struct FakeWorld : IScriptWorld {
    // Empty means that no level runs yet; Give and Step then answer "wait". UiGame fills it in on
    // frame 5.
    std::string running;
    std::map<std::string, double> amounts;
    std::vector<std::string> gives;
    bool IsLevelRunning(const std::string& name) override { return name == running; }
    // An unknown name gives nullopt and not 0, which lets the runner say that no level ledger has
    // it instead of comparing with nothing.
    std::optional<double> ConsumableAmount(const std::string& name) override {
        auto it = amounts.find(name);
        return it == amounts.end() ? std::nullopt : std::optional<double>(it->second);
    }
    // The answer is an object holding Value 2 while the script expects a plain 2, so the runner
    // has to compare with the value inside. The component name is ignored here.
    std::optional<nlohmann::json> SavedValue(const std::string& id, const std::string&) override {
        if (id != "Spawner")
            return std::nullopt;
        return nlohmann::json{{"Value", 2}};
    }
    std::map<std::string, nlohmann::json> probes;
    // A missing entry gives nullopt, while an entry may also hold JSON null; the chase rows below
    // use both.
    std::optional<nlohmann::json> Probe(const std::string& name) override {
        auto it = probes.find(name);
        return it == probes.end() ? std::nullopt : std::optional<nlohmann::json>(it->second);
    }
    // Give, Step and Load answer in the same way: an empty text means done, "wait" means ask again
    // on a later frame, and any other text is a failure whose words end up in the log.
    std::string Give(const std::string& name, int amount) override {
        if (running.empty())
            return "wait";
        // A name not seen before starts at 0, so giving 12 Wood to an empty ledger leaves exactly
        // 12.
        amounts[name] += amount;
        gives.push_back(name);
        return {};
    }
    /// The guided runner begins its chain with the level; a second level has none.
    std::vector<std::string> steps;
    bool noRunner = false;
    // The missing runner is checked before the level, so the step fails at once instead of
    // waiting. A step by number comes with an empty name and is recorded as its digits: {"step":
    // 3} becomes "3".
    std::string Step(int index, const std::string& name) override {
        if (noRunner)
            return "the level has no guided runner";
        if (running.empty())
            return "wait";
        steps.push_back(name.empty() ? std::to_string(index) : name);
        return {};
    }
    std::string Load(const std::string&, int, int) override { return "no levels here"; }
};

/// A HUD of a joystick area, a button, and a button under a cover; the level "runs" from frame 5,
/// and a system records the frames on which the primary pointer was down and a key was held.
class UiGame : public IGame, public Engine::IPlayerLoopSystem {
public:
    FakeWorld world;
    int clicks = 0;
    int coveredClicks = 0;
    // Filled together with pointer, so the same index in both lists means the same frame.
    std::vector<long> pressedFrames;
    std::vector<long> heldFrames;
    std::vector<glm::vec2> pointer;

    // Builds everything the scripts name. The widgets' positions are offsets from the middle of
    // the canvas, and the object names form the paths that scripts use, such as HudCanvas/Button.
    void Start(AppHost& host) override {
        _host = &host;
        Engine::Scene* scene = host.Scenes().CreateScene("Hud");
        Engine::GameObject* root = scene->CreateGameObject("HudCanvas");
        root->AddComponent<Engine::RectTransform>();
        root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::GraphicRaycaster>();
        MakeImage(root, "JoystickArea", {0, -300}, {300, 300});
        _click = MakeButton(root, "Button", {0, 200})->OnClickAsObservable().Subscribe([this](const Engine::Unit&) { ++clicks; });
        _covered = MakeButton(root, "Covered", {0, 0})->OnClickAsObservable().Subscribe([this](const Engine::Unit&) { ++coveredClicks; });
        // Made after Covered on the same centre, so it lies on top, and its 300 by 120 hides all
        // of the 200 by 100 button. Button spans y 150 to 250 and stays clear of the cover, which
        // ends at 60.
        MakeImage(root, "Cover", {0, 0}, {300, 120});
        // A player at the origin facing +z, for the steps that steer toward things.
        host.Scenes().CreateScene("World")->CreateGameObject("Player");
        // The loop is given a plain pointer to this game, so Stop has to take it out before the
        // game is destroyed.
        host.Loop().AddSystem(Engine::PlayerLoopTiming::Update, 0, this);
    }
    // Undoes Start while the host still lives: the loop points at this game and both click
    // handlers capture it, so none of them may outlast it.
    void Stop() override {
        _host->Loop().RemoveSystem(Engine::PlayerLoopTiming::Update, this);
        _click->Dispose();
        _covered->Dispose();
    }
    IScriptWorld* ScriptWorld() override { return &world; }

    void OnPlayerLoop(Engine::PlayerLoop& loop, Engine::PlayerLoopTiming) override {
        // Several expected frame counts below rest on this 5: whatever waits for Level_1 goes on
        // once frame 5 has run.
        if (loop.FrameCount() == 5)
            world.running = "Level_1";
        if (_host->Events().IsPointerPressed(0)) {
            pressedFrames.push_back(long(loop.FrameCount()));
            pointer.push_back(_host->Events().PointerPosition(0));
        }
        if (_host->Keyboard().IsHeld("W"))
            heldFrames.push_back(long(loop.FrameCount()));
    }

private:
    static Engine::Image* MakeImage(Engine::GameObject* parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        Engine::GameObject* object = parent->CreateChild(name);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        // The three pairs of one half tie the rectangle to its parent's middle, so centre is an
        // offset from there and size is in canvas units.
        rect->SetAnchoring({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size});
        return object->AddComponent<Engine::Image>();
    }
    static Engine::Button* MakeButton(Engine::GameObject* parent, const std::string& name, glm::vec2 centre) {
        Engine::Image* image = MakeImage(parent, name, centre, {200, 100});
        auto* button = image->GetGameObject()->AddComponent<Engine::Button>();
        button->SetTargetGraphic(image);
        return button;
    }

    AppHost* _host = nullptr;
    Engine::DisposablePtr _click;
    Engine::DisposablePtr _covered;
};

std::string AllLines(const Tarnvale::Testing::LogCapture& log) {
    std::string text;
    for (const auto& line : log.Lines())
        text += line.text + "\n";
    return text;
}

struct Played {
    int code = -1;
    long frames = 0;
};

// Wraps the steps into a script called t.json, the name that the expected failure messages begin
// with. The host lives only for this call, while the game belongs to the caller, who reads its
// records afterwards. Without a frames value the run goes on until the script ends or fails.
Played Play(UiGame& game, const std::string& steps, std::optional<long> frames = std::nullopt) {
    AppOptions options;
    options.Headless = true;
    options.Frames = frames;
    AppHost host(options, ScriptFile::Parse(R"({"steps": )" + steps + "}", "t.json"));
    Played played;
    played.code = host.Run(game);
    played.frames = host.FrameCount();
    return played;
}

TEST(ScriptRunner, ATapPressesOnOneFrameAndReleasesOnTheNextThroughTheEventSystem) {
    UiGame game;
    const Played played = Play(game, R"([{"wait": {"frames": 2}}, {"tap": "HudCanvas/Button"}])");
    EXPECT_EQ(played.code, 0);
    EXPECT_EQ(game.clicks, 1);
    // The wait ends after frame 2, so the Update of frame 3 is the first to see the press. The
    // release takes frame 4, the last of the run.
    EXPECT_EQ(game.pressedFrames, std::vector<long>{3}) << "held down for the one frame between press and release";
    EXPECT_EQ(played.frames, 4) << "the script's end ended the run";
}

TEST(ScriptRunner, AnIfShownTapPassesOverAMissingWidgetAndPressesAShownOne) {
    UiGame game;
    // Only a missing widget is passed over; a covered one still fails the run, as a row of the
    // failure table below shows.
    const Played played = Play(game, R"([{"tap": {"widget": "HudCanvas/Nothing", "ifShown": true}},
        {"tap": {"widget": "HudCanvas/Button", "ifShown": true}}])");
    EXPECT_EQ(played.code, 0);
    EXPECT_EQ(game.clicks, 1) << "the missing widget was passed over, the shown one pressed";
}

TEST(ScriptRunner, ADragPressesAtTheJoystickMovesOverThreeFramesHoldsAndReleases) {
    UiGame game;
    // 60 frames a second: 0.1 s is six frames of hold.
    const Played played = Play(game, R"([{"drag": {"direction": [1, 0], "seconds": 0.1, "length": 90}}])");
    EXPECT_EQ(played.code, 0);
    ASSERT_GE(game.pointer.size(), 6u);
    const glm::vec2 centre = game.pointer[0];
    // The first recorded point is the press at the joystick's centre; the length of 90 is then
    // covered in three equal moves of 30, one a frame.
    EXPECT_NEAR(game.pointer[1].x - centre.x, 30.0f, 1e-3f);
    EXPECT_NEAR(game.pointer[2].x - centre.x, 60.0f, 1e-3f);
    EXPECT_NEAR(game.pointer[3].x - centre.x, 90.0f, 1e-3f);
    EXPECT_NEAR(game.pointer.back().x - centre.x, 90.0f, 1e-3f);
    EXPECT_NEAR(game.pointer.back().y, centre.y, 1e-3f);
    EXPECT_EQ(game.pressedFrames.front(), 1);
    EXPECT_EQ(played.frames, game.pressedFrames.back() + 1) << "released on the frame after the last held one";
    // The drag goes through the same event system as a tap, so this also shows that it did not
    // count as a click on the button.
    EXPECT_EQ(game.clicks, 0);
}

TEST(ScriptRunner, AHoldKeepsItsKeysDownForItsGameTime) {
    UiGame game;
    const Played played = Play(game, R"([{"hold": ["W"], "seconds": 0.05}, {"key": "W"}])");
    EXPECT_EQ(played.code, 0);
    EXPECT_EQ(game.heldFrames, (std::vector<long>{1, 2, 3, 5})) << "three frames of 1/60 s, up for one, then the key's frame";
}

TEST(ScriptRunner, WaitsUntilAConditionThenGivesAndExpects) {
    UiGame game;
    // The last expectation shows that a missing widget is merely false inside a condition: its
    // "any" still passes, because Mines is not running.
    const Played played = Play(game, R"([{"wait": {"until": {"level": "Level_1"}, "timeout": 5}},
        {"give": {"Wood": 12}}, {"expect": {"consumable": "Wood", "equals": 12}},
        {"expect": {"saved": {"id": "Spawner", "component": "PlayerSpawnerPersistentComponent", "equals": 2}}},
        {"expect": {"widget": "HudCanvas/Button", "visible": true}},
        {"expect": {"any": [{"widget": "Missing", "visible": true}, {"not": {"level": "Mines"}}]}}])");
    EXPECT_EQ(played.code, 0);
    EXPECT_EQ(played.frames, 5) << "the level ran from frame 5; the steps after the wait take no frame";
    EXPECT_EQ(game.world.gives, std::vector<std::string>{"Wood"});
}

TEST(ScriptRunner, AStepWaitsForTheGuidedRunnerThenMovesItAndFailsWithoutOne) {
    UiGame game;
    // The first step is asked again each frame until the level runs on frame 5; the second, by
    // name, is then done without a further frame.
    const Played played = Play(game, R"([{"step": 3}, {"step": "Craft_Planks"}, {"expect": {"level": "Level_1"}}])");
    EXPECT_EQ(played.code, 0);
    EXPECT_EQ(played.frames, 5) << "it waited for the level's runner";
    EXPECT_EQ(game.world.steps, (std::vector<std::string>{"3", "Craft_Planks"}));

    // Here the world answers with a reason and not with "wait", so the run fails with code 3
    // instead of waiting for a level.
    UiGame without;
    without.world.noRunner = true;
    EXPECT_EQ(Play(without, R"([{"step": 3}])").code, 3);
}

struct Chased {
    const char* name;
    const char* probe; // the probe's value as JSON; empty: the probe has none
    bool pressed;
};

class ScriptChase : public testing::TestWithParam<Chased> {};

// The level runs from frame 5 and ends the chase; the stick is held toward a target out of reach
// or behind the player, and left alone near one he faces, beyond the range or with none at all.
TEST_P(ScriptChase, HoldsTheStickTowardTheProbedPositionOnlyWhileItIsToBeChased) {
    UiGame game;
    // Looks at the first character only: an empty text leaves the world without the probe, while
    // the text "null" adds one whose value is JSON null.
    if (*GetParam().probe)
        game.world.probes["Target"] = nlohmann::json::parse(GetParam().probe);
    // The three frames after the chase give a stick that was still held the chance to show up as a
    // pressed frame later than 5.
    const Played played = Play(game, R"([{"chase": {"probe": "Target", "within": 1, "range": 12,
        "until": {"level": "Level_1"}, "timeout": 2}}, {"wait": {"frames": 3}}])");
    EXPECT_EQ(played.code, 0);
    EXPECT_EQ(!game.pressedFrames.empty(), GetParam().pressed);
    if (GetParam().pressed) {
        EXPECT_EQ(game.pressedFrames.back(), 5) << "released on the frame after the chase's end";
        const glm::vec2 centre = game.pointer.front();
        // Takes the sign of z, the third number: 6 gives 1 and -0.5 gives -1. The targets lie on
        // the z axis and the player at the origin, so the stick moves straight up or down, by its
        // full length even toward a target half a unit away.
        const float sign = nlohmann::json::parse(GetParam().probe)[2].get<float>() > 0 ? 1.0f : -1.0f;
        EXPECT_NEAR(game.pointer.back().x, centre.x, 1e-3f);
        EXPECT_NEAR(game.pointer.back().y - centre.y, sign * ScriptFile::DefaultDragLength, 1e-3f) << "along the world's z";
    }
}

// The rows differ in z, against a within of 1 and a range of 12. At 6 the target is out of reach
// but in range, so it is chased; at 0.5 it is close enough, and at 20 too far. At -0.5 it is just
// as close but behind the player, who faces +z, so the stick is still used.
INSTANTIATE_TEST_SUITE_P(ScriptRunner, ScriptChase, testing::Values(
    Chased{"far_ahead", "[0, 0, 6]", true},
    Chased{"near_behind", "[0, 0, -0.5]", true},
    Chased{"near_ahead", "[0, 0, 0.5]", false},
    Chased{"beyond_range", "[0, 0, 20]", false},
    Chased{"nothing_to_chase", "", false},
    Chased{"nothing_now", "null", false}),
    [](const testing::TestParamInfo<Chased>& info) { return std::string(info.param.name); });

TEST(ScriptRunner, AChasedProbeThatIsNoPositionFailsTheStep) {
    Tarnvale::Testing::LogCapture log;
    UiGame game;
    // A text is a valid probe value but no position, so the chase fails before the first frame
    // instead of leaving the stick alone as it does for null.
    game.world.probes["Target"] = "north";
    const Played played = Play(game, R"([{"chase": {"probe": "Target", "within": 1, "until": {"level": "Level_1"}}}])");
    EXPECT_EQ(played.code, AppHost::ScriptFailedExitCode);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "t.json: /steps/0: chase failed at frame 0: probe 'Target' is \"north\", not a position [x, y, z]"))
        << AllLines(log);
}

struct Failing {
    const char* name;
    const char* steps;
    const char* message; // what the failure holds: file, step path, frame, why
};

class ScriptFailures : public testing::TestWithParam<Failing> {};

TEST_P(ScriptFailures, EndTheRunWithCodeThreeNamingTheStepItsPathAndWhy) {
    Tarnvale::Testing::LogCapture log;
    UiGame game;
    // The log capture has to exist before the run, since the failure is written while the script
    // plays.
    const Played played = Play(game, GetParam().steps);
    EXPECT_EQ(played.code, AppHost::ScriptFailedExitCode);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, GetParam().message)) << AllLines(log);
}

// In the time_out row one frame passes first, then 0.5 s at 60 frames a second is 30 more, hence
// frame 31. Rows at frame 0 fail before a frame has run. The script may name a widget by its last
// part, "Covered", while the message gives the full path. In failed_expectation the level runs by
// frame 6, but nothing was given, so no ledger has Wood. The last row holds only the reason,
// without file, path or frame.
INSTANTIATE_TEST_SUITE_P(ScriptRunner, ScriptFailures, testing::Values(
    Failing{"time_out", R"([{"wait": {"frames": 1}}, {"wait": {"until": {"level": "Mines"}, "timeout": 0.5}}])",
            "t.json: /steps/1: wait failed at frame 31: timed out after 0.5 s waiting for /steps/1/wait/until: level 'Mines'"},
    Failing{"tap_on_a_missing_widget", R"([{"tap": "HudCanvas/Nothing"}])",
            "t.json: /steps/0: tap failed at frame 0: no widget 'HudCanvas/Nothing'"},
    Failing{"tap_on_a_covered_widget", R"([{"tap": "Covered"}])",
            "t.json: /steps/0: tap failed at frame 0: widget 'HudCanvas/Covered' is covered by 'HudCanvas/Cover'"},
    Failing{"if_shown_tap_on_a_covered_widget", R"([{"tap": {"widget": "Covered", "ifShown": true}}])",
            "t.json: /steps/0: tap failed at frame 0: widget 'HudCanvas/Covered' is covered by 'HudCanvas/Cover'"},
    Failing{"failed_expectation", R"([{"wait": {"frames": 6}}, {"expect": {"consumable": "Wood", "atLeast": 1}}])",
            "t.json: /steps/1: expect failed at frame 6: expected /steps/1/expect: no level ledger has 'Wood'"},
    Failing{"load_the_world_refuses", R"([{"load": "Mines"}])", "t.json: /steps/0: load failed at frame 0: no levels here"},
    Failing{"expectation_of_a_level_that_does_not_run", R"([{"expect": {"level": "Level_1"}}])", "level 'Level_1' is not loaded and running"}),
    [](const testing::TestParamInfo<Failing>& info) { return std::string(info.param.name); });

TEST(ScriptRunner, AFramesBoundBeforeTheScriptsEndFailsTheRun) {
    Tarnvale::Testing::LogCapture log;
    UiGame game;
    // The script needs 100 frames but may run only 10, and a script cut short counts as failed
    // even though no step of it went wrong.
    const Played played = Play(game, R"([{"wait": {"frames": 100}}])", 10);
    EXPECT_EQ(played.code, AppHost::ScriptFailedExitCode);
    EXPECT_EQ(played.frames, 10);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the --frames bound came before the script's end")) << AllLines(log);
}

TEST(ScriptRunner, EachStepLogsItsStartAndEndWithPathAndFrame) {
    Tarnvale::Testing::LogCapture log;
    UiGame game;
    Play(game, R"([{"wait": {"frames": 3}}, {"key": "Escape"}])");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Script: /steps/0 (wait) starts at frame 0"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Script: /steps/0 (wait) ends at frame 3"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Script: /steps/1 (key) starts at frame 3"));
    // A key takes two frames, one down and one up, so it goes from 3 to 5. The step starts on the
    // very frame the wait ended, since passing from step to step costs none.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Script: /steps/1 (key) ends at frame 5"));
}

/// Work that a frame starts on the pool, slowed by the pool's test hook: its return still lands
/// on the next frame, because the scripted host waits for the pool between frames.
class PoolGame : public IGame, public Engine::IPlayerLoopSystem {
public:
    std::vector<long> backFrames;
    void Start(AppHost& host) override {
        _host = &host;
        host.Loop().AddSystem(Engine::PlayerLoopTiming::Update, 0, this);
    }
    // Cancels first and takes the system out, then steps the loop three times with zero time, so
    // that a hop still on its way can finish while the game whose members it uses is alive.
    void Stop() override {
        _cts.Cancel();
        _host->Loop().RemoveSystem(Engine::PlayerLoopTiming::Update, this);
        for (int i = 0; i < 3; ++i)
            _host->Loop().Step(0.0f);
    }
    void OnPlayerLoop(Engine::PlayerLoop& loop, Engine::PlayerLoopTiming) override {
        // Two separate frames, so that the test sees the same delay of one frame twice: 3 returns
        // in 4 and 7 in 8.
        if (loop.FrameCount() == 3 || loop.FrameCount() == 7)
            HopAsync(_cts.Token()).Forget();
    }

private:
    Engine::Task<> HopAsync(Engine::CancellationToken ct) {
        co_await Engine::SwitchToThreadPool();
        co_await Engine::SwitchToMainThread(ct);
        // Runs after the switch back to the main thread, so the list needs no lock.
        backFrames.push_back(long(_host->Loop().FrameCount()));
    }
    AppHost* _host = nullptr;
    Engine::CancellationTokenSource _cts;
};

TEST(ScriptRunner, PoolWorkStartedInAFrameResumesInTheNextHoweverSlowThePool) {
    // The same result is expected with no delay and with 150 ms, which is as long as nine frames
    // of 1/60 s.
    for (int delayMs : {0, 150}) {
        Engine::ThreadPool::Shared().SetItemDelay(std::chrono::milliseconds(delayMs));
        PoolGame game;
        AppOptions options;
        options.Headless = true;
        AppHost host(options, ScriptFile::Parse(R"({"steps": [{"wait": {"frames": 10}}]})", "t.json"));
        EXPECT_EQ(host.Run(game), 0);
        EXPECT_EQ(game.backFrames, (std::vector<long>{4, 8})) << "item delay " << delayMs << " ms";
    }
    // The pool is shared by the whole process, so the delay is put back to zero for the tests that
    // follow.
    Engine::ThreadPool::Shared().SetItemDelay(std::chrono::microseconds(0));
}

/// Work a frame posts and then polls for, as a task watching another task's end does: however fast
/// the worker, the frame that posted it never sees it end, and the next frame always does.
class PollGame : public IGame, public Engine::IPlayerLoopSystem {
public:
    std::vector<long> seenFrames;
    void Start(AppHost& host) override {
        _host = &host;
        // The game joins each frame at two timings: Update posts the work, and LastPreLateUpdate
        // looks whether it has ended.
        host.Loop().AddSystem(Engine::PlayerLoopTiming::Update, 0, this);
        host.Loop().AddSystem(Engine::PlayerLoopTiming::LastPreLateUpdate, 0, this);
    }
    void Stop() override {
        _host->Loop().RemoveSystem(Engine::PlayerLoopTiming::Update, this);
        _host->Loop().RemoveSystem(Engine::PlayerLoopTiming::LastPreLateUpdate, this);
    }
    void OnPlayerLoop(Engine::PlayerLoop& loop, Engine::PlayerLoopTiming timing) override {
        if (timing == Engine::PlayerLoopTiming::Update && loop.FrameCount() == 3)
            _work.emplace(WorkAsync());
        // Once the end has been seen nothing more is recorded, so seenFrames holds the first
        // sighting only.
        if (timing != Engine::PlayerLoopTiming::LastPreLateUpdate || !_work || _seen)
            return;
        // A worker free to start at once would be done within this pause, and the check below
        // would then record frame 3 instead of the expected 4.
        if (loop.FrameCount() == 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // time enough for a free worker
        if (_work->IsCompleted()) {
            seenFrames.push_back(long(loop.FrameCount()));
            _seen = true;
        }
    }

private:
    // Does not switch back to the main thread, so the task ends on the pool and its end can be
    // seen only by polling.
    static Engine::Task<> WorkAsync() { co_await Engine::SwitchToThreadPool(); }
    AppHost* _host = nullptr;
    std::optional<Engine::Task<>> _work;
    bool _seen = false;
};

TEST(ScriptRunner, PoolWorkAFramePostsIsFirstSeenEndedInTheNextFrame) {
    PollGame game;
    AppOptions options;
    options.Headless = true;
    AppHost host(options, ScriptFile::Parse(R"({"steps": [{"wait": {"frames": 6}}]})", "t.json"));
    EXPECT_EQ(host.Run(game), 0);
    EXPECT_EQ(game.seenFrames, (std::vector<long>{4}));
}

TEST(ScriptRunner, AScriptedRunTakesItsSeedAndClockFromTheScriptUnlessTheCommandLineGivesASeed) {
    const ScriptFile script = ScriptFile::Parse(R"({"seed": 9, "utc": "2027-03-01T09:00:00Z", "steps": []})", "t.json");
    {
        // Each host gets a block of its own, because the run seed is global and is cleared when
        // the host ends.
        AppOptions options;
        options.Headless = true;
        AppHost host(options, script);
        EXPECT_EQ(host.Seed(), 9u);
        EXPECT_EQ(Engine::RunSeed::Get(), 9u);
        ASSERT_TRUE(host.UtcClock());
        EXPECT_DOUBLE_EQ(host.UtcClock()->UnixSeconds(), 1803891600.0);
        UiGame game;
        host.Run(game);
        EXPECT_DOUBLE_EQ(host.UtcClock()->UnixSeconds(), 1803891600.0) << "no frame ran: the clock stood";
    }
    {
        AppOptions options;
        options.Headless = true;
        // The command line's 4 wins over the 9 in the script.
        options.Seed = 4;
        AppHost host(options, script);
        EXPECT_EQ(host.Seed(), 4u);
    }
    {
        AppOptions options;
        options.Headless = true;
        options.Frames = 60;
        AppHost host(options);
        EXPECT_EQ(host.Seed(), 1u) << "a headless run is seeded by default";
        UiGame game;
        host.Run(game);
        // Without a script the clock starts at 2026-01-01 00:00 UTC, which is 1767225600; 60
        // frames of 1/60 s then move it on by about one second.
        EXPECT_NEAR(host.UtcClock()->UnixSeconds(), 1767225600.0 + 60 * host.FixedFrameTime(), 1e-3)
            << "the fixed clock moved by each frame's time";
    }
    // Checked after the last block, when all three hosts are gone.
    EXPECT_FALSE(Engine::RunSeed::Get()) << "a host that ends leaves no seed behind";
}

TEST(RunSeed, OneSeedGivesTheSameSequenceOfSeeds) {
    Engine::RunSeed::Set(5);
    // Values in braces are evaluated from left to right, so a[0] is the first seed drawn and a[1]
    // the second.
    const std::uint32_t a[] = {Engine::RunSeed::Next(), Engine::RunSeed::Next()};
    Engine::RunSeed::Set(5);
    const std::uint32_t b[] = {Engine::RunSeed::Next(), Engine::RunSeed::Next()};
    Engine::RunSeed::Set(6);
    const std::uint32_t c = Engine::RunSeed::Next();
    // Clears the global seed before the checks, so that later tests do not inherit the 6.
    Engine::RunSeed::Set(std::nullopt);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_NE(a[0], a[1]);
    EXPECT_NE(a[0], c);
}

} // namespace
