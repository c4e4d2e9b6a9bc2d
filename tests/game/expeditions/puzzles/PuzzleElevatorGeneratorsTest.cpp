/*
 * Checks a lift puzzle at two levels: its angle and height arithmetic through static functions,
 * and the whole sequence of repairing cables, pulling levers, lowering the lift and riding it up.
 * Build assembles two generators with their parts, StartLevel runs the puzzle, and the tests then
 * act through ConnectCable and PullLever while Seconds turns time into frames. Tests also change
 * the work's own data in place, before the start or during play. The bad cases expect a logged
 * refusal and a level that runs without the puzzle.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/expeditions/puzzles/PuzzleElevatorGeneratorsWork.h"
#include "tests/game/expeditions/puzzles/PuzzleWorksFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing {
namespace {

using Work = PuzzleElevatorGeneratorsWork;
using States = GeneratorsElevatorStates;

TEST(ElevatorGeneratorsAngles, CableYawsCompareModulo360WithinAHundredthOfADegree) {
    struct Case {
        float read, authored;
        bool same;
    };
    // 270 and -90 are one turn apart and match. 359.995 is 0.005 from 0 across the wrap and
    // matches too, while 90.02 is 0.02 off and does not.
    const std::vector<Case> cases{{270.0f, -90.0f, true}, {-90.0f, 270.0f, true},  {90.004f, 90.0f, true},
                                  {89.995f, 90.0f, true},  {90.02f, 90.0f, false}, {0.0f, 360.0f, true},
                                  {359.995f, 0.0f, true},  {0.0f, 90.0f, false},   {720.0f, 0.0f, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Work::SameAngle(c.read, c.authored), c.same) << c.read << " vs " << c.authored;
}

TEST(ElevatorGeneratorsDescent, LeverTimeDrivesTheLiftAndTimeOffUndoesHalfOfIt) {
    Work::ElevatorInfo lift;
    lift.MinMaxMovingY = {0.0f, 6.0f};
    lift.Duration = 20.0f;
    lift.FinishDuration = 4.0f;
    struct Case {
        const char* name;
        std::vector<std::pair<float, bool>> spans; // seconds, every lever on
        float t;
    };
    // Time on adds to t in full, time off takes half of itself away, and t stops at 0. For 10 on,
    // 4 off, 12 on that gives 10 - 2 + 12 = 20.
    const std::vector<Case> cases{
        {"20 s on", {{20.0f, true}}, 20.0f},
        {"10 on, 2 off undo 1 s", {{10.0f, true}, {2.0f, false}}, 9.0f},
        {"off from the start stays at 0", {{3.0f, false}}, 0.0f},
        {"5 on, 20 off floors at 0", {{5.0f, true}, {20.0f, false}}, 0.0f},
        {"10 on, 4 off, 12 on", {{10.0f, true}, {4.0f, false}, {12.0f, true}}, 20.0f},
    };
    const float dt = 0.05f;
    for (const auto& c : cases) {
        float t = 0;
        // lround keeps the step count right: 20 / 0.05 in floats may land just under 400, and a
        // plain cast would then drop a step.
        for (const auto& [seconds, on] : c.spans)
            for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i)
                t = Work::NextDescentTime(t, dt, on);
        EXPECT_NEAR(t, c.t, 1e-3f) << c.name;
        EXPECT_GE(t, 0.0f) << c.name;
    }
    // The descent goes from 6 to 0 over Duration, so 10 of 20 s gives 3. The ride climbs back over
    // FinishDuration, so 2 of 4 s gives 3 as well. Times past the end, 25 and 9, stay at the end
    // height.
    EXPECT_FLOAT_EQ(Work::DescentHeight(lift, 0.0f), 6.0f);
    EXPECT_FLOAT_EQ(Work::DescentHeight(lift, 10.0f), 3.0f);
    EXPECT_FLOAT_EQ(Work::DescentHeight(lift, 20.0f), 0.0f) << "the bottom exactly";
    EXPECT_FLOAT_EQ(Work::DescentHeight(lift, 25.0f), 0.0f);
    EXPECT_FLOAT_EQ(Work::RideHeight(lift, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(Work::RideHeight(lift, 9.0f), 6.0f);
}

// Seconds divides by this, so it has to equal the length of one loop step.
constexpr float kFrame = 0.1f;

/// A MineLift-like puzzle: two generators of three cables (broken at yaw 0, connected at 90),
/// their levers and paused spawners, and the lift between local heights 0 and 6.
class ElevatorGeneratorsTest : public PuzzleWorksFixture {
protected:
    // slots is the number of material slots on each cable renderer, and everyTarget false leaves
    // out the MoveToPlatform target. The defaults make a valid lift; the other values serve the
    // refusal tests.
    void Build(int slots = 2, bool everyTarget = true) {
        puzzle = MakePuzzle();
        work = AddWork<Work>(*puzzle, "Lift");
        Engine::GameObject* parts = content->CreateChild("LiftParts");
        Work::Parts p;
        p.elevator.Elevator = parts->CreateChild("Elevator")->GetTransform();
        p.elevator.MinMaxMovingY = {0.0f, 6.0f};
        p.elevator.Duration = 20.0f;
        p.elevator.FinishDuration = 4.0f;
        p.disabledMaterial = dim;
        p.popupLabelText = "Repair";
        for (int g = 0; g < 2; ++g) {
            Work::GeneratorInfo generator;
            const std::string name = "Generator" + std::to_string(g);
            for (auto* renderer : Renderers(parts, name + "Cable", 3, slots)) {
                Work::CableInfo cable;
                cable.CableObject = renderer->GetTransform();
                cable.StartAngle = 0;
                cable.Angle = 90;
                generator.CableInfos.push_back(cable);
            }
            generator.Material = lit;
            generator.EnemySpawner = root->CreateChild(name + "Spawner")->AddComponent<Combat::EnemySpawnerFlow>();
            generator.Renderers = Renderers(parts, name + "Body", 2);
            generator.ArrowRenderers = Renderers(parts, name + "Arrow", 2);
            generator.LeverInfo.LeverRenderer = Renderers(parts, name + "Lever", 1);
            generator.LeverInfo.DisabledMaterial = leverOff;
            generator.LeverInfo.EnemySabotagePoint = Target(name + "Sabotage");
            generator.TurnLever = Target(name + "TurnLever");
            p.generators.push_back(generator);
        }
        // Each fallback target carries its state's number in its name, so a test can tell which
        // one GetTarget chose: 3 for MoveToPlatform, 4 for MoveFinished.
        for (auto state : {States::None, States::FixCable, States::TurnLever, States::MoveToPlatform, States::MoveFinished})
            if (everyTarget || state != States::MoveToPlatform)
                p.targets.push_back({state, Target("Fallback" + std::to_string(static_cast<int>(state)))});
        work->SetParts(p);
        puzzle->SetWorks({work});
    }
    // Gives a reference into the work and not a copy, so changes reach the running puzzle. Needs
    // Build first.
    Work::GeneratorInfo& G(int g) { return work->Generators()[static_cast<size_t>(g)]; }
    std::vector<Engine::MeshRenderer*> Cables(int g) {
        std::vector<Engine::MeshRenderer*> list;
        for (auto& cable : G(g).CableInfos)
            list.push_back(cable.CableRenderer());
        return list;
    }
    static bool Slot1(Engine::MeshRenderer* renderer, const std::shared_ptr<Engine::Material>& material) {
        return renderer->SharedMaterials()[1] == material;
    }
    float Height() { return work->Elevator().Elevator->LocalPosition().y; }
    void Seconds(float seconds) { loop.Step(static_cast<int>(std::lround(seconds / kFrame))); }
    void Repair(int g) {
        for (auto& cable : G(g).CableInfos)
            work->ConnectCable(cable);
    }

    PuzzleFlow* puzzle = nullptr;
    Work* work = nullptr;
    std::shared_ptr<Engine::Material> leverOff = std::make_shared<Engine::Material>();
};

TEST_F(ElevatorGeneratorsTest, TheStagesGoFromCablesToLeversToTheRideWithATargetForEach) {
    Load(false);
    Build();
    StartLevel();
    EXPECT_EQ(work->State, States::FixCable);
    EXPECT_FLOAT_EQ(Height(), 6.0f) << "the lift waits at the top";
    EXPECT_TRUE(G(0).EnemySpawner->IsPaused());
    EXPECT_EQ(work->GetTarget(), G(0).CableInfos[0].CableObject);
    // Cables 0 and 2 are joined with 1 still broken, to tell a chain from a count: cable 2 stays
    // dim and the target moves to cable 1.
    work->ConnectCable(G(0).CableInfos[0]);
    work->ConnectCable(G(0).CableInfos[2]);
    loop.Step(2);
    // Only the chain up to the first broken cable takes the look.
    EXPECT_TRUE(Slot1(Cables(0)[0], lit));
    EXPECT_TRUE(Slot1(Cables(0)[1], dim));
    EXPECT_TRUE(Slot1(Cables(0)[2], dim));
    EXPECT_EQ(work->GetTarget(), G(0).CableInfos[1].CableObject);
    Repair(0);
    loop.Step(2);
    EXPECT_TRUE(G(0).IsWork);
    EXPECT_TRUE(AllLit(G(0).Renderers, lit));
    EXPECT_TRUE(Slot1(G(0).LeverInfo.LeverRenderer[0], leverOff)) << "working, lever off";
    EXPECT_TRUE(Slot1(G(0).ArrowRenderers[0], dim));
    EXPECT_EQ(work->GetTarget(), G(1).CableInfos[0].CableObject);
    EXPECT_EQ(work->State, States::FixCable);
    Repair(1);
    loop.Step(2);
    EXPECT_EQ(work->State, States::TurnLever);
    EXPECT_EQ(work->GetTarget(), G(0).TurnLever);
    work->PullLever(G(0).LeverInfo);
    loop.Step(1);
    EXPECT_EQ(work->GetTarget(), G(1).TurnLever);
    EXPECT_TRUE(AllLit(G(0).LeverInfo.LeverRenderer, lit));
    EXPECT_TRUE(AllLit(G(0).ArrowRenderers, lit));
    work->PullLever(G(1).LeverInfo);
    loop.Step(2);
    EXPECT_EQ(work->State, States::MoveToPlatform);
    // No cable or lever is left to point at, so the state's fallback target is used.
    EXPECT_EQ(work->GetTarget()->GetGameObject()->Name(), "Fallback3");
    // A lever going off sends the stage back and halves the descent backwards.
    Seconds(10.0f);
    // 10 s of 20 puts the lift halfway, 6 * (1 - 10 / 20) = 3. The tolerance covers the few extra
    // frames stepped since the levers went on.
    EXPECT_NEAR(Height(), 3.0f, 0.1f);
    G(1).LeverInfo.IsWork = false;
    loop.Step(1);
    EXPECT_EQ(work->State, States::TurnLever);
    // Two seconds off take 1 s from the lever time, so 10 becomes 9 and the height 6 * (1 - 9 /
    // 20) = 3.3.
    Seconds(2.0f);
    EXPECT_NEAR(Height(), 3.3f, 0.1f) << "two seconds off undo one";
    work->PullLever(G(1).LeverInfo);
    // 8.95 s of lever time left; the last 0.1 of height counts as the bottom, then exactly 0.
    ASSERT_TRUE(loop.StepUntil([&] { return Height() == 0.0f; }, 112)) << "the bottom exactly";
    loop.Step(1);
    // Without a boarding zone the ride starts at once, input blocked until the top.
    EXPECT_TRUE(input->IsBlocked());
    // 3.5 s of the 4 s ride reaches about 5.25, so the input is still held; 0.8 s more passes the
    // end.
    Seconds(3.5f);
    EXPECT_TRUE(input->IsBlocked()) << "until the top";
    EXPECT_LT(Height(), 6.0f);
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(Height(), 6.0f);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_EQ(work->State, States::MoveFinished);
    EXPECT_EQ(work->GetTarget()->GetGameObject()->Name(), "Fallback4");
    EXPECT_TRUE(puzzle->IsSolved());
}

TEST_F(ElevatorGeneratorsTest, ACableAuthoredConnectedCountsFromTheStart) {
    Load(false);
    Build();
    // -270 and the connected angle 90 are one full turn apart, so these cables need no repair. The
    // angles are set before StartLevel so that the puzzle starts with them.
    for (auto& cable : G(0).CableInfos)
        cable.StartAngle = -270.0f; // reads back as 90
    StartLevel();
    loop.Step(2);
    EXPECT_TRUE(G(0).IsWork);
    EXPECT_EQ(work->GetTarget(), G(1).CableInfos[0].CableObject);
}

TEST_F(ElevatorGeneratorsTest, TheSolvedLookLightsEverythingAndPausesTheSpawners) {
    Load(false);
    Build();
    // Called without StartLevel, so the solved look has to come from the parts alone, with no
    // stage played.
    work->Result();
    for (int g = 0; g < 2; ++g) {
        EXPECT_TRUE(AllLit(Cables(g), lit));
        EXPECT_TRUE(G(g).CableInfos[0].IsConnected());
        EXPECT_TRUE(G(g).LeverInfo.IsWork);
        EXPECT_TRUE(AllLit(G(g).Renderers, lit));
        EXPECT_TRUE(AllLit(G(g).ArrowRenderers, lit));
        EXPECT_TRUE(AllLit(G(g).LeverInfo.LeverRenderer, lit));
        EXPECT_TRUE(G(g).EnemySpawner->IsPaused());
    }
    EXPECT_EQ(work->SimplePopupScreen(), nullptr);
}

TEST_F(ElevatorGeneratorsTest, StoppingMidRideGivesBackTheInput) {
    Load(false);
    Build();
    StartLevel();
    Repair(0);
    Repair(1);
    loop.Step(2);
    work->PullLever(G(0).LeverInfo);
    work->PullLever(G(1).LeverInfo);
    // The descent takes 20 s and the ride 4 s, so 21 s falls early in the ride. The ASSERT
    // confirms that the input is held before the world goes.
    Seconds(21.0f);
    ASSERT_TRUE(input->IsBlocked());
    world->Dispose();
    loop.Step(1);
    EXPECT_FALSE(input->IsBlocked());
}

struct BadLiftCase {
    const char* name;
    int slots;
    bool everyTarget;
    float duration;
    const char* message;
};

class BadLiftTest : public ElevatorGeneratorsTest, public ::testing::WithParamInterface<BadLiftCase> {};

TEST_P(BadLiftTest, IsRefusedAtInitialisationNamingTheWorkAndTheLevelStarts) {
    Load(false);
    Build(GetParam().slots, GetParam().everyTarget);
    // Changed after Build but before StartLevel, which is where the settings are checked.
    work->Elevator().Duration = GetParam().duration;
    Tarnvale::Testing::LogCapture logs;
    StartLevel();
    loop.Step(2);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Puzzle work 'Lift'"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, GetParam().message));
    EXPECT_TRUE(world->GetObjects<PuzzleFlow>().empty()) << "the level starts without the puzzle";
}

// Each case breaks one setting and leaves the others valid: one material slot where the cables
// need a second, no target for MoveToPlatform, whose number is 3, and a zero Duration. The
// messages are fragments of the logged text.
INSTANTIATE_TEST_SUITE_P(Puzzles, BadLiftTest,
                         ::testing::Values(BadLiftCase{"one_slot_cable", 1, true, 20.0f, "Cable_0' has 1 material slot"},
                                           BadLiftCase{"state_without_target", 2, false, 20.0f, "no target for state 3"},
                                           BadLiftCase{"no_duration", 2, true, 0.0f, "needs a Duration"}),
                         [](const ::testing::TestParamInfo<BadLiftCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing
