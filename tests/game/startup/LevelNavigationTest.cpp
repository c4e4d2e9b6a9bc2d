/*
 * Boots the game on Level_1 and checks navigation from the baked mesh up to a creature walking on
 * it. One test loads three levels in turn and looks at the mesh world they share. Another adds a
 * creature by hand and steps frames until its walk ends. The last looks into the pools that the
 * level fills at its start. They all go through the level's container, so startup must have
 * finished before a test body runs.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/di/DiContainer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/CreaturesPool.h"
#include "game/combat/creatures/EnemySkinView.h"
#include "game/combat/creatures/EnemySkinsPool.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/combat/creatures/NavigationService.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Combat::CreatureMotion;

/// The shipped game, started headless on Level_1.
class LevelNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
    }

    /// A creature added to the loaded level at `at`, initialised in the level's scope and running.
    CreatureMotion* AddCreature(glm::vec3 at) {
        // Takes the first loaded scene as the level. The scene owns the new object, so the
        // returned motion is a borrowed pointer.
        Engine::Scene* level = _run.Scenes().LoadedScenes().front();
        Engine::GameObject* object = level->CreateGameObject("Crawler");
        object->GetTransform()->SetPosition(at);
        auto* agent = object->AddComponent<Engine::NavMeshAgent>();
        auto* id = object->AddComponent<World::WorldObjectIdProvider>();
        // A fresh guid keeps creatures added by tests distinct from the objects the level already
        // registered.
        id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(id);
        auto* motion = object->AddComponent<CreatureMotion>();
        motion->SetAgent(agent);
        // The flow is initialised once the agent, the id and the motion are all attached and
        // linked, and it runs after that. Nobody awaits the run; it advances with the harness's
        // frames.
        flow->Init(*_run.LevelContainer());
        flow->RunAsync().Forget();
        return motion;
    }

    // The folder is declared first because the harness takes its path and must be destroyed before
    // it.
    TempDir _data;
    StartupHarness _run{_data.Path()};
};

TEST_F(LevelNavigationTest, EveryLevelBakesItsMeshAtItsStartAndTheLastLevelsMeshGoesWithIt) {
    // Resolved once from the harness and kept over all three levels, unlike the navigation
    // service, which is asked from each level's container. That is what lets the mesh count show
    // leftovers from an earlier level.
    auto world = _run.Resolve<Engine::NavMeshWorld>();
    // A failed ASSERT in this lambda leaves the lambda and not the test, so the later levels are
    // still checked; the trace names the level that failed.
    auto check = [&](const std::string& scene) {
        SCOPED_TRACE(scene);
        ASSERT_EQ(_run.SceneName(), scene);
        auto navigation = _run.LevelContainer()->Resolve<Gameplay::Combat::NavigationService>();
        ASSERT_EQ(navigation->Surfaces().size(), 1u);
        EXPECT_EQ(world->MeshCount(), 1) << "the previous level's mesh left with its scene";
        Engine::NavMeshHit hit;
        EXPECT_TRUE(world->SamplePosition({0, 0, 0}, 0.5f, Engine::NavMeshAreas::AllAreas, hit)) << "the start is walkable";
    };
    check("Level_1");
    // Index 1 gives Level_2. The next load goes by name instead, so both ways of changing level
    // are covered.
    auto second = _run.Levels().LoadLevelInOrderAsync(1);
    ASSERT_TRUE(_run.Complete(second));
    check("Level_2");
    auto mines = _run.Levels().LoadLevelAllAsync("Mines");
    ASSERT_TRUE(_run.Complete(mines));
    check("Mines");
}

// The straight line from (6.5, 2) to (0, 18) enters the sawmill's box at about x 5.3, z 5, so a
// creature that ignored the mesh would be caught by the position check.
TEST_F(LevelNavigationTest, ACreatureWalksFromTheSawmillYardRoundTheSawmillToTheRoadOut) {
    CreatureMotion* crawler = AddCreature({6.5f, 0, 2});
    const glm::vec3 roadOut(0, 0, 18);
    Engine::Task<> walk = crawler->MoveToTargetAsync(roadOut, {}, 0);
    const float planned = crawler->GetRemainDistance();
    // The straight distance is the root of 6.5² + 16², about 17.27, so the planned path must be
    // longer than about 17.47. It is read before a frame is stepped, so the path has to be known
    // as soon as the walk is ordered.
    EXPECT_GT(planned, glm::distance(glm::vec3(6.5f, 0, 2), roadOut) + 0.2f) << "the straight line crosses the sawmill";

    bool enteredTheSawmill = false;
    // The condition also samples the position at each check. The flag is only ever raised, so one
    // moment inside the box is remembered to the end.
    ASSERT_TRUE(_run.RunUntil(
        [&] {
            const glm::vec3 at = crawler->Agent()->GetTransform()->Position();
            enteredTheSawmill |= at.x > 4.0f && at.x < 9.0f && at.z > 5.0f && at.z < 9.0f;
            return walk.IsCompleted();
        },
        2000));
    // A walk that was cancelled or failed would also count as completed, so the status is checked
    // apart.
    EXPECT_EQ(walk.Status(), Engine::TaskStatus::Succeeded);
    EXPECT_TRUE(crawler->IsDestinationReached(roadOut));
    EXPECT_FALSE(enteredTheSawmill);
}

TEST_F(LevelNavigationTest, TheLevelPrewarmsACrawlerAndItsSkinInItsPools) {
    auto pools = _run.LevelContainer()->Resolve<World::GameplayPoolsService>();
    auto& creatures = pools->Get<Gameplay::Combat::CreaturesPool>();
    auto& skins = pools->Get<Gameplay::Combat::EnemySkinsPool>();
    ASSERT_EQ(creatures.GetKeys().size(), 1u);
    ASSERT_EQ(skins.GetKeys().size(), 1u);
    // The counts are read before the Pop calls below, which take the prewarmed objects out.
    EXPECT_EQ(creatures.Get(creatures.GetKeys()[0]).PooledCount(), 1u);
    EXPECT_EQ(skins.Get(skins.GetKeys()[0]).PooledCount(), 1u);
    Engine::GameObject* crawler = creatures.Get(creatures.GetKeys()[0]).Pop(false);
    EXPECT_NE(crawler->GetComponent<Gameplay::Combat::EnemyFlow>(), nullptr);
    Engine::GameObject* skin = skins.Get(skins.GetKeys()[0]).Pop(false);
    EXPECT_NE(skin->GetComponentInChildren<Gameplay::Combat::EnemySkinView>(true), nullptr);
}

} // namespace
} // namespace Tarnvale::Testing
