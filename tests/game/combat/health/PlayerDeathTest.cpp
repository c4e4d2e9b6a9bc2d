/*
 * Checks the player's death and return on a level with a spawner and one checkpoint. DeathLevel
 * binds the fakes, adds health and PlayerDie to the player's template, and then runs the spawner
 * that brings the player out. The cases empty the health, step through the 1.5 s sequence and, for
 * the respawn, call RespawnPlayerAsync once the player is dead. The fakes steer the outcome: the
 * expedition flag and the mission name decide the reported level name, and the level run's token
 * ends a respawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/health/PlayerDie.h"
#include "game/combat/health/PlayerHealth.h"
#include "game/player/spawner/PlayerSpawner.h"
#include "game/player/spawner/PlayerSpawnerFlow.h"
#include "game/player/spawner/PlayerSpawnerInteractable.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/services/analytics/ITutorialAnalyticsTracker.h"
#include "game/world/ILevelRun.h"
#include "game/world/WorldObjectIdListProvider.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

class FakeExpeditions : public Hud::IHudExpeditions {
public:
    // Set by a case after the level is built; when true, the death is reported under "expedition"
    // instead of the last mission.
    bool expedition = false;
    bool IsExpedition() const override { return expedition; }
    bool ShouldShowRevive() const override { return false; }
    float ExpeditionEnemyIndicatorLimit() const override { return 0; }
    Engine::Task<> LeaveExpeditionAsync(bool) override { co_return; }
};

class FakeMission : public Services::Analytics::ITutorialAnalyticsTracker {
public:
    // The same text is expected as level_name in the base level case, so the two must change
    // together.
    std::string LastMission() const override { return "LVL 1: Walk to the fire"; }
};

class FakeLevelRun : public World::ILevelRun {
public:
    // Cancelling this source plays the part of the player leaving the level.
    Engine::CancellationTokenSource source;
    Engine::CancellationToken LevelToken() const override { return source.Token(); }
};

/// The player's level with a spawner of one checkpoint at (6, 0, 0) and the pooled player
/// dying as the player does (health 100, 1.5 s of death animation).
struct DeathLevel : Player::Testing::PlayerLevel {
    Engine::ComponentTypeRegistry combatComponents;
    Engine::AssetTypeRegistry combatAssets;
    // Kept here as well as in the container, so a case can read the recorded events or change a
    // fake after binding.
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FakeExpeditions> expeditions = std::make_shared<FakeExpeditions>();
    std::shared_ptr<FakeLevelRun> levelRun = std::make_shared<FakeLevelRun>();
    Player::PlayerSpawnerFlow* spawnerFlow = nullptr;
    Engine::Transform* spawnPoint = nullptr;

    DeathLevel() {
        RegisterCombatTypes(combatComponents, combatAssets);
        configs->records["PlayerHealth"] = {{"Health", 100}};
        // The bindings are made before the spawner runs, so they are in place when the player
        // starts.
        container.Bind<Services::Analytics::IAnalyticsService>().FromInstance(
            std::static_pointer_cast<Services::Analytics::IAnalyticsService>(analytics));
        container.Bind<Hud::IHudExpeditions>().FromInstance(std::static_pointer_cast<Hud::IHudExpeditions>(expeditions));
        container.Bind<Services::Analytics::ITutorialAnalyticsTracker>().FromInstance(
            std::static_pointer_cast<Services::Analytics::ITutorialAnalyticsTracker>(std::make_shared<FakeMission>()));
        container.Bind<World::ILevelRun>().FromInstance(std::static_pointer_cast<World::ILevelRun>(levelRun));

        // The template is changed, not a live player: health and death must be on it before the
        // spawner runs at the end of this constructor.
        Engine::GameObject* player = templates->GetTransform()->Find("Player")->GetGameObject();
        auto* config = player->CreateChild("Health")->AddComponent<World::ConfigIdProvider>();
        config->SetId("PlayerHealth");
        auto* health = player->AddComponent<PlayerHealth>();
        health->SetConfigIdProvider(config);
        player->AddComponent<PlayerDie>()->Set(1.5f, {}, {});

        Engine::GameObject* object = root->CreateChild("PlayerSpawner");
        auto* id = object->AddComponent<World::WorldObjectIdProvider>();
        id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* configId = object->AddComponent<World::ConfigIdProvider>();
        configId->SetId("PlayerSpawner");
        auto* ids = object->AddComponent<World::WorldObjectIdListProvider>();
        // The spawner looks after the objects in this list; here that is just the player.
        ids->Objects().push_back(playerId);
        spawnerFlow = object->AddComponent<Player::PlayerSpawnerFlow>();
        spawnerFlow->SetIdProvider(id);
        spawnerFlow->SetObjectsRoot(root->GetTransform());
        spawnerFlow->SetObjectIds(ids);
        spawnerFlow->SetConfigIdProvider(configId);
        object->AddComponent<Player::PlayerSpawner>();
        Engine::GameObject* checkpoint = object->CreateChild("Checkpoint");
        checkpoint->GetTransform()->SetPosition({6, 0, 0});
        auto* box = checkpoint->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2, 2, 2});
        box->SetCenter({0, 1, 0});
        auto* interactable = checkpoint->AddComponent<Player::PlayerSpawnerInteractable>();
        // The camera is expected to follow this point during the respawn wait, and the player to
        // come back at its x of 6.
        spawnPoint = checkpoint->CreateChild("SpawnPoint")->GetTransform();
        interactable->SetSpawnPoint(spawnPoint);
        registry->AddObject(*spawnerFlow);
        registry->RunObject(*spawnerFlow);
        // Two frames for the spawner to bring the player out; the cases use Player() straight
        // away.
        loop.Step(2);
    }

    // Null while the spawner holds no object, as may happen during a respawn, or when the first
    // one is not a player. Read it again after a respawn instead of keeping the pointer.
    Player::PlayerFlow* Player() const {
        return spawnerFlow->Objects().empty() ? nullptr : dynamic_cast<Player::PlayerFlow*>(spawnerFlow->Objects().front());
    }
    PlayerDie* Die() const { return Player() ? Player()->Get<PlayerDie>() : nullptr; }
    Health* HealthOf() const { return Player() ? Player()->Get<Health>() : nullptr; }
    // The added half rounds to the nearest frame at 60 a second: 1.4 s is 84 frames, even if the
    // product falls just short of 84.
    void Seconds(float seconds) { loop.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST(PlayerDeath, TheInputIsBlockedThroughTheSequenceAndTheDeathIsReported) {
    struct Case {
        const char* name;
        bool expedition;
        const char* levelName;
    };
    for (const Case& c : {Case{"base level", false, "LVL 1: Walk to the fire"}, Case{"expedition", true, "expedition"}}) {
        SCOPED_TRACE(c.name);
        // A new level for each case, so the event count starts from zero.
        DeathLevel level;
        level.expeditions->expedition = c.expedition;
        ASSERT_NE(level.Die(), nullptr);
        PlayerDie* die = level.Die();
        int started = 0;
        int ended = 0;
        bool blockedAtEnd = true;
        auto a = die->OnDeathPlayerAsObservable().Subscribe([&](const Engine::Unit&) { ++started; });
        // The input state is captured inside the callback, because a check after stepping could
        // not tell which came first, the unblocking or the announcement.
        auto b = die->OnDeathAfterAnimEndPlayerAsObservable().Subscribe([&](const Engine::Unit&) {
            ++ended;
            blockedAtEnd = level.input->IsBlocked();
        });
        level.HealthOf()->ApplyDamage(nullptr, 150);
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(level.input->IsBlocked());
        EXPECT_TRUE(die->IsDying());
        ASSERT_EQ(level.analytics->events.size(), 1u);
        const auto& event = level.analytics->events[0];
        EXPECT_EQ(event.key, "player_death");
        ASSERT_EQ(event.parameters.size(), 2u);
        EXPECT_EQ(event.parameters[0].first, "level_name");
        // std::get also checks the type: the level name must be held as a string and the amount as
        // a 32-bit integer.
        EXPECT_EQ(std::get<std::string>(event.parameters[0].second.Value), c.levelName);
        EXPECT_EQ(event.parameters[1].first, "amount");
        EXPECT_EQ(std::get<std::int32_t>(event.parameters[1].second.Value), 0);
        // 84 frames stay short of the 90 that 1.5 s takes; the 12 frames stepped next bring it to
        // 96, past the end.
        level.Seconds(1.4f);
        EXPECT_TRUE(level.input->IsBlocked());
        EXPECT_EQ(ended, 0);
        level.Seconds(0.2f);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(blockedAtEnd) << "the input is free again before the end is announced";
        EXPECT_TRUE(die->IsDead());
        // The callbacks refer to locals that are destroyed before the level is, so they are cut
        // off here.
        a->Dispose();
        b->Dispose();
    }
}

TEST(PlayerDeath, TheRespawnClearsThePlayerWaitsAtTheCheckpointAndTheSpawnerBringsItBackWhole) {
    DeathLevel level;
    PlayerDie* die = level.Die();
    // Both pointers are taken before the respawn and refer to the player that died, which the
    // callback and the registry check below need.
    Player::PlayerFlow* player = level.Player();
    int respawned = 0;
    auto subscription = die->OnRespawnAsObservable().Subscribe([&](const Engine::Unit&) {
        ++respawned;
        EXPECT_FALSE(player->IsRunning()) << "announced after the clear";
    });
    level.HealthOf()->ApplyDamage(nullptr, 150);
    level.Seconds(1.6f);
    ASSERT_TRUE(die->IsDead());
    // No frame is stepped before the next check, so the clear and the announcement must both
    // happen inside this call.
    die->RespawnPlayerAsync().Forget();
    EXPECT_EQ(respawned, 1);
    level.loop.Step(1);
    EXPECT_FALSE(level.registry->Contains(*player)) << "the spawner took the cleared player back";
    EXPECT_EQ(level.playerCamera->Follow(), level.spawnPoint);
    // 186 frames of waiting at the checkpoint; after them the player is looked up anew through the
    // spawner.
    level.Seconds(3.1f);
    ASSERT_NE(level.Player(), nullptr);
    EXPECT_TRUE(level.Player()->IsRunning());
    const glm::vec3 at = level.Player()->GetTransform()->Position();
    EXPECT_NEAR(at.x, 6.0f, 0.05f);
    EXPECT_FLOAT_EQ(level.HealthOf()->HealthProp().Value(), 100.0f);
    EXPECT_FALSE(level.Die()->IsDying());
    EXPECT_FALSE(level.Die()->IsDead());
    EXPECT_FALSE(level.input->IsBlocked());
    subscription->Dispose();
}

TEST(PlayerDeath, ALevelLeftInTheRespawnsFrameEndsTheRespawnThere) {
    DeathLevel level;
    PlayerDie* die = level.Die();
    level.HealthOf()->ApplyDamage(nullptr, 150);
    level.Seconds(1.6f);
    Engine::Transform* followed = level.playerCamera->Follow();
    die->RespawnPlayerAsync().Forget();
    // Cancelled after the respawn has cleared the player but before another frame. The camera
    // moves only in a later frame, so it must keep the target noted above.
    level.levelRun->source.Cancel();
    level.loop.Step(2);
    EXPECT_EQ(level.playerCamera->Follow(), followed) << "the camera of a left level is not touched";
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
