/*
 * Plays two lever puzzle works through a real press on the popup and checks when each visible
 * effect first shows. Build authors the puzzle, its view, renderers, animators and targets,
 * StartLevel brings it to life, and the test then steps the loop frame by frame, feeding a
 * Timeline that is compared with the expected seconds. Other tests store the work's done flag
 * before StartLevel and expect the end result after one frame with no camera or block, or author a
 * work wrongly and expect an error and no puzzle.
 */
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/expeditions/puzzles/PuzzleDoorLeverWork.h"
#include "game/expeditions/puzzles/PuzzleLeverDisabledWork.h"
#include "tests/game/expeditions/puzzles/PuzzleWorksFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing {
namespace {

/// The first time (in seconds after the press) each named observation held.
class Timeline {
public:
    // Later observations of a name are ignored, so a state that goes away and comes back keeps its
    // first time.
    void Observe(float time, const std::string& name, bool holds) {
        if (holds && !_first.count(name))
            _first[name] = time;
    }
    /// NaN when it never held.
    float At(const std::string& name) const {
        auto it = _first.find(name);
        // NaN compares false with everything, so EXPECT_NEAR fails for an observation that did not
        // happen instead of passing by chance.
        return it == _first.end() ? NAN : it->second;
    }

private:
    std::map<std::string, float> _first;
};

// Turns a frame count into seconds, so it has to match the time one loop step advances: frame 18
// stands for 1.8 s.
constexpr float kFrame = 0.1f;

class DoorLeverTest : public PuzzleWorksFixture {
protected:
    /// A MineGate-like puzzle: the lever work alone in its sequence, lever 3, cable 4 and door 2
    /// renderers outside the work's object.
    void Build(bool withId = true, int leverSlots = 2) {
        // Has to run after Load and before StartLevel, because the works are checked when the
        // level starts.
        puzzle = MakePuzzle();
        view = AddView(*puzzle);
        work = AddWork<PuzzleDoorLeverWork>(*puzzle, "Lever", withId);
        Engine::GameObject* parts = content->CreateChild("GateParts");
        // Only the lever's slot count varies; cable and door keep the two slots that lighting the
        // second one needs.
        lever = Renderers(parts, "Lever", 3, leverSlots);
        cable = Renderers(parts, "Cable", 4);
        door = Renderers(parts, "Door", 2);
        cableTarget = Target("CableTarget");
        doorTarget = Target("DoorTarget");
        leverAnimator = MakeAnimator(parts, "LeverAnimator");
        doorAnimator = MakeAnimator(parts, "DoorAnimator");
        work->SetParts({lever, cable, door, cableTarget, doorTarget, lit, leverAnimator, doorAnimator});
        puzzle->SetWorks({work});
    }
    // Samples the whole scene at one moment. It must be called after every step, since a state
    // that comes and goes between two calls is missed.
    void ObserveInto(Timeline& timeline, float time) {
        timeline.Observe(time, "use", leverAnimator->GetBool("Use"));
        timeline.Observe(time, "lever lit", AllLit(lever, lit));
        // The size checks come first in these conditions, because before the first request there
        // is nothing to index.
        timeline.Observe(time, "cable request", !cameras->requests.empty() && cameras->requests[0]->target == cableTarget);
        timeline.Observe(time, "cable lit", AllLit(cable, lit));
        timeline.Observe(time, "cable finished", !cameras->requests.empty() && cameras->requests[0]->finished);
        timeline.Observe(time, "door request", cameras->requests.size() > 1 && cameras->requests[1]->target == doorTarget);
        timeline.Observe(time, "door lit", AllLit(door, lit));
        timeline.Observe(time, "open", doorAnimator->GetBool("Open"));
        timeline.Observe(time, "door finished", cameras->requests.size() > 1 && cameras->requests[1]->finished);
        // Time 0 is left out so that an input not yet blocked at the press cannot be taken for its
        // release.
        timeline.Observe(time, "input free", time > 0 && !input->IsBlocked());
        timeline.Observe(time, "done", work->IsDone());
        // Stays set once seen, so an overlap of the two requests in a single sampled frame still
        // fails the test.
        if (cameras->Open() > 1)
            twoCameras = true;
    }

