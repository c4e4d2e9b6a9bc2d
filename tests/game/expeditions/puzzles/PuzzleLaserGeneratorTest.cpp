/*
 * Checks a puzzle work that switches laser walls off and then sends spawned guards to their posts,
 * under a camera scene that blocks the player's input. Build authors the spawner, puzzle, walls
 * and posts from three numbers; Start then adds the player and runs the flows, so saved state or a
 * changed spawner has to be set up between the two. Time moves by stepping the loop, and between
 * steps the tests read the walls, the camera requests, the input block and the guards' spawn
 * points.
 */
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "game/combat/creatures/EnemySkinIdConfigProvider.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleLaserGeneratorWork.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/combat/enemies/EnemiesArena.h"
#include "tests/game/expeditions/puzzles/PuzzleWorksFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing {
namespace {

using Combat::EnemySpawnerFlow;

/// The enemies' arena with a Barricade-like puzzle: one laser-generator work whose guard spawner
/// (Crawlers, `maxCount` alive at once, `lifetime` a life) stands at (0, 0, 10), three laser walls
/// and `posts` posts along x at z = 4.
class LaserGeneratorTest : public Combat::Testing::EnemiesArena {
protected:
    LaserGeneratorTest() {
        // The cast binds the fake under the service's interface type, so the work's camera
        // requests land in `requests`, where the tests read them.
        container.Bind<Interaction::ICameraTargetingService>().FromInstance(
            std::static_pointer_cast<Interaction::ICameraTargetingService>(cameras));
        // One creature id ties the template, the creature binding below and the skin entry from
        // Build together; they have to agree for the spawner's skin to lead to this guard.
        auto crawlerId = std::make_shared<Combat::CreatureId>();
        crawlerId->SetGuid(Core::Guid::NewGuid());
        crawler = crawlerId;
        Engine::GameObject* guard = MakeEnemyObject("CrawlerTemplate", templates, crawlerId);
        // A guard with the standard behaviour, which the work sends to its post.
        Engine::GameObject* workObject = guard->CreateChild("Work");
        auto* enemyWork = workObject->AddComponent<Combat::EnemyWork>();
        auto* weaponId = workObject->AddComponent<World::WorldObjectIdProvider>();
        weaponId->SetId(clawsId);
        enemyWork->SetWeaponId(weaponId);
        guard->GetComponent<Combat::EnemyFlow>()->AuthoredWorks().push_back(enemyWork);
        creatures->SetBindings({{*crawlerId, guard}});
        // The key is the config id that Build gives the puzzle; the record itself holds no values.
        configs->records["Puzzle_Barricade"] = nlohmann::json::object();
    }

