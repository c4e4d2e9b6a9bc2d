/*
 * Runs a CutSceneTutorialStep frame by frame in a small level and checks the walk to the marker,
 * the timeline, the camera request and the input block. A test first adjusts the marker or the
 * scripted path, then launches the step with Start, advances the level's loop and reads the
 * outcome from the stored task. Errors and cancellation surface when GetResult is called on that
 * task, not while the loop is stepped. The skin and the director's object are the visible state:
 * the step switches them on and off, and the tests look at them between frames.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/PlayableDirector.h"
#include "game/player/PlayerFlow.h"
#include "game/player/input/PlayerInputService.h"
#include "game/player/views/PlayerSkinView.h"
#include "game/progression/steps/CutSceneTutorialStep.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/FakeCameras.h"

namespace Tarnvale::Gameplay::Tutorial {
namespace {

/// The step over a scripted path: the corners given, or none for "no path"; a straight line
/// from the player to the marker when the test sets nothing.
class ScriptedPathStep : public CutSceneTutorialStep {
public:
    // noPath wins over this, since CalculatePath tests the flag first. The table test assigns it
    // for every row, so a row with std::nullopt also clears the corners left by the row before.
    std::optional<std::vector<glm::vec3>> path;
    bool noPath = false;
    int queries = 0;

protected:
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) override {
        // Counted before the noPath check, so a refused query counts too; zero proves the step
        // never asked for a path.
        ++queries;
        if (noPath)
            return false;
        corners = path ? *path : std::vector<glm::vec3>{from, to};
        return true;
    }
};

/// A running player at the origin with a visible skin, a 0.5 s director (30 frames at 60 fps) and
/// a marker, and the step built over the level's input, registry and a fake camera queue.
class CutSceneStepTest : public ::testing::Test {
protected:
    CutSceneStepTest() {
        player = level.AddRunningPlayer(glm::vec3(0.0f));
        // Added after the player's init: the step only shows and hides it.
        skin = player->GetGameObject()->CreateChild("Skin");
        skin->AddComponent<Player::PlayerSkinView>();
        auto* directorObject = level.root->CreateChild("FireShot");
        // Inactive from the start, so a test that finds this object active knows the step switched
        // it on.
        directorObject->SetActive(false);
        director = directorObject->AddComponent<Engine::PlayableDirector>();
        director->SetDuration(0.5);
        marker = level.root->CreateChild("FireMarker")->GetTransform();
        marker->SetPosition(glm::vec3(3.0f, 0.0f, 0.0f));
        step = level.root->CreateChild("WalkToTheFire")->AddComponent<ScriptedPathStep>();
        // The level, cameras, input and registry are real or faked; every other dependency is
        // null. A change that makes the step use one of those needs a fake passed here.
        step->Construct(level.level, nullptr, cameras, nullptr, nullptr, nullptr, level.input, level.registry, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        level.loop.Step(2);
    }
    ~CutSceneStepTest() override {
        // Cancelling and stepping two frames lets a task that a failed test left unfinished end
        // while the scene still exists; the source is disposed after that.
        source.Cancel();
        level.loop.Step(2);
        source.Dispose();
    }

    void Start(bool withMarker = true, bool rotate = true) {
        step->Set(director, withMarker ? marker : nullptr, false, rotate);
        // emplace replaces the previous task, so the table test can call Start again once Finish
        // has seen the last one end.
        running.emplace(step->PlayCutSceneAsync(source.Token()));
    }
    /// Steps until the step ends, checking every frame that input stays blocked; the frames taken.
    int Finish(int maxFrames = 2000) {
        int frames = 0;
        // The block is checked before a frame is stepped and not after the last one, because the
        // input is free again once the task has completed. The frame limit turns a step that never
        // ends into a failed expectation instead of a hang.
        while (!running->IsCompleted() && frames < maxFrames) {
            EXPECT_TRUE(level.input->IsBlocked()) << "frame " << frames;
            level.loop.Step(1);
            ++frames;
        }
        EXPECT_TRUE(running->IsCompleted());
        return frames;
    }
    glm::vec3 PlayerAt() const { return player->GetTransform()->Position(); }

    Player::Testing::PlayerLevel level;
    std::shared_ptr<Tarnvale::Testing::FakeCameras> cameras = std::make_shared<Tarnvale::Testing::FakeCameras>();
    Player::PlayerFlow* player = nullptr;
    Engine::GameObject* skin = nullptr;
    Engine::PlayableDirector* director = nullptr;
    Engine::Transform* marker = nullptr;
    ScriptedPathStep* step = nullptr;
    Engine::CancellationTokenSource source;
    // Empty until Start, which must therefore come before Finish. Being declared last it is
    // destroyed first, ahead of the source whose token it was given and the level.
    std::optional<Engine::Task<>> running;
};

TEST_F(CutSceneStepTest, WithoutAMarkerOnlyTheTimelinePlaysForItsDuration) {
    Start(false);
    level.loop.Step(3);
    EXPECT_TRUE(director->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(skin->ActiveSelf()) << "the model stays visible";
    const int frames = Finish();
    // Finish does not count the 3 frames stepped above: of the timeline's 30 frames about 27
    // remain, and the tolerance accepts 27 to 33.
    EXPECT_NEAR(frames, 30, 3);
    EXPECT_NO_THROW(running->GetResult());
    EXPECT_EQ(step->queries, 0) << "no walk";
    EXPECT_TRUE(cameras->requests.empty()) << "no camera request";
    EXPECT_FALSE(director->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(level.input->IsBlocked());
}

TEST_F(CutSceneStepTest, TheWalkFollowsThePathCornersAndEndsAtTheMarker) {
    struct Row {
        const char* name;
        glm::vec3 start;
        std::optional<std::vector<glm::vec3>> corners;
        // False for rows where no walk is expected. The skin may then be hidden and the camera
        // requested within the first 3 frames, so the checks made during the walk are left out.
        bool walks;
    };
    // Must match the marker position set in the fixture's constructor; the final position is
    // compared with this copy.
    const glm::vec3 fire(3.0f, 0.0f, 0.0f);
    const std::vector<Row> rows = {
        {"a straight walk", glm::vec3(0.0f), std::nullopt, true},
        {"already within 0.1: no corner walked", glm::vec3(2.95f, 0.0f, 0.0f),
         std::vector<glm::vec3>{glm::vec3(0.0f), glm::vec3(1.5f, 0, 1.5f), fire}, false},
        {"a single corner", glm::vec3(0.0f), std::vector<glm::vec3>{glm::vec3(0.0f)}, false},
        {"a corner 0.5 higher than the player", glm::vec3(0.0f),
         std::vector<glm::vec3>{glm::vec3(0.0f), glm::vec3(1.5f, 0.5f, 1.0f), fire + glm::vec3(0, 0.5f, 0)}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one level and the row before left the player at the fire, so the start
        // position has to be restored.
        player->Motion()->Teleport(row.start, glm::quat(1, 0, 0, 0));
        level.loop.Step(2);
        step->path = row.corners;
        // The fake keeps the requests of earlier rows, so a row is judged by the one request it
        // adds.
        const size_t requestsBefore = cameras->requests.size();
        Start();
        level.loop.Step(3);
        if (row.walks) {
            EXPECT_TRUE(skin->ActiveSelf()) << "visible while walking";
            EXPECT_EQ(cameras->requests.size(), requestsBefore) << "the camera goes to the marker after the walk";
        }
        Finish();
        EXPECT_NO_THROW(running->GetResult());
        // Height is not compared, which lets the row with raised corners share these checks.
        EXPECT_NEAR(PlayerAt().x, fire.x, 0.05f);
        EXPECT_NEAR(PlayerAt().z, fire.z, 0.05f);
        EXPECT_TRUE(skin->ActiveSelf()) << "shown again";
        ASSERT_EQ(cameras->requests.size(), requestsBefore + 1);
        EXPECT_EQ(cameras->requests.back()->target, marker);
        EXPECT_EQ(cameras->Open(), 0) << "the camera request is finished";
        EXPECT_FALSE(level.input->IsBlocked());
    }
}

TEST_F(CutSceneStepTest, TheModelHidesForTheTimelineAndThePlayerEndsWhereTheMarkerEnded) {
    // 0.05 from the player is inside the 0.1 limit, so there is no walk and 5 frames are enough to
    // be inside the timeline.
    marker->SetPosition(glm::vec3(0.05f, 0.0f, 0.0f));
    Start();
    level.loop.Step(5);
    EXPECT_FALSE(skin->ActiveSelf()) << "hidden while the timeline plays";
    EXPECT_TRUE(director->GetGameObject()->ActiveSelf());
    ASSERT_EQ(cameras->requests.size(), 1u);
    // The timeline sits the double down a little further on.
    marker->SetPosition(glm::vec3(1.0f, 0.0f, 2.0f));
    // The player must land at (1, 0, 2), not at the (0.05, 0, 0) the marker had at the start, so
    // the step has to read the marker after the timeline has played.
    Finish();
    EXPECT_NEAR(PlayerAt().x, 1.0f, 0.01f);
    EXPECT_NEAR(PlayerAt().z, 2.0f, 0.01f);
    EXPECT_TRUE(skin->ActiveSelf());
    EXPECT_FALSE(director->GetGameObject()->ActiveSelf());
}

TEST_F(CutSceneStepTest, NoPathFailsTheStepAndLetsGoOfTheInput) {
    step->noPath = true;
    Start();
    level.loop.Step(3);
    ASSERT_TRUE(running->IsCompleted());
    try {
        running->GetResult();
        // Without this line a step that ended without throwing would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_NE(std::string(error.what()).find("path calculation on the navigation mesh failed"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(level.input->IsBlocked());
    EXPECT_TRUE(skin->ActiveSelf());
}

TEST_F(CutSceneStepTest, ACancelledTimelineShowsTheModelAndFinishesTheCameraRequest) {
    marker->SetPosition(glm::vec3(0.05f, 0.0f, 0.0f));
    Start();
    level.loop.Step(5);
    // Stops the test here if the timeline has not been reached, since the cancellation would then
    // hit another phase of the step.
    ASSERT_FALSE(skin->ActiveSelf());
    source.Cancel();
    level.loop.Step(2);
    ASSERT_TRUE(running->IsCompleted());
    EXPECT_THROW(running->GetResult(), Engine::OperationCanceledException);
    EXPECT_TRUE(skin->ActiveSelf());
    EXPECT_FALSE(director->IsActive());
    EXPECT_FALSE(director->GetGameObject()->ActiveSelf());
    EXPECT_EQ(cameras->Open(), 0);
    EXPECT_FALSE(level.input->IsBlocked());
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial
