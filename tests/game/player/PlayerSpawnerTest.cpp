/*
 * Drives a player spawner inside a fully built level and checks where the player appears, which
 * checkpoint index is stored and when a cleared player returns. SpawnerLevel builds the spawner
 * and its checkpoints on top of PlayerLevel but leaves them unregistered, so a test can still
 * change the saves or configs first. Start then adds the flow, which initialises it, runs it and
 * steps two frames. A saved index has to be written before the add, because the init already
 * reacts to it. Results are read back through the flow's object list and the spawner's SavedIndex.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/spawner/PlayerSpawner.h"
#include "game/player/spawner/PlayerSpawnerFlow.h"
#include "game/player/spawner/PlayerSpawnerInteractable.h"
#include "game/world/WorldObjectIdListProvider.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Player::Testing {
namespace {

/// The player level with a player spawner of three checkpoints along +X (0, 10 and 20), each a
/// 2 x 2 x 2 trigger with its spawn point, and a fourth, inactive one at 30.
struct SpawnerLevel : PlayerLevel {
    // Shared by the spawner's id provider and SaveIndex, so that an index saved by a test lands on
    // the world object this spawner reads.
    std::shared_ptr<World::WorldObjectId> spawnerId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    PlayerSpawnerFlow* flow = nullptr;
    PlayerSpawner* spawner = nullptr;
    std::vector<PlayerSpawnerInteractable*> checkpoints;
    World::ConfigIdProvider* configId = nullptr;

    SpawnerLevel() {
        Engine::GameObject* object = root->CreateChild("PlayerSpawner");
        auto* id = object->AddComponent<World::WorldObjectIdProvider>();
        id->SetId(spawnerId);
        configId = object->AddComponent<World::ConfigIdProvider>();
        configId->SetId("PlayerSpawner");
        auto* ids = object->AddComponent<World::WorldObjectIdListProvider>();
        // The same id that PlayerLevel binds to the Player template in the players pool; the
        // spawner finds its player through it.
        ids->Objects().push_back(playerId);
        flow = object->AddComponent<PlayerSpawnerFlow>();
        flow->SetIdProvider(id);
        flow->SetObjectsRoot(root->GetTransform());
        flow->SetObjectIds(ids);
        flow->SetConfigIdProvider(configId);
        spawner = object->AddComponent<PlayerSpawner>();
        for (int i = 0; i < 4; ++i) {
            Engine::GameObject* checkpoint = object->CreateChild("Checkpoint_" + std::to_string(i));
            checkpoint->GetTransform()->SetPosition({10.0f * float(i), 0, 0});
            auto* box = checkpoint->AddComponent<Engine::BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({2, 2, 2});
            box->SetCenter({0, 1, 0});
            auto* interactable = checkpoint->AddComponent<PlayerSpawnerInteractable>();
            Engine::GameObject* point = checkpoint->CreateChild("SpawnPoint");
            // One unit in front of the checkpoint's centre: checkpoint 1 at (10, 0, 0) spawns at
            // (10, 0, 1). That is on the edge of the 2-unit box, so a spawned player already
            // touches the trigger and takes the checkpoint.
            point->GetTransform()->SetLocalPosition({0, 0, 1});
            interactable->SetSpawnPoint(point->GetTransform());
            checkpoints.push_back(interactable);
        }
        // Switched off after its spawn point is wired, which gives the tests a valid transform
        // that belongs to an inactive checkpoint.
        checkpoints.back()->GetGameObject()->SetActive(false);
    }

    /// Adds and runs the spawner, then lets its first frame spawn.
    void Start() {
        registry->AddObject(*flow);
        registry->RunObject(*flow);
        loop.Step(2);
    }
    PlayerFlow* Player() const {
        // Null means that no player is spawned at the moment; the cast also gives null if the
        // first object is not a PlayerFlow.
        return flow->Objects().empty() ? nullptr : dynamic_cast<PlayerFlow*>(flow->Objects().front());
    }
    glm::vec3 PointOf(int checkpoint) const { return checkpoints[size_t(checkpoint)]->SpawnPoint()->Position(); }
    // Creates the persistent component if the level has none yet for this id. Call it before the
    // flow is added.
    void SaveIndex(int index) {
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PlayerSpawnerPersistentComponent>(
            *level, *spawnerId)
            ->SetValue(index);
    }
};

// Height is left out of the comparison, so the controller settling on the ground does not matter.
// A null player stops the helper before it is dereferenced.
void ExpectAt(const PlayerFlow* player, glm::vec3 point) {
    ASSERT_NE(player, nullptr);
    const glm::vec3 at = player->GetTransform()->Position();
    EXPECT_NEAR(at.x, point.x, 0.05f);
    EXPECT_NEAR(at.z, point.z, 0.05f);
}

TEST(PlayerSpawner, AFreshLevelPutsThePlayerAtTheFirstCheckpointAndTheCameraOnIt) {
    SpawnerLevel level;
    level.Start();
    ExpectAt(level.Player(), level.PointOf(0));
    EXPECT_TRUE(level.Player()->IsRunning());
    EXPECT_TRUE(level.flow->IsSpawnPaused);
    EXPECT_EQ(level.playerCamera->Follow(), level.Player()->GetTransform());
    EXPECT_EQ(level.spawner->SavedIndex(), 0);
}

TEST(PlayerSpawner, ACheckpointTakenIsWhereTheClearedPlayerComesBackAfterTheInterval) {
    SpawnerLevel level;
    level.Start();
    PlayerFlow* player = level.Player();
    // The teleport puts the player inside the second trigger; three frames (0.05 s) hold at least
    // two fixed steps of 0.02 s, in which physics can report the overlap.
    player->Motion()->Teleport(level.checkpoints[1]->GetTransform()->Position(), glm::quat(1, 0, 0, 0));
    level.loop.Step(3);
    EXPECT_EQ(level.spawner->SavedIndex(), 1) << "the player walked into the second checkpoint";

    player->Clear(); // as a death does
    level.loop.Step(2);
    EXPECT_EQ(level.Player(), nullptr);
    EXPECT_FALSE(level.flow->IsSpawnPaused);
    // The interval is 3 s, or 180 frames. With the two frames above this makes 172, about 2.87 s,
    // so nobody may be back yet.
    level.loop.Step(170);
    EXPECT_EQ(level.Player(), nullptr) << "3 s have not passed";
    // Brings the total to 184 frames, about 3.07 s, just past the interval.
    level.loop.Step(12);
    ExpectAt(level.Player(), level.PointOf(1));
    EXPECT_TRUE(level.Player()->IsRunning());
}

TEST(PlayerSpawner, TakingTheCurrentCheckpointAgainWritesTheSameIndex) {
    SpawnerLevel level;
    level.Start();
    level.spawner->SetSpawnPoint(level.checkpoints[2]->SpawnPoint());
    level.spawner->SetSpawnPoint(level.checkpoints[2]->SpawnPoint());
    EXPECT_EQ(level.spawner->SavedIndex(), 2);
}

TEST(PlayerSpawner, ASpawnPointOfAnInactiveCheckpointChangesNothing) {
    SpawnerLevel level;
    level.Start();
    level.spawner->SetSpawnPoint(level.checkpoints[1]->SpawnPoint());
    level.spawner->SetSpawnPoint(level.checkpoints[3]->SpawnPoint());
    // A null point is ignored in the same way as the inactive one, so index 1 from the first call
    // must survive both.
    level.spawner->SetSpawnPoint(nullptr);
    EXPECT_EQ(level.spawner->SavedIndex(), 1);
    EXPECT_EQ(level.spawner->GetSpawnPoint(), level.checkpoints[1]->SpawnPoint());
}

TEST(PlayerSpawner, ASavedIndexOutsideTheCheckpointsStartsAtTheFirstAndIsKeptUntilACheckpointIsTaken) {
    // One value past the last of the four checkpoints and one below zero.
    for (int saved : {7, -1}) {
        SCOPED_TRACE(saved);
        SpawnerLevel level;
        Tarnvale::Testing::LogCapture log;
        level.SaveIndex(saved);
        // Start is split into its add and run here, so that the saved value can be checked between
        // the init and the first spawn.
        level.registry->AddObject(*level.flow);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "saved checkpoint " + std::to_string(saved)));
        EXPECT_EQ(level.spawner->SavedIndex(), saved) << "kept at the init";
        level.registry->RunObject(*level.flow);
        level.loop.Step(2);
        ExpectAt(level.Player(), level.PointOf(0));
        EXPECT_EQ(level.spawner->SavedIndex(), 0) << "the player stands in the first checkpoint and takes it";
        level.spawner->SetSpawnPoint(level.checkpoints[2]->SpawnPoint());
        EXPECT_EQ(level.spawner->SavedIndex(), 2);
    }
}

TEST(PlayerSpawner, ASavedIndexWithinTheCheckpointsStartsThere) {
    SpawnerLevel level;
    level.SaveIndex(2);
    level.Start();
    ExpectAt(level.Player(), level.PointOf(2));
}

TEST(PlayerSpawner, AMissingSpawnerConfigLeavesTheSpawnerOutWithItsIdLogged) {
    SpawnerLevel level;
    // The level's constructor only fills the records, so erasing one here still comes before the
    // spawner looks it up.
    level.configs->records.erase("PlayerSpawner");
    Tarnvale::Testing::LogCapture log;
    // Starts the whole registry from the level root, where Start would add just the one flow by
    // hand.
    level.registry->Init();
    level.registry->Run();
    level.loop.Step(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can not resolve ID = PlayerSpawner"));
    EXPECT_EQ(level.Player(), nullptr);
}

TEST(PlayerSpawner, AMissingSpeedConfigFailsThePlayersRunWithItsIdLogged) {
    SpawnerLevel level;
    // The spawner's own record stays, so the spawner starts and the failure comes from the player
    // it spawns.
    level.configs->records.erase("PlayerSpeedUpgrade");
    Tarnvale::Testing::LogCapture log;
    level.Start();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can not resolve ID = PlayerSpeedUpgrade"));
}

} // namespace
} // namespace Tarnvale::Gameplay::Player::Testing
