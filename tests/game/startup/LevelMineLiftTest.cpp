/*
 * Plays one lift puzzle of the shipped game from its first broken cable to the solved state, then
 * starts the game again to see that the result was kept. MineLiftRun joins the harness with
 * lookups for the puzzle, its work and the player, and with actions such as standing at a point or
 * killing the enemies. The single long test passes through FixCable, TurnLever, MoveToPlatform and
 * MoveFinished in that order, and each stage builds on what the one before it left. Time moves
 * only when frames are stepped, so the waits are limits in frames at 60 to the second.
 */
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/expeditions/puzzles/PuzzleElevatorGeneratorsWork.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleInteractable.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/PlayerMotion.h"
#include "game/player/input/PlayerInputService.h"
#include "game/player/spawner/PlayerSpawner.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Expeditions::Puzzles::GeneratorsElevatorStates;
using Gameplay::Expeditions::Puzzles::PuzzleElevatorGeneratorsWork;
using Gameplay::Expeditions::Puzzles::PuzzleFlow;
using Gameplay::Expeditions::Puzzles::PuzzleInteractable;

/// The shipped game booted headless on a fixed clock over a data folder, in the Mines, with the
/// MineLift's work at hand.
struct MineLiftRun {
    // Has to come before render, which is built on this harness's loop and is therefore destroyed
    // first.
    StartupHarness run;
    Engine::RenderSystem render{run.Loop()};
    explicit MineLiftRun(const std::filesystem::path& data) : run(data) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        // A fatal assertion cannot be used in a constructor, so a failed start is only recorded
        // here, and the checks in the test itself have to stop it.
        EXPECT_TRUE(run.RunUntilStarted());
    }
    World::WorldObjectsService& World() { return *run.LevelContainer()->Resolve<World::WorldObjectsService>(); }
    // The name is matched with a slash on both sides, so it finds a puzzle that sits below an
    // object called exactly MineLift and not one whose name merely contains it. Null if there is
    // none.
    PuzzleFlow* Puzzle() {
        for (auto* puzzle : World().GetObjects<PuzzleFlow>())
            if (puzzle->GetGameObject()->Path().find("/MineLift/") != std::string::npos)
                return puzzle;
        return nullptr;
    }
    // Null unless the puzzle was found, has exactly one work and that work is the lift's, so one
    // null check in the test covers all three.
    PuzzleElevatorGeneratorsWork* Work() {
        PuzzleFlow* puzzle = Puzzle();
        return puzzle && puzzle->Works().size() == 1 ? dynamic_cast<PuzzleElevatorGeneratorsWork*>(puzzle->Works()[0]) : nullptr;
    }
    Gameplay::Player::PlayerFlow* Player() { return World().FindFirstOrDefault<Gameplay::Player::PlayerFlow>(); }
    Gameplay::Player::PlayerInteraction* Agent() {
        return Player()->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerInteraction>();
    }
    Gameplay::Ui::SimplePopupScreen* Popup() { return Work()->SimplePopupScreen(); }
    /// The player stands at `point` for a frame: the popup, if any, opens over it.
    void StandAt(PuzzleInteractable* point, Engine::CancellationTokenSource& stand) {
        // The interaction runs on after this returns. That is why the caller owns the source and
        // cancels it when the player should leave the point.
        point->InteractAsync(*Agent(), stand.Token()).Forget();
        run.Step(1);
    }
    // Measured from the lift's parent: 6 at the ledge, 0 at the bottom.
    float Height() { return Work()->Elevator().LocalHeight(); }
    // Called from inside the waits, so that it runs on each frame they step. Enemies without
    // health are skipped, and so are those already at zero that a spawner still lists, which keeps
    // a dead one from being hit again.
    void KillSaboteurs() {
        for (auto& generator : Work()->Generators())
            for (auto* enemy : generator.EnemySpawner->Objects())
                if (auto* health = enemy->Get<Gameplay::Combat::Health>(); health && health->HealthProp().Value() > 0)
                    health->ApplyDamage(nullptr, 10000.0f);
    }
    // Stands for the app going to the background, the last thing that happens before a restart.
    // The condition never holds, so RunUntil just runs to its limit of 30 frames and its result is
    // ignored.
    void PutAway() {
        run.Application().RaisePause(true);
        run.Step(2);
        run.RunUntil([] { return false; }, 30);
    }
};

TEST(LevelMineLift, TheShippedLiftIsRepairedPoweredAndRiddenToTheLedgeAndStaysUpAfterARestart) {
    TempDir data;
    {
        MineLiftRun mines(data.Path());
        ASSERT_TRUE(mines.run.EnterExpedition(0));
        mines.run.Step(3);
        PuzzleFlow* puzzle = mines.Puzzle();
        ASSERT_NE(puzzle, nullptr);
        PuzzleElevatorGeneratorsWork* work = mines.Work();
        ASSERT_NE(work, nullptr);
        EXPECT_FALSE(puzzle->IsSolved());

        // The authored content: two generators of three cables, each with a paused spawner of two.
        auto& generators = work->Generators();
        // Fatal, like the check of the cables, because the rest of the test indexes into both
        // lists.
        ASSERT_EQ(generators.size(), 2u);
        for (auto& generator : generators) {
            ASSERT_EQ(generator.CableInfos.size(), 3u);
            for (auto& cable : generator.CableInfos) {
                EXPECT_FLOAT_EQ(cable.StartAngle, 0.0f);
                EXPECT_FLOAT_EQ(cable.Angle, 90.0f);
                EXPECT_FALSE(cable.IsConnected());
                EXPECT_NE(cable.Interactable, nullptr);
            }
            EXPECT_EQ(generator.EnemySpawner->Config().MaxCount, 2);
            EXPECT_TRUE(generator.EnemySpawner->IsPaused());
            EXPECT_NE(generator.LeverInfo.EnemySabotagePoint, nullptr);
        }
        // The limits of the later waits rest on these two times: 23 s for the 20 s descent and 5 s
        // for the 4 s ride.
        EXPECT_FLOAT_EQ(work->Elevator().Duration, 20.0f);
        EXPECT_FLOAT_EQ(work->Elevator().FinishDuration, 4.0f);
        EXPECT_FLOAT_EQ(mines.Height(), 6.0f) << "the lift waits at the ledge";
        EXPECT_EQ(work->State, GeneratorsElevatorStates::FixCable);
        // The target names the next thing to do, which at the start is the first cable of the
        // first generator.
        EXPECT_EQ(work->GetTarget(), generators[0].CableInfos[0].CableObject);

        auto input = mines.run.LevelContainer()->Resolve<Gameplay::Player::PlayerInputService>();
        auto* agent = mines.Agent();
        {
            // No lever popup before its generator works.
            Engine::CancellationTokenSource stand;
            mines.StandAt(generators[0].LeverInfo.Interactable, stand);
            EXPECT_EQ(mines.Popup(), nullptr);
            stand.Cancel();
        }
        {
            // Walking out closes the cable's popup and leaves the cable broken.
            Engine::CancellationTokenSource stand;
            mines.StandAt(generators[0].CableInfos[0].Interactable, stand);
            ASSERT_NE(mines.Popup(), nullptr);
            EXPECT_EQ(mines.Popup()->Label()->GetText(), "Power the lift");
            // The token is still live at this point, so the popup has to close through
            // ExitInteract itself and not through a cancellation.
            generators[0].CableInfos[0].Interactable->ExitInteract(*agent);
            mines.run.Step(1);
            EXPECT_EQ(mines.Popup(), nullptr);
            EXPECT_FALSE(generators[0].CableInfos[0].IsConnected());
            stand.Cancel();
        }
        // Every cable through its popup's button.
        for (auto& generator : generators)
            for (auto& cable : generator.CableInfos) {
                // Each cable gets its own source, and cancelling it ends the stay before the next
                // cable is tried.
                Engine::CancellationTokenSource stand;
                mines.StandAt(cable.Interactable, stand);
                ASSERT_NE(mines.Popup(), nullptr);
                mines.Popup()->GetButton()->InvokeClick();
                // Checked with no frame in between: the click alone has to connect the cable and
                // close the popup.
                EXPECT_TRUE(cable.IsConnected());
                EXPECT_EQ(mines.Popup(), nullptr);
                stand.Cancel();
                mines.run.Step(1);
            }
        mines.run.Step(2);
        // Two generators with three cables each make six connected cables, and the work moves on
        // to the levers.
        EXPECT_EQ(work->State, GeneratorsElevatorStates::TurnLever);
        EXPECT_EQ(work->GetTarget(), generators[0].TurnLever);
        for (auto& generator : generators) {
            Engine::CancellationTokenSource stand;
            mines.StandAt(generator.LeverInfo.Interactable, stand);
            ASSERT_NE(mines.Popup(), nullptr) << "a working generator with its lever off";
            mines.Popup()->GetButton()->InvokeClick();
            EXPECT_TRUE(generator.LeverInfo.IsWork);
            stand.Cancel();
            mines.run.Step(1);
            // The first source is already cancelled, so coming back to the same lever takes a new
            // one.
            Engine::CancellationTokenSource again;
            mines.StandAt(generator.LeverInfo.Interactable, again);
            EXPECT_EQ(mines.Popup(), nullptr) << "not while the lever is on";
            again.Cancel();
        }
        mines.run.Step(2);
        EXPECT_EQ(work->State, GeneratorsElevatorStates::MoveToPlatform);
        EXPECT_EQ(work->GetTarget()->GetGameObject()->Name(), "Board");

        // The saboteurs fall as they come, so the levers stay on and the lift comes down in 20 s.
        ASSERT_TRUE(mines.run.RunUntil([&] {
            // The condition acts as well as tests: by killing on every frame it keeps the enemies
            // from living long enough to turn a lever off.
            mines.KillSaboteurs();
            // Compared exactly, so the descent has to end on zero itself and not just near it. The
            // limit of 60 * 23 frames leaves three seconds beyond the 20 s it takes.
            return mines.Height() == 0.0f;
        }, 60 * 23));
        mines.run.Step(2);
        // The saboteur loops now wait for a live enemy; the next one comes in at the lever itself,
        // so it reaches its sabotage point at once, with the lift already down: the lever stays on.
        auto* crawlers = generators[0].EnemySpawner;
        // The spawner's children are the places where its enemies appear. All of them are moved to
        // the sabotage point, so it does not matter which one is used next.
        Engine::Transform* points = crawlers->GetGameObject()->GetTransform();
        for (int i = 0; i < points->ChildCount(); ++i)
            points->GetChild(i)->SetPosition(generators[0].LeverInfo.EnemySabotagePoint->Position());
        ASSERT_TRUE(mines.run.RunUntil([&] { return !crawlers->Objects().empty(); }, 60 * 30));
        // Gives the new enemy a few frames at the sabotage point before the levers are checked.
        // Nothing kills it in this time, unlike during the descent.
        mines.run.Step(3);
        EXPECT_TRUE(generators[0].LeverInfo.IsWork);
        EXPECT_TRUE(generators[1].LeverInfo.IsWork);
        EXPECT_FLOAT_EQ(mines.Height(), 0.0f);
        // Clears the enemy that was let live, so it plays no part in the ride.
        mines.KillSaboteurs();

        // Walking in through the open side at 3 m/s: the deck's zone takes the player in only over the
        // deck, so the landing at the top holds them. Then held at the lift's height + 1 with input
        // blocked for the 4 s ride.
        Engine::Transform* player = mines.Player()->GetTransform();
        // Starts 2.5 m away along z, outside the deck's zone. At 0.05 m a frame the middle is
        // reached after 50 frames, well within the limit of 120.
        glm::vec3 step = work->Elevator().Interactable->GetTransform()->Position() + glm::vec3(0.0f, 0.0f, -2.5f);
        ASSERT_TRUE(mines.run.RunUntil([&] {
            // Blocked input is the sign that the zone has taken the player in. It is tested before
            // the next teleport, so the player is not moved again once the ride holds them.
            if (input->IsBlocked())
                return true;
            step.z += 0.05f;
            mines.Player()->Motion()->Teleport(step, player->Rotation());
            return false;
        }, 60 * 2)) << "the deck's zone takes the player in";
        // Only x and z are compared, because the player is held above the deck and the height
        // would add to the distance.
        EXPECT_LT(glm::length(glm::vec2(player->Position().x, player->Position().z) -
                              glm::vec2(work->Elevator().Elevator->Position().x, work->Elevator().Elevator->Position().z)),
                  1.15f)
            << "taken in over the deck";
        // One second into the ride of four, so the lift is still on its way and the player's
        // height has to follow a moving deck.
        mines.run.Step(60);
        EXPECT_TRUE(input->IsBlocked());
        EXPECT_NEAR(player->Position().y, work->Elevator().Elevator->Position().y + 1.0f, 0.05f);
        ASSERT_TRUE(mines.run.RunUntil([&] {
            // The killing goes on through the ride, since the spawners can still send enemies
            // while the lift moves.
            mines.KillSaboteurs();
            return work->State == GeneratorsElevatorStates::MoveFinished;
        }, 60 * 5));
        EXPECT_FALSE(input->IsBlocked());
        EXPECT_FLOAT_EQ(mines.Height(), 6.0f);
        EXPECT_EQ(work->GetTarget()->GetGameObject()->Name(), "Top");
        // The puzzle may take a few more frames than its work to report that it is done, so this
        // waits for up to half a second.
        ASSERT_TRUE(mines.run.RunUntil([&] { return puzzle->IsSolved(); }, 30));
        mines.run.Step(60);
        EXPECT_GT(player->Position().y, 5.8f) << "standing on the lift at the ledge";

        // A step off the deck onto the ledge: its checkpoint takes the player's respawns.
        Engine::Transform* ledge = puzzle->GetTransform()->Parent()->Parent()->Find("PlayerSpawner/Ledge");
        ASSERT_NE(ledge, nullptr);
        // Set down 0.1 m above the ledge, so the player settles onto it. If nothing held them
        // there, the height check a second later would fail.
        mines.Player()->Motion()->Teleport(ledge->Position() + glm::vec3(0.0f, 0.1f, 0.0f), player->Rotation());
        mines.run.Step(60);
        EXPECT_NEAR(player->Position().y, 6.0f, 0.2f) << "the ledge holds the player";
        auto* spawner = puzzle->GetTransform()->Parent()->Parent()->Find("PlayerSpawner")->GetGameObject()
                            ->GetComponent<Gameplay::Player::PlayerSpawner>();
        ASSERT_NE(spawner, nullptr);
        // Coming onto the ledge is enough to move the respawn to the ledge's own point.
        EXPECT_EQ(spawner->GetSpawnPoint(), ledge->Find("SpawnPoint"));
        // Must come before the block ends, since the second harness starts from what this one has
        // written to the data folder.
        mines.PutAway();
    }
    MineLiftRun again(data.Path());
    // Nothing sends this game into the expedition, so it has to find its own way back to the
    // Mines. The container is tested too, because the lookups that follow resolve from it.
    ASSERT_TRUE(again.run.RunUntil([&] { return again.run.SceneName() == "Mines" && !again.run.Levels().IsLoading() && again.run.LevelContainer(); }));
    again.run.Step(2);
    PuzzleFlow* puzzle = again.Puzzle();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(puzzle->IsSolved());
    PuzzleElevatorGeneratorsWork* work = again.Work();
    EXPECT_FLOAT_EQ(again.Height(), 6.0f) << "the lift stays at the ledge";
    for (auto& generator : work->Generators()) {
        EXPECT_TRUE(generator.CableInfos[2].IsConnected());
        EXPECT_TRUE(generator.LeverInfo.IsWork);
        // The enemies come only while the puzzle is being played, so after a restart with the lift
        // repaired the spawners have to be at rest.
        EXPECT_TRUE(generator.EnemySpawner->IsPaused());
    }
    Engine::CancellationTokenSource stand;
    again.StandAt(work->Generators()[0].LeverInfo.Interactable, stand);
    EXPECT_EQ(again.Popup(), nullptr) << "no popup while solved";
    stand.Cancel();
    again.run.Step(1);
    again.PutAway();
}

} // namespace
} // namespace Tarnvale::Testing