    PuzzleFlow* puzzle = nullptr;
    PressablePuzzleView* view = nullptr;
    PuzzleDoorLeverWork* work = nullptr;
    std::vector<Engine::MeshRenderer*> lever, cable, door;
    Engine::Transform* cableTarget = nullptr;
    Engine::Transform* doorTarget = nullptr;
    Engine::Animator* leverAnimator = nullptr;
    Engine::Animator* doorAnimator = nullptr;
    bool twoCameras = false;
};

// Two presses in a row and a third at frame 10 must still give one scene, which shows as exactly
// two camera requests: cable, then door.
TEST_F(DoorLeverTest, ThePullPlaysTheLeverSceneOnItsTimeline) {
    Load(false);
    Build();
    StartLevel();
    loop.Step(3);
    EXPECT_FALSE(leverAnimator->GetBool("Use")) << "nothing before the press";
    view->Press();
    view->Press();
    Timeline timeline;
    ObserveInto(timeline, 0);
    EXPECT_TRUE(input->IsBlocked());
    // 50 frames are 5 s, enough to pass the last expected event at 4.3 s.
    for (int frame = 1; frame <= 50; ++frame) {
        loop.Step(1);
        // A press during the scene starts no second one.
        if (frame == 10)
            view->Press();
        ObserveInto(timeline, frame * kFrame);
    }
    // The times add up from the press: 0.3 to the lever, 0.5 to the cable's light, 1.0 to the end
    // of its focus (1.8), 0.5 to the door's light, 0.5 to its opening (2.8) and 1.5 to the end
    // (4.3).
    const std::vector<std::pair<std::string, float>> expected{
        {"use", 0.0f},        {"lever lit", 0.3f}, {"cable request", 0.3f}, {"cable lit", 0.8f},      {"cable finished", 1.8f},
        {"door request", 1.8f}, {"door lit", 2.3f}, {"open", 2.8f},          {"door finished", 4.3f}, {"input free", 4.3f}};
    // One frame of tolerance, with 1% more for float rounding: an event due at 0.3 s may be seen
    // at 0.2, 0.3 or 0.4 s.
    for (const auto& [name, at] : expected)
        EXPECT_NEAR(timeline.At(name), at, kFrame * 1.01f) << name;
    EXPECT_EQ(cameras->requests.size(), 2u) << "one scene";
    EXPECT_FALSE(twoCameras) << "the cable's request is finished before the door's";
    EXPECT_TRUE(work->IsDone());
    EXPECT_TRUE(puzzle->IsSolved());
}

TEST_F(DoorLeverTest, StoppingMidSceneGivesBackTheInputAndTheCamera) {
    Load(false);
    Build();
    StartLevel();
    loop.Step(1);
    view->Press();
    // Five frames are 0.5 s: the cable's request opened at 0.3 s and would run until 1.8 s, so the
    // scene is cut while it is open.
    loop.Step(5);
    ASSERT_TRUE(input->IsBlocked());
    ASSERT_EQ(cameras->Open(), 1);
    world->Dispose();
    // The scene's release is looked for after one more step, once the world is disposed.
    loop.Step(1);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_EQ(cameras->Open(), 0);
}

TEST_F(DoorLeverTest, AfterARestartTheResultLightsEverythingInOneFrame) {
    Load(false);
    Build();
    // The id must be that of the work name Build uses, "Lever", and the flag must be stored before
    // StartLevel for the work to find it.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PuzzleWorkPersistentComponent>(*level, *WorkId("Lever"))
        ->SetValue(true);
    StartLevel();
    loop.Step(1);
    EXPECT_TRUE(AllLit(lever, lit));
    EXPECT_TRUE(AllLit(cable, lit));
    EXPECT_TRUE(AllLit(door, lit));
    EXPECT_TRUE(leverAnimator->GetBool("Use"));
    EXPECT_TRUE(doorAnimator->GetBool("Open"));
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_TRUE(cameras->requests.empty());
    EXPECT_TRUE(puzzle->IsSolved());
}

// `message` is a part of the expected error, and `name` becomes the test's suffix, so it may hold
// only letters, digits and underscores.
struct BadLeverCase {
    const char* name;
    bool withId;
    int leverSlots;
    const char* message;
};

class BadLeverTest : public DoorLeverTest, public ::testing::WithParamInterface<BadLeverCase> {};

TEST_P(BadLeverTest, IsRefusedAtInitialisationNamingIt) {
    Load(false);
    Build(GetParam().withId, GetParam().leverSlots);
    // Placed before StartLevel, where the refusal is logged.
    Tarnvale::Testing::LogCapture logs;
    StartLevel();
    loop.Step(2);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, GetParam().message));
    EXPECT_TRUE(world->GetObjects<PuzzleFlow>().empty()) << "the level starts without the puzzle";
    // The view outlives the refused puzzle, so a press on it must still do nothing to the input.
    view->Press();
    loop.Step(5);
    EXPECT_FALSE(input->IsBlocked());
}

// Each case breaks one thing: the first has two slots but no id, the second an id but a single
// slot. The second message names the first lever renderer by the end of its path.
INSTANTIATE_TEST_SUITE_P(Puzzles, BadLeverTest,
                         ::testing::Values(BadLeverCase{"no_id", false, 2, "Puzzle work 'Lever' of puzzle 'Puzzle' has no PuzzleTutorialView.Id"},
                                           BadLeverCase{"one_slot_renderer", true, 1, "GateParts/Lever_0' has 1 material slot"}),
                         [](const ::testing::TestParamInfo<BadLeverCase>& info) { return std::string(info.param.name); });

TEST_F(PuzzleWorksFixture, EveryWorkThatReadsItsDoneFlagIsRefusedWithoutAnId) {
    Load(false);
    auto* lever = MakePuzzle("LeverPuzzle");
    AddView(*lever);
    // No parts are set on this work, yet the error expected is the one about the id.
    auto* disabled = AddWork<PuzzleLeverDisabledWork>(*lever, "DisabledLever", false);
    lever->SetWorks({disabled});
    Tarnvale::Testing::LogCapture logs;
    StartLevel();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Puzzle work 'DisabledLever' of puzzle 'LeverPuzzle' has no PuzzleTutorialView.Id"));
    EXPECT_TRUE(world->GetObjects<PuzzleFlow>().empty());
}

class LeverDisabledTest : public PuzzleWorksFixture {
protected:
    // Same order as for the door lever: Load before it, StartLevel after it.
    void Build() {
        puzzle = MakePuzzle();
        view = AddView(*puzzle);
        work = AddWork<PuzzleLeverDisabledWork>(*puzzle, "Lever");
        Engine::GameObject* parts = content->CreateChild("LeverParts");
        lever = Renderers(parts, "Lever", 2);
        leverAnimator = MakeAnimator(parts, "LeverAnimator");
        barriers = {content->CreateChild("Barrier_1"), content->CreateChild("Barrier_2")};
        target = Target("BarrierTarget");
        work->SetParts({barriers, target, lit, lever, leverAnimator});
        puzzle->SetWorks({work});
    }
    // Indexes both barriers, so Build must have run.
    bool BarriersOff() const { return !barriers[0]->ActiveSelf() && !barriers[1]->ActiveSelf(); }

    PuzzleFlow* puzzle = nullptr;
    PressablePuzzleView* view = nullptr;
    PuzzleLeverDisabledWork* work = nullptr;
    std::vector<Engine::MeshRenderer*> lever;
    Engine::Animator* leverAnimator = nullptr;
    std::vector<Engine::GameObject*> barriers;
    Engine::Transform* target = nullptr;
};

TEST_F(LeverDisabledTest, ThePullSwitchesTheBarriersOffUnderTheCamera) {
    Load(false);
    Build();
    StartLevel();
    loop.Step(2);
    view->Press();
    Timeline timeline;
    for (int frame = 0; frame <= 25; ++frame) {
        // Frame 0 is sampled before any step, to catch what the press itself does.
        if (frame > 0)
            loop.Step(1);
        const float time = frame * kFrame;
        timeline.Observe(time, "use", leverAnimator->GetBool("Use"));
        timeline.Observe(time, "lit", AllLit(lever, lit));
        timeline.Observe(time, "request", cameras->requests.size() == 1 && cameras->requests[0]->target == target);
        timeline.Observe(time, "off", BarriersOff());
        timeline.Observe(time, "finished", !cameras->requests.empty() && cameras->requests[0]->finished);
        timeline.Observe(time, "input free", frame > 0 && !input->IsBlocked());
    }
    // Again counted from the press: 0.3 to the light and the focus, 0.5 more until the barriers
    // go, 1.0 more until the camera and the input are released. The loop's 25 frames reach 2.5 s.
    const std::vector<std::pair<std::string, float>> expected{{"use", 0.0f}, {"lit", 0.3f},      {"request", 0.3f},
                                                              {"off", 0.8f}, {"finished", 1.8f}, {"input free", 1.8f}};
    for (const auto& [name, at] : expected)
        EXPECT_NEAR(timeline.At(name), at, kFrame * 1.01f) << name;
    EXPECT_TRUE(puzzle->IsSolved());
}

// The restored result must skip the scene: barriers, lever and light are in their end state after
// one frame, with no camera request made.
TEST_F(LeverDisabledTest, AfterARestartTheResultComesInOneFrame) {
    Load(false);
    Build();
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PuzzleWorkPersistentComponent>(*level, *WorkId("Lever"))
        ->SetValue(true);
    StartLevel();
    loop.Step(1);
    EXPECT_TRUE(BarriersOff());
    EXPECT_TRUE(leverAnimator->GetBool("Use"));
    EXPECT_TRUE(AllLit(lever, lit));
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_TRUE(cameras->requests.empty());
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing
