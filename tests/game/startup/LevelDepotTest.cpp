/*
 * Plays the Depot puzzle in City from its first cable to the fall of the Brute. DepotRun boots the
 * game, enters the expedition and offers lookups and helpers that the test uses to shield the
 * player and kill waves. The test follows the puzzle's two works in order: connected cables
 * release the blue, green and final waves, and then the arena runs its boss fight. Most steps wait
 * for a state with a step limit, because cutscenes and spawns take time and each phase unlocks the
 * next.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/health/Health.h"
#include "game/combat/traps/TrapObjectFlow.h"
#include "game/expeditions/puzzles/PuzzleBossArenaWork.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleGeneratorsElevatorDoorWork.h"
#include "game/expeditions/puzzles/PuzzleInteractable.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Combat::EnemySpawnerFlow;
using Gameplay::Expeditions::Puzzles::GeneratorsElevatorDoorStates;
using Gameplay::Expeditions::Puzzles::PuzzleBossArenaWork;
using Gameplay::Expeditions::Puzzles::PuzzleFlow;
using Gameplay::Expeditions::Puzzles::PuzzleGeneratorsElevatorDoorWork;

/// The shipped game booted headless on a fixed clock and taken into City's first expedition.
struct DepotRun {
    // Must stay above render, which is built from this harness's loop.
    StartupHarness run;
    Engine::RenderSystem render{run.Loop()};
    // Uses EXPECT because gtest's fatal assertions return from the function, which a constructor
    // does not allow. A failed boot is therefore recorded while construction goes on.
    explicit DepotRun(const std::filesystem::path& data) : run(data) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        EXPECT_TRUE(run.RunUntilStarted());
        auto load = run.Levels().LoadLevelInOrderAsync(1);
        EXPECT_TRUE(run.Complete(load));
        EXPECT_TRUE(run.EnterExpedition(0));
        EXPECT_EQ(run.SceneName(), "City");
        run.Step(3);
    }
    // Resolved on each call, so it follows the container of the level that is loaded now.
    World::WorldObjectsService& World() { return *run.LevelContainer()->Resolve<World::WorldObjectsService>(); }
    // The level can hold several puzzles; the one with /Depot/ in its path is wanted. Returns null
    // when there is none.
    PuzzleFlow* Puzzle() {
        for (auto* puzzle : World().GetObjects<PuzzleFlow>())
            if (puzzle->GetGameObject()->Path().find("/Depot/") != std::string::npos)
                return puzzle;
        return nullptr;
    }
    // Dereferences Puzzle() unchecked, so the test asserts that the puzzle exists before it uses
    // this or Spawner.
    Engine::Transform* Depot() { return Puzzle()->GetTransform()->Parent(); }
    EnemySpawnerFlow* Spawner(const std::string& name) {
        return Depot()->Find("Waves/" + name)->GetGameObject()->GetComponent<EnemySpawnerFlow>();
    }
    Gameplay::Player::PlayerInteraction* Agent() {
        auto* player = World().FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
        return player ? player->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerInteraction>() : nullptr;
    }
    /// Kills a wave as it comes until its lifetime is used up and its last enemy is removed.
    bool KillWave(EnemySpawnerFlow& spawner, int seconds = 20) {
        return run.RunUntil(
            [&] {
                // Enemies at zero health can stay in the list until they are removed, so they are
                // skipped and not hit again.
                for (auto* enemy : spawner.Objects())
                    if (auto* health = enemy->Get<Gameplay::Combat::Health>(); health && health->HealthProp().Value() > 0)
                        health->ApplyDamage(nullptr, 10000.0f);
                return spawner.IsMaxDiedEnemies() && spawner.Objects().empty();
            },
            60 * seconds);
    }
    /// The player out of harm's way: the waves are killed by the test.
    void Shield() {
        auto* player = World().FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
        if (auto* health = player ? player->Get<Gameplay::Combat::Health>() : nullptr)
            health->SetShield(100000.0f);
    }
};

TEST(LevelDepot, TheDepotsCablesLiftsAndWavesOpenTheShedAndItsArenaIsWonAgainstTheBrute) {
    TempDir data;
    DepotRun city(data.Path());
    PuzzleFlow* puzzle = city.Puzzle();
    ASSERT_NE(puzzle, nullptr) << "the Depot stands outside the zones";
    // The works are indexed by position below: the cables and waves come first, the arena second.
    ASSERT_EQ(puzzle->Works().size(), 2u);
    auto* generators = dynamic_cast<PuzzleGeneratorsElevatorDoorWork*>(puzzle->Works()[0]);
    auto* arena = dynamic_cast<PuzzleBossArenaWork*>(puzzle->Works()[1]);
    ASSERT_NE(generators, nullptr);
    ASSERT_NE(arena, nullptr);
    city.Shield();
    EnemySpawnerFlow* green = city.Spawner("GreenWave");
    EnemySpawnerFlow* blue = city.Spawner("BlueWave");
    EnemySpawnerFlow* final = city.Spawner("FinalWave");
    // The arena's boss is the plaza's Brute, held back until the fight.
    EnemySpawnerFlow* boss = arena->BossSpawner();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetGameObject()->Path(), "City/World/Enemies/BruteSpawner");
    EXPECT_EQ(green->Config().MaxCount, 2);
    EXPECT_EQ(green->Config().MaxInLifetimeCount, 3);
    EXPECT_TRUE(boss->IsPaused()) << "held back until the arena";
    auto* trap = city.Depot()->Find("Arena/Trap_1")->GetGameObject()->GetComponent<Gameplay::Combat::TrapObjectFlow>();
    ASSERT_NE(trap, nullptr);
    EXPECT_FALSE(trap->IsActive()) << "off until the fight's second part";
    // The cables can be used only after the puzzle has reached its first state, so this wait comes
    // before any connection.
    ASSERT_TRUE(city.run.RunUntil([&] { return generators->State == GeneratorsElevatorDoorStates::Green; }, 60 * 3));
    ASSERT_EQ(generators->GreenCables().size(), 3u);
    ASSERT_EQ(generators->BlueCables().size(), 2u);
    ASSERT_TRUE(city.run.RunUntil([&] { return !green->Objects().empty() && !blue->Objects().empty(); }, 60 * 3));
    EXPECT_FALSE(green->Objects().front()->GetGameObject()->ActiveSelf()) << "the wave waits hidden behind its lift";
    EXPECT_EQ(generators->GetTarget(), generators->GreenCables()[0].CableObject);

    // Walking out of a socket's zone closes its popup without connecting.
    {
        Engine::CancellationTokenSource passing;
        // The task is let go with Forget, so the token source has to outlive it. Here the block's
        // end comes after the cancel and a step.
        generators->BlueCables()[1].Interactable->InteractAsync(*city.Agent(), passing.Token()).Forget();
        city.run.Step(1);
        ASSERT_NE(generators->SimplePopupScreen(), nullptr);
        generators->BlueCables()[1].Interactable->ExitInteract(*city.Agent());
        passing.Cancel();
        city.run.Step(1);
        EXPECT_EQ(generators->SimplePopupScreen(), nullptr);
        EXPECT_FALSE(generators->BlueCables()[1].IsConnected);
    }
    // The first blue cable through its popup: the label in English, the press connects it.
    auto* socket = generators->BlueCables()[0].Interactable;
    ASSERT_NE(socket, nullptr);
    Engine::CancellationTokenSource stand;
    socket->InteractAsync(*city.Agent(), stand.Token()).Forget();
    city.run.Step(1);
    auto* popup = generators->SimplePopupScreen();
    ASSERT_NE(popup, nullptr) << (generators->SimplePopupScreenPresenter() != nullptr) << generators->GetGameObject()->ActiveInHierarchy();
    EXPECT_EQ(popup->Label()->GetText(), "Connect the cable");
    // The click connects the cable and removes the popup at once, without a step in between.
    popup->GetButton()->InvokeClick();
    EXPECT_TRUE(generators->BlueCables()[0].IsConnected);
    EXPECT_EQ(generators->SimplePopupScreen(), nullptr);
    stand.Cancel();
    // Connects the last blue cable directly, without its popup. With both blue cables in, the blue
    // wave is released.
    generators->ConnectCable(generators->BlueCables()[1]);
    auto input = city.run.LevelContainer()->Resolve<Gameplay::Player::PlayerInputService>();
    ASSERT_TRUE(city.run.RunUntil([&] { return generators->State == GeneratorsElevatorDoorStates::BlueEnemies; }, 10));
    // The input is blocked while the lift scene plays. Waiting for the block first matters: a wait
    // for free input alone would pass before the scene had begun.
    ASSERT_TRUE(city.run.RunUntil([&] { return input->IsBlocked(); }, 10));
    ASSERT_TRUE(city.run.RunUntil([&] { return !input->IsBlocked(); }, 60 * 8));
    EXPECT_FALSE(city.Depot()->Find("Blue/Cage")->GetGameObject()->ActiveSelf()) << "the lift opened";
    EXPECT_TRUE(blue->Objects().front()->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(city.KillWave(*blue));
    // With the blue wave dead the puzzle returns to Green, where the three green cables can
    // release their own wave.
    ASSERT_TRUE(city.run.RunUntil([&] { return generators->State == GeneratorsElevatorDoorStates::Green; }, 10));

    for (auto& cable : generators->GreenCables())
        generators->ConnectCable(cable);
    ASSERT_TRUE(city.run.RunUntil([&] { return generators->State == GeneratorsElevatorDoorStates::GreenEnemies; }, 10));
    ASSERT_TRUE(city.run.RunUntil([&] { return input->IsBlocked(); }, 10));
    ASSERT_TRUE(city.run.RunUntil([&] { return !input->IsBlocked(); }, 60 * 8));
    ASSERT_TRUE(city.KillWave(*green));

    // The shed's door takes both colours and opens, the final four take their posts.
    ASSERT_TRUE(city.run.RunUntil([&] { return generators->State == GeneratorsElevatorDoorStates::FinalEnemies; }, 10));
    ASSERT_TRUE(city.run.RunUntil([&] { return !city.Depot()->Find("Shed/DoorLeaf")->GetGameObject()->ActiveSelf(); }, 60 * 20));
    auto* lintel = city.Depot()->Find("Shed/Door/Lintel")->GetGameObject()->GetComponent<Engine::MeshRenderer>();
    // Slots 1 and 2 of the lintel take one colour each, so they must no longer share a material.
    EXPECT_NE(lintel->SharedMaterials()[1], lintel->SharedMaterials()[2]) << "green and blue";
    ASSERT_TRUE(city.run.RunUntil([&] { return final->Objects().size() == 4; }, 60 * 6));
    ASSERT_TRUE(city.run.RunUntil([&] { return !input->IsBlocked(); }, 60 * 10));
    // Enemies take the posts in spawn order: index 0 stands at Post_1 and index 3 at Post_4.
    for (size_t i = 0; i < final->Objects().size(); ++i)
        EXPECT_EQ(dynamic_cast<Gameplay::Combat::EnemyFlow*>(final->Objects()[i])->SpawnPoint()->GetGameObject()->Name(),
                  "Post_" + std::to_string(i + 1));
    ASSERT_TRUE(city.KillWave(*final));
    ASSERT_TRUE(city.run.RunUntil([&] { return generators->IsDone(); }, 60 * 2));
    // Only the first work is done; the puzzle counts as solved after the arena too.
    EXPECT_FALSE(puzzle->IsSolved());

    // The arena: the player walks in, the lift lets the Brute out, half its health brings the traps.
    auto* entry = city.Depot()->Find("Puzzle/ArenaEntry")->GetGameObject()->GetComponent<Gameplay::Interaction::SimpleInteractable>();
    city.run.Step(2);
    entry->EnterInteract(*city.Agent());
    ASSERT_TRUE(city.run.RunUntil([&] { return input->IsBlocked(); }, 10));
    ASSERT_TRUE(city.run.RunUntil([&] { return !boss->Objects().empty(); }, 60 * 8)) << "the Brute comes";
    ASSERT_TRUE(city.run.RunUntil([&] { return !input->IsBlocked(); }, 60 * 8));
    EXPECT_FALSE(trap->IsActive());
    // The condition is never true, so this simply lets 240 steps pass, about 4 s, before the Brute
    // is hit.
    city.run.RunUntil([] { return false; }, 60 * 4);
    auto* health = boss->Objects().front()->Get<Gameplay::Combat::Health>();
    ASSERT_NE(health, nullptr);
    // Taking 60% of the full health leaves 40%, which is below the half that starts the second
    // part but does not kill the Brute.
    health->ApplyDamage(nullptr, health->MaxHealth() * 0.6f);
    ASSERT_TRUE(city.run.RunUntil([&] { return trap->IsActive(); }, 60 * 10)) << "the traps of the fight's second part";
    EXPECT_TRUE(trap->IdleReason().empty()) << trap->IdleReason();
    // The second part blocks the input again for a while, so the Brute is finished off only once
    // the player is free.
    ASSERT_TRUE(city.run.RunUntil([&] { return !input->IsBlocked(); }, 60 * 5));
    ASSERT_TRUE(city.KillWave(*boss));
    ASSERT_TRUE(city.run.RunUntil([&] { return puzzle->IsSolved(); }, 60 * 3));
    // The traps belong to the fight and must be off again once it is won.
    EXPECT_FALSE(trap->IsActive());
    city.run.Application().RaisePause(true);
    city.run.Step(2);
}

} // namespace
} // namespace Tarnvale::Testing