    // Authors the objects but registers none of them, so a test can still store a spawn count or
    // switch the spawner off before Start.
    void Build(int maxCount, int lifetime, int posts) {
        // No delay and an interval of 0.1 bring the guards in within the tests' short waits. With
        // `maxCount` 2 and `lifetime` 3, the third guard cannot come until one of the first two
        // has died.
        configs->records["Guards"] = {{"Delay", {{"Min", 0}, {"Max", 0}}},
                                      {"Interval", {{"Min", 0.1}, {"Max", 0.1}}},
                                      {"MaxCount", maxCount},
                                      {"MaxInLifetimeCount", lifetime}};
        Engine::GameObject* spawnerObject = root->CreateChild("GuardSpawner");
        auto* id = spawnerObject->AddComponent<World::WorldObjectIdProvider>();
        // The replay test stores its spawn count under this id, so the spawner must carry it
        // rather than a fresh one.
        id->SetId(spawnerIdValue);
        auto* configId = spawnerObject->AddComponent<World::ConfigIdProvider>();
        configId->SetId("Guards");
        guards = spawnerObject->AddComponent<EnemySpawnerFlow>();
        guards->SetIdProvider(id);
        guards->SetConfigIdProvider(configId);
        auto* skins = spawnerObject->AddComponent<Combat::EnemySkinIdConfigProvider>();
        skins->Skins().push_back({skinId, crawler, "Crawler"});
        spawnerObject->AddComponent<Combat::EnemySpawner>()->SetSkinConfigs(skins);
        spawnerObject->CreateChild("Point")->GetTransform()->SetPosition({0, 0, 10});

        Engine::GameObject* puzzleObject = root->CreateChild("Barricade");
        auto* puzzleId = puzzleObject->AddComponent<World::WorldObjectIdProvider>();
        puzzleId->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* puzzleConfig = puzzleObject->AddComponent<World::ConfigIdProvider>();
        puzzleConfig->SetId("Puzzle_Barricade");
        puzzle = puzzleObject->AddComponent<PuzzleFlow>();
        puzzle->SetIdProvider(puzzleId);
        puzzle->SetConfigIdProvider(puzzleConfig);
        work = puzzleObject->CreateChild("Generator")->AddComponent<PuzzleLaserGeneratorWork>();
        walls.clear();
        for (int i = 0; i < 3; ++i)
            walls.push_back(root->CreateChild("LaserWall_" + std::to_string(i)));
        postList.clear();
        for (int i = 0; i < posts; ++i) {
            // Posts lie 4 apart from x = -4, so three of them stand at -4, 0 and 4. The index
            // matters: the tests expect guard i at post i.
            auto* post = root->CreateChild("Post_" + std::to_string(i))->GetTransform();
            post->SetPosition({-4.0f + 4.0f * static_cast<float>(i), 0, 4});
            postList.push_back(post);
        }
        first = root->CreateChild("WallsTarget")->GetTransform();
        second = root->CreateChild("GuardsTarget")->GetTransform();
        // Comes after the spawner, the targets and both lists are complete, since they are handed
        // over here.
        work->SetParts({walls, first, second, guards, postList});
        puzzle->SetWorks({work});
    }
    // With `addSpawner` false the spawner stays out of the registry and is left for the work to
    // bring in. Otherwise it runs before the puzzle, so the work meets a spawner that is already
    // running.
    void Start(bool addSpawner = true) {
        MakePlayer({0, 0, -20});
        if (addSpawner) {
            registry->AddObject(*guards);
            registry->RunObject(*guards);
        }
        registry->AddObject(*puzzle);
        registry->RunObject(*puzzle);
    }
    // One active wall is enough for false; Build makes three, so the loop has something to check.
    bool WallsOff() const {
        for (auto* wall : walls)
            if (wall->ActiveSelf())
                return false;
        return true;
    }
    // Null for an index with no guard yet, which lets a StepUntil condition ask for guards before
    // they have spawned.
    Combat::EnemyFlow* Guard(size_t i) const {
        return i < guards->Objects().size() ? dynamic_cast<Combat::EnemyFlow*>(guards->Objects()[i]) : nullptr;
    }
    // Applies the damage without stepping the loop; callers then step until the spawner's died
    // count or the puzzle shows the result.
    void KillAll() {
        for (auto* guard : guards->Objects())
            if (auto* health = guard->Get<Combat::Health>())
                health->ApplyDamage(nullptr, 1000);
    }

