/*
 * Plays two expedition puzzles from start to solved in the headless game: the Mines' gate,
 * including a restart over the same save, and the Streets' barricade in the City. MineGateRun
 * pairs the harness with a render system, whose camera blends the cut-ins wait for, and offers
 * lookups in the current level. The tests trigger interactions and damage directly, then step the
 * game until the puzzle's works report done. Works finish in scenes that take time, so most
 * outcomes are polled under a limit.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/expeditions/puzzles/PuzzleDoorLeverWork.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleInteractable.h"
#include "game/expeditions/puzzles/PuzzleView.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/interaction/pickups/OneTimePickupTrigger.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Expeditions::DoorFlow;
using Gameplay::Expeditions::Puzzles::PuzzleFlow;
using Gameplay::Expeditions::Puzzles::PuzzleInteractable;
using Gameplay::Expeditions::Puzzles::PuzzleView;

/// The shipped game booted headless on a fixed clock over a data folder, in the Mines.
struct MineGateRun {
    // Has to be declared before the render system, which is built on this harness's loop and must
    // be destroyed before it.
    StartupHarness run;
    // The cut-ins wait for the camera's blends, which the window's render system advances.
    Engine::RenderSystem render{run.Loop()};
    explicit MineGateRun(const std::filesystem::path& data) : run(data) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        // EXPECT instead of ASSERT, because a fatal assertion returns from its function and
        // GoogleTest does not allow that in a constructor.
        EXPECT_TRUE(run.RunUntilStarted());
    }
    // Resolved anew on each call, so after entering an expedition it asks the container of the
    // level then loaded.
    World::WorldObjectsService& World() { return *run.LevelContainer()->Resolve<World::WorldObjectsService>(); }
    // Picks the puzzle by a parent's name in its scene path. The slashes on both sides make it
    // match a whole name, not part of a longer one. Null when the level has no such puzzle.
    PuzzleFlow* Puzzle() {
        for (auto* puzzle : World().GetObjects<PuzzleFlow>())
            if (puzzle->GetGameObject()->Path().find("/MineGate/") != std::string::npos)
                return puzzle;
        return nullptr;
    }
    Gameplay::Player::PlayerInteraction* Agent() {
        auto* player = World().FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
        return player ? player->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerInteraction>() : nullptr;
    }
    /// Every renderer of `group` (under the MineGate) shows the lit look in slot 1.
    bool Lit(const std::string& group) {
        // The group is a sibling of the puzzle under their common parent. A missing group counts
        // as not lit instead of stopping the test.
        Engine::Transform* found = Puzzle()->GetTransform()->Parent()->Find(group);
        if (!found)
            return false;
        Engine::GameObject* object = found->GetGameObject();
        auto renderers = object->GetComponentsInChildren<Engine::MeshRenderer>();
        // Renderers with a single material are passed over. One with a second slot fails the group
        // when that slot is empty or its emission has a red part under 0.5.
        for (auto* renderer : renderers)
            if (renderer->MaterialCount() > 1 &&
                (!renderer->SharedMaterials()[1] || renderer->SharedMaterials()[1]->EmissionColor().r < 0.5f))
                return false;
        // A group without renderers has nothing to show, so it is not lit.
        return !renderers.empty();
    }
    // The pause starts the saving. The condition is never true, so the last call simply runs to
    // its limit of 30, and its result is not needed.
    void PutAway() {
        run.Application().RaisePause(true);
        run.Step(2);
        run.RunUntil([] { return false; }, 30);
    }
};

TEST(LevelPuzzles, TheMineGateIsPulledOpenedAndBrokenAndShowsSolvedAfterARestart) {
    TempDir data;
    {
        MineGateRun camp(data.Path());
        ASSERT_TRUE(camp.run.EnterExpedition(0));
        camp.run.Step(3);
        PuzzleFlow* puzzle = camp.Puzzle();
        ASSERT_NE(puzzle, nullptr);
        // The first work is the lever and the second the inner door; the puzzle is solved once the
        // barricade has broken as well.
        ASSERT_EQ(puzzle->Works().size(), 3u);
        EXPECT_FALSE(puzzle->IsSolved());
        auto* view = puzzle->Get<PuzzleView>();
        auto* point = puzzle->Get<PuzzleInteractable>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(point, nullptr);
        auto* agent = camp.Agent();
        ASSERT_NE(agent, nullptr);

        // The popup at the lever: one, however often the player comes while it is open.
        Engine::CancellationTokenSource stand;
        // The interaction is a task that goes on while the test steps the game, so it is not
        // awaited. Cancelling the token ends it, as if the player walked off.
        point->InteractAsync(*agent, stand.Token()).Forget();
        camp.run.Step(1);
        auto* popup = view->SimplePopupScreen();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Label()->GetText(), "Pull the lever");
        // Neither a second interaction nor a direct request may replace the open popup, so the
        // pointer is compared, not just the presence of one.
        point->InteractAsync(*agent, stand.Token()).Forget();
        view->ShowPopup(point->GetTransform());
        EXPECT_EQ(view->SimplePopupScreen(), popup);
        int presses = 0;
        auto counting = view->OnPopupClickAsObservable().Subscribe([&](const Engine::Unit&) { ++presses; });
        popup->GetButton()->InvokeClick();
        // Two interactions are waiting on the same popup by now, and one press must still be
        // published once.
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(view->SimplePopupScreen(), nullptr) << "a press closes it";
        counting->Dispose();

        auto input = camp.run.LevelContainer()->Resolve<Gameplay::Player::PlayerInputService>();
        camp.run.Step(2);
        EXPECT_TRUE(input->IsBlocked()) << "the lever scene";
        // On a timeout the three flags show where the chain stopped: 110 means that the lever and
        // the cable are lit but the gate is not.
        ASSERT_TRUE(camp.run.RunUntil([&] { return puzzle->Works()[0]->IsDone(); }, 60 * 8))
            << camp.Lit("Lever") << camp.Lit("Cable") << camp.Lit("Gate");
        EXPECT_FALSE(input->IsBlocked());
        EXPECT_TRUE(camp.Lit("Lever"));
        EXPECT_TRUE(camp.Lit("Cable"));
        EXPECT_TRUE(camp.Lit("Gate"));
        stand.Cancel();

        // The inner door opens as any expedition door, then the barricade breaks.
        auto* door = camp.World().GetObject<DoorFlow>(*puzzle->GetGameObject()->GetTransform()->Parent()->Find("InnerDoor")
                                                          ->GetGameObject()->GetComponent<World::WorldObjectIdProvider>()->Id());
        // The door was looked up through the world service by the id its object carries, so this
        // also checks that it is registered under that id.
        ASSERT_NE(door, nullptr);
        auto* trigger = door->GetGameObject()->GetComponentInChildren<Gameplay::Pickup::OneTimePickupTrigger>();
        // Enters the trigger directly instead of walking the player into it.
        trigger->EnterInteract(*agent);
        ASSERT_TRUE(camp.run.RunUntil([&] { return puzzle->Works()[1]->IsDone(); }, 60 * 4));
        auto* barricade = puzzle->GetGameObject()->GetTransform()->Parent()->Find("TimberBarricade")->GetGameObject()->GetComponent<Gameplay::Combat::Health>();
        ASSERT_NE(barricade, nullptr);
        EXPECT_FLOAT_EQ(barricade->MaxHealth(), 80.0f);
        // From 80, a hit of 79.5 leaves 0.5 and the puzzle must stay unsolved. The next hit of 1
        // takes the rest.
        barricade->ApplyDamage(nullptr, 79.5f);
        camp.run.Step(3);
        EXPECT_FALSE(puzzle->IsSolved());
        barricade->ApplyDamage(nullptr, 1.0f);
        ASSERT_TRUE(camp.run.RunUntil([&] { return puzzle->IsSolved(); }, 30));
        camp.run.Step(3);
        camp.PutAway();
    }
    MineGateRun again(data.Path());
    // The first run ended in the Mines and the second has to come back there by itself. The scene
    // name alone is not enough: loading must be over and the container present before the puzzle
    // can be looked up.
    ASSERT_TRUE(again.run.RunUntil([&] { return again.run.SceneName() == "Mines" && !again.run.Levels().IsLoading() && again.run.LevelContainer(); }));
    again.run.Step(2);
    PuzzleFlow* puzzle = again.Puzzle();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(puzzle->IsSolved());
    // Nothing has been pulled in this run, so the lit look has to come from the saved state.
    EXPECT_TRUE(again.Lit("Lever"));
    EXPECT_TRUE(again.Lit("Gate"));
    auto* point = puzzle->Get<PuzzleInteractable>();
    Engine::CancellationTokenSource stand;
    point->InteractAsync(*again.Agent(), stand.Token()).Forget();
    again.run.Step(1);
    EXPECT_EQ(puzzle->Get<PuzzleView>()->SimplePopupScreen(), nullptr) << "no popup while solved";
    // Ends the interaction before the game is put away, so it does not run on into the saving.
    stand.Cancel();
    again.run.Step(1);
    again.PutAway();
}

TEST(LevelPuzzles, TheStreetsBarricadeSwitchesItsLasersOffAndIsSolvedWhenItsGuardsFall) {
    TempDir data;
    MineGateRun camp(data.Path());
    // The second level in the order has to be loaded first, because its expedition 0 is the one
    // that leads to the City.
    auto load = camp.run.Levels().LoadLevelInOrderAsync(1);
    ASSERT_TRUE(camp.run.Complete(load));
    ASSERT_TRUE(camp.run.EnterExpedition(0));
    ASSERT_EQ(camp.run.SceneName(), "City");
    camp.run.Step(3);
    PuzzleFlow* puzzle = nullptr;
    // The struct's own lookup only knows the MineGate, so the Streets' puzzle is searched here by
    // its path in the same way.
    for (auto* candidate : camp.World().GetObjects<PuzzleFlow>())
        if (candidate->GetGameObject()->Path().find("/Streets/Barricade/") != std::string::npos)
            puzzle = candidate;
    ASSERT_NE(puzzle, nullptr) << "the Streets are the zone of expedition 0";
    Engine::Transform* group = puzzle->GetTransform()->Parent();
    auto* guards = group->Find("Guards")->GetGameObject()->GetComponent<Gameplay::Combat::EnemySpawnerFlow>();
    ASSERT_NE(guards, nullptr);
    EXPECT_FALSE(guards->GetGameObject()->ActiveSelf()) << "out of the content selection's reach until its work";
    EXPECT_TRUE(group->Find("LaserBarriers/Barrier_1")->GetGameObject()->ActiveSelf());

    auto* point = puzzle->Get<PuzzleInteractable>();
    Engine::CancellationTokenSource stand;
    point->InteractAsync(*camp.Agent(), stand.Token()).Forget();
    camp.run.Step(1);
    ASSERT_NE(puzzle->Get<PuzzleView>()->SimplePopupScreen(), nullptr);
    puzzle->Get<PuzzleView>()->SimplePopupScreen()->GetButton()->InvokeClick();
    // The limits are written as seconds times 60 steps, so this one allows 360 steps.
    ASSERT_TRUE(camp.run.RunUntil([&] { return puzzle->Works()[0]->IsDone(); }, 60 * 6));
    EXPECT_FALSE(group->Find("LaserBarriers/Barrier_1")->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(group->Find("LaserBarriers/Barrier_2")->GetGameObject()->ActiveSelf());
    stand.Cancel();

    // The generator's cut-ins: the walls go off, then three guards take the three posts.
    // The camera may still serve the plaza's requests first.
    ASSERT_TRUE(camp.run.RunUntil([&] { return !group->Find("LaserWalls/Wall_3")->GetGameObject()->ActiveSelf(); }, 60 * 20));
    ASSERT_TRUE(camp.run.RunUntil([&] { return guards->Objects().size() == 3; }, 60 * 6));
    auto input = camp.run.LevelContainer()->Resolve<Gameplay::Player::PlayerInputService>();
    // The cut-ins hold the player's input. Waiting for its release makes sure that they are over
    // before the guards are struck.
    ASSERT_TRUE(camp.run.RunUntil([&] { return !input->IsBlocked(); }, 60 * 8));
    EXPECT_FALSE(puzzle->IsSolved());
    // One blow of 1000 is meant to fell a guard whatever its health; the count of three below
    // confirms that each of them died.
    for (auto* guard : guards->Objects())
        guard->Get<Gameplay::Combat::Health>()->ApplyDamage(nullptr, 1000.0f);
    ASSERT_TRUE(camp.run.RunUntil([&] { return puzzle->IsSolved(); }, 60 * 6));
    EXPECT_EQ(guards->DiedCount(), 3);
    camp.PutAway();
}

} // namespace
} // namespace Tarnvale::Testing