    // Member initialisers run before the constructor's body, so the cameras already exist when
    // they are bound there.
    std::shared_ptr<FocusedCameras> cameras = std::make_shared<FocusedCameras>();
    std::shared_ptr<Combat::CreatureId> crawler;
    std::shared_ptr<World::WorldObjectId> spawnerIdValue = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    EnemySpawnerFlow* guards = nullptr;
    PuzzleFlow* puzzle = nullptr;
    PuzzleLaserGeneratorWork* work = nullptr;
    std::vector<Engine::GameObject*> walls;
    std::vector<Engine::Transform*> postList;
    Engine::Transform* first = nullptr;
    Engine::Transform* second = nullptr;
};

// Follows one full run: first focus, walls off at 0.5 s, second focus by about 1.5 s, guards
// posted, a walk of 5.5 s, then the input given back. The lifetime of 3 with 2 alive leaves a
// third guard that comes after the posting, and the puzzle is solved once all three have died.
TEST_F(LaserGeneratorTest, TheGuardsTakeTheirPostsUnderABlockedInputAndTheWorkWaitsForEveryOne) {
    Build(2, 3, 3);
    Start();
    EXPECT_TRUE(input->IsBlocked());
    ASSERT_EQ(cameras->requests.size(), 1u);
    EXPECT_EQ(cameras->requests[0]->target, first);
    // 0.45 s and then 0.1 s more bracket the switch at 0.5 s: the walls are still on at 0.45 and
    // off at 0.55.
    StepSeconds(0.45f);
    EXPECT_FALSE(WallsOff());
    StepSeconds(0.1f);
    EXPECT_TRUE(WallsOff()) << "0.5 s after the first focus";
    StepSeconds(1.0f);
    ASSERT_EQ(cameras->requests.size(), 2u);
    EXPECT_TRUE(cameras->requests[0]->finished);
    EXPECT_EQ(cameras->requests[1]->target, second);
    // Waiting for the second guard's post means both guards have spawned and been posted, so the
    // first can be checked straight after.
    ASSERT_TRUE(StepUntil([&] { return Guard(1) && Guard(1)->SpawnPoint() == postList[1]; }, 1.0f));
    EXPECT_EQ(Guard(0)->SpawnPoint(), postList[0]) << "in the spawner's order";
    // The 5.5 s the guards walk are under the block.
    StepSeconds(5.3f);
    // Together with the wait below this brackets the walk: still blocked 5.3 s after the posting,
    // free at most 0.5 s later.
    EXPECT_TRUE(input->IsBlocked());
    EXPECT_FALSE(cameras->requests[1]->finished);
    ASSERT_TRUE(StepUntil([&] { return !input->IsBlocked(); }, 0.5f));
    EXPECT_TRUE(cameras->requests[1]->finished);
    // The spawner's point (0, 0, 10) is about 7.2 units from this post at (-4, 0, 4), so being
    // within 1 unit shows that the guard moved and did not just get a new spawn point.
    EXPECT_LT(glm::distance(Guard(0)->GetTransform()->Position(), postList[0]->Position()), 1.0f) << "walked to its post";

    Combat::EnemyFlow* firstGuard = Guard(0);
    if (auto* health = firstGuard->Get<Combat::Health>())
        health->ApplyDamage(nullptr, 1000);
    // The third of the lifetime comes later: its own spawn point, but the work waits for it.
    ASSERT_TRUE(StepUntil([&] { return guards->Objects().size() == 2 && guards->DiedCount() == 1; }, 5));
    bool foundLate = false;
    // The late guard is found by exclusion: the survivor still has post 1, and post 0 belonged to
    // the dead one. The free third post must not go to the newcomer.
    for (size_t i = 0; i < guards->Objects().size(); ++i)
        if (auto* guard = Guard(i); guard && guard->SpawnPoint() != postList[0] && guard->SpawnPoint() != postList[1]) {
            foundLate = true;
            EXPECT_NE(guard->SpawnPoint(), postList[2]);
        }
    EXPECT_TRUE(foundLate);
    // Two guards are alive here, so with the one already dead the count reaches the lifetime of 3.
    KillAll();
    ASSERT_TRUE(StepUntil([&] { return guards->DiedCount() == 3; }, 5));
    EXPECT_TRUE(StepUntil([&] { return puzzle->IsSolved(); }, 0.5f));
}

TEST_F(LaserGeneratorTest, AReplayAtTheLifetimeLimitPassesWithoutGuards) {
    Build(3, 3, 3);
    // Stored before Start so that the spawner begins with 3 of its 3 spawns used up and none left.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(*level, *spawnerIdValue)
        ->SetValue(3);
    Start();
    ASSERT_TRUE(StepUntil([&] { return puzzle->IsSolved(); }, 4.0f)) << "the spawner can spawn no more";
    EXPECT_TRUE(WallsOff());
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_EQ(cameras->Open(), 0);
    EXPECT_TRUE(guards->Objects().empty());
}

TEST_F(LaserGeneratorTest, AGuardWithoutAPostKeepsItsOwnSpawnPoint) {
    Build(2, 2, 1);
    // Starts capturing before Start, so the warning given while the guards are posted is caught.
    Tarnvale::Testing::LogCapture logs;
    Start();
    ASSERT_TRUE(StepUntil([&] { return Guard(0) && Guard(0)->SpawnPoint() == postList[0]; }, 4.0f));
    ASSERT_NE(Guard(1), nullptr);
    EXPECT_NE(Guard(1)->SpawnPoint(), postList[0]);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "has 1 posts for 2 live enemies"));
    // Longer than the 5.5 s walk, so the block should have ended even though one guard had no
    // post.
    StepSeconds(6.0f);
    EXPECT_FALSE(input->IsBlocked()) << "the run goes on";
    KillAll();
    EXPECT_TRUE(StepUntil([&] { return puzzle->IsSolved(); }, 5));
}

TEST_F(LaserGeneratorTest, AGuardSpawnerAuthoredOffIsBroughtInWhenTheWorkStarts) {
    Build(2, 2, 2);
    // Switched off and, through Start(false), not registered either; both the active flag and the
    // running state must then come from the work.
    guards->GetGameObject()->SetActive(false);
    Start(false);
    EXPECT_TRUE(guards->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(guards->IsRunning());
    ASSERT_TRUE(StepUntil([&] { return Guard(1) && Guard(1)->SpawnPoint() == postList[1]; }, 4.0f));
}

TEST_F(LaserGeneratorTest, StoppingMidSceneGivesBackTheInputAndTheCamera) {
    Build(2, 3, 3);
    Start();
    // 2.5 s falls after the second focus at about 1.5 s and before the walk ends, so one camera
    // request is open and the input is blocked.
    StepSeconds(2.5f);
    ASSERT_TRUE(input->IsBlocked());
    ASSERT_EQ(cameras->Open(), 1);
    puzzle->Stop();
    // The release is checked after one more frame, not inside the Stop call.
    loop.Step(1);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_EQ(cameras->Open(), 0);
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing
