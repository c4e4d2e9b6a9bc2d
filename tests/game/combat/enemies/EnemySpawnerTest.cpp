/*
 * Drives a spawner through game time in 1/60 s frames and checks when enemies come, how many live
 * and what a death changes. A test writes the "Spawner" record first, then builds the spawner,
 * then runs it, because adding the spawner to the registry already runs its init, which needs that
 * record. Saved deaths also have to be written before the add if the init is to see them. The
 * helpers share the flow that the last MakeSpawner call stored, and its list of objects is the
 * source of the alive counts.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "game/combat/creatures/EnemySkinIdConfigProvider.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/combat/enemies/EnemiesArena.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// Crawlers without works (they live until their health is gone) spawned at (5, 0, 5) by a
/// spawner whose config the test writes.
class EnemySpawnerTest : public EnemiesArena {
protected:
    EnemySpawnerTest() {
        // A fixed seed makes the random delays and intervals repeat from run to run.
        Utils::Random::EngineRandom::SetSeed(125);
        auto crawlerId = std::make_shared<CreatureId>();
        crawlerId->SetGuid(Core::Guid::NewGuid());
        crawler = crawlerId;
        // The template is built without works, so a spawned Crawler does not attack or walk off,
        // and its position and number depend on the spawner and the test alone.
        creatures->SetBindings({{*crawlerId, MakeEnemyObject("CrawlerTemplate", templates, crawlerId)}});
    }

    // Delay is the wait before the first enemy and Interval the wait between later ones, both in
    // seconds. A lifetime of 0 means no limit, while 5 with 3 saved deaths leaves room for 2 more
    // enemies. Equal minimum and maximum values take the chance out of the timing.
    void Config(float delayMin, float delayMax, float intervalMin, float intervalMax, int maxCount, int lifetime) {
        configs->records["Spawner"] = {{"Delay", {{"Min", delayMin}, {"Max", delayMax}}},
                                       {"Interval", {{"Min", intervalMin}, {"Max", intervalMax}}},
                                       {"MaxCount", maxCount},
                                       {"MaxInLifetimeCount", lifetime}};
    }

    /// The spawner (an unlock spawner revealing `reveal` when given), added but not run.
    template <typename Spawner = EnemySpawner>
    Spawner* MakeSpawner(bool withSkins = true, World::WorldObjectFlow* reveal = nullptr) {
        Engine::GameObject* object = root->CreateChild("Spawner");
        auto* id = object->AddComponent<World::WorldObjectIdProvider>();
        id->SetId(spawnerObjectId);
        auto* configId = object->AddComponent<World::ConfigIdProvider>();
        configId->SetId("Spawner");
        // The flow is stored in the fixture before it is added, so a test can still ask the
        // registry about it when the init throws.
        flow = object->AddComponent<EnemySpawnerFlow>();
        flow->SetIdProvider(id);
        flow->SetConfigIdProvider(configId);
        auto* skins = object->AddComponent<EnemySkinIdConfigProvider>();
        if (withSkins)
            skins->Skins().push_back({skinId, crawler, "Crawler"});
        auto* spawner = object->AddComponent<Spawner>();
        spawner->SetSkinConfigs(skins);
        // The branch has to be dropped at compile time: the template is also built with the plain
        // EnemySpawner, for which this setter is not meant.
        if constexpr (std::is_same_v<Spawner, EnemySpawnerWithUnlock>)
            spawner->SetUnlockWorldObject(reveal);
        object->CreateChild("Point")->GetTransform()->SetPosition({5, 0, 5});
        // The init runs inside this call and its exception passes straight through to the test.
        registry->AddObject(*flow);
        return spawner;
    }
    void Run() { registry->RunObject(*flow); }
    // A dying enemy still counts here until the spawner takes it off the list.
    int Alive() const { return static_cast<int>(flow->Objects().size()); }
    /// Kills the oldest enemy and waits until the spawner has put it away.
    void KillOne() {
        // A failed ASSERT leaves this helper but not the calling test, which then goes on to its
        // own checks.
        ASSERT_FALSE(flow->Objects().empty());
        World::WorldObjectFlow* victim = flow->Objects().front();
        victim->Get<Health>()->ApplyDamage(nullptr, 1000);
        // The victim is put away some frames after its health is gone, hence the wait of up to 1
        // s. The pointer is just compared and not read, so it does not matter what becomes of the
        // enemy afterwards.
        ASSERT_TRUE(StepUntil([&] { return std::find(flow->Objects().begin(), flow->Objects().end(), victim) == flow->Objects().end(); }, 1));
    }
    // The count is stored in the level under the spawner's own id, the same one MakeSpawner gives
    // the flow, so a spawner added later finds it.
    void SetSavedDeaths(int deaths) {
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(*level, *spawnerObjectId)
            ->SetValue(deaths);
    }
    double Now() const { return Engine::PlayerLoop::Current()->Time(); }

    std::shared_ptr<CreatureId> crawler;
    std::shared_ptr<World::WorldObjectId> spawnerObjectId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    EnemySpawnerFlow* flow = nullptr;
};

TEST_F(EnemySpawnerTest, TheFirstEnemyComesWithinTheDelayWithTheSpawnsSkinConfigAndHome) {
    Config(2, 5, 5, 8, 3, 0);
    MakeSpawner();
    const double begun = Now();
    Run();
    ASSERT_TRUE(StepUntil([&] { return Alive() == 1; }, 6));
    const double at = Now() - begun;
    EXPECT_GE(at, 2.0 - 1e-6);
    // The upper bound allows one frame more than the 5 s maximum, since a spawn can happen on a
    // frame boundary only.
    EXPECT_LE(at, 5.0 + 1.0 / 60);
    auto* enemy = dynamic_cast<EnemyFlow*>(flow->Objects().front());
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->ConfigId(), "Crawler");
    EXPECT_EQ(enemy->SkinId(), skinId);
    EXPECT_EQ(enemy->GetSpawnerId(), spawnerObjectId);
    EXPECT_NEAR(enemy->GetTransform()->Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(enemy->GetTransform()->Position().z, 5.0f, 1e-4f);
}

TEST_F(EnemySpawnerTest, AFullSpawnerSendsItsNextEnemyOneIntervalAfterADeath) {
    Config(0, 0, 1, 1, 3, 0);
    MakeSpawner();
    Run();
    // With no delay and an interval of 1 s the enemies come at about 0, 1 and 2 s, so 2.5 s is
    // enough for all three.
    StepSeconds(2.5f);
    EXPECT_EQ(Alive(), 3);
    EXPECT_TRUE(flow->IsSpawnPaused);
    StepSeconds(3);
    EXPECT_EQ(Alive(), 3) << "full";
    KillOne();
    EXPECT_EQ(Alive(), 2);
    EXPECT_FALSE(flow->IsSpawnPaused);
    EXPECT_EQ(flow->DiedCount(), 1);
    // These 54 frames stay short of the 1 s interval, and the 9 frames that follow bring the total
    // to 63, or 1.05 s, just past it.
    StepSeconds(0.9f);
    EXPECT_EQ(Alive(), 2);
    StepSeconds(0.15f);
    EXPECT_EQ(Alive(), 3) << "one interval after the death";
}

TEST_F(EnemySpawnerTest, TheLifetimeLimitCountsSavedDeathsAgainstTheAliveOnes) {
    Config(0, 0, 0.1f, 0.1f, 4, 5);
    SetSavedDeaths(3);
    MakeSpawner();
    Run();
    // Two seconds hold about twenty intervals and the maximum alive is 4, so it is the lifetime
    // limit that stops the spawner at two.
    StepSeconds(2);
    EXPECT_EQ(Alive(), 2) << "5 in a lifetime, 3 dead: 2 more";
    KillOne();
    KillOne();
    StepSeconds(2);
    EXPECT_EQ(Alive(), 0);
    EXPECT_TRUE(flow->IsMaxDiedEnemies());
}

TEST_F(EnemySpawnerTest, NoLifetimeLimitSpawnsForEver) {
    Config(0, 0, 0.1f, 0.1f, 1, 0);
    MakeSpawner();
    Run();
    // With a maximum of one alive, a spawn has to follow the previous death, so six rounds show
    // that deaths alone never use the spawner up.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(StepUntil([&] { return Alive() == 1; }, 1)) << "spawn " << i;
        KillOne();
    }
    EXPECT_EQ(flow->DiedCount(), 6);
    EXPECT_FALSE(flow->IsMaxDiedEnemies());
}

TEST_F(EnemySpawnerTest, ACappedMaximumHoldsSpawnsUntilFewerLiveAndOnlyADeathEndsFull) {
    Config(0, 0, 0.1f, 0.1f, 2, 0);
    auto* spawner = MakeSpawner();
    Run();
    StepSeconds(1);
    ASSERT_EQ(Alive(), 2);
    // The cap falls below the two already alive. It removes nobody, but after one death the single
    // survivor already fills it and no replacement comes.
    spawner->SetMaxCount(1);
    KillOne();
    StepSeconds(1);
    EXPECT_EQ(Alive(), 1) << "capped at 1";
    spawner->ClearMaxCount();
    EXPECT_EQ(spawner->CalcMaxCount(), 2);
    StepSeconds(1);
    EXPECT_EQ(Alive(), 2) << "the config's maximum again";
    // The spawner became full at two and waits for a death in that state, so the higher maximum
    // has no effect until the next kill. That kill leaves one alive, and two spawns then reach
    // three.
    spawner->SetMaxCount(3);
    StepSeconds(1);
    EXPECT_EQ(Alive(), 2) << "raising the maximum does not end Full";
    KillOne();
    StepSeconds(1);
    EXPECT_EQ(Alive(), 3);
}

TEST_F(EnemySpawnerTest, ItIsAnActiveExpeditionItemUntilItsFirstEnemyDiesAlsoInLaterRuns) {
    Config(0, 0, 0.1f, 0.1f, 1, 0);
    MakeSpawner();
    EXPECT_TRUE(flow->IsActive());
    EXPECT_EQ(flow->Transform(), flow->GetTransform());
    Run();
    StepSeconds(0.2f);
    KillOne();
    EXPECT_FALSE(flow->IsActive());
    // Removing and adding the same flow runs its init again with the same id, which is how a later
    // session is imitated.
    registry->RemoveObject(*flow);
    registry->AddObject(*flow);
    EXPECT_FALSE(flow->IsActive()) << "the died count is saved";
}

TEST_F(EnemySpawnerTest, TheUnlockSpawnerRevealsAtTheFirstDeathButAtStartOnlyOnceTheLifetimeIsReached) {
    Config(0, 0, 0.1f, 0.1f, 1, 3);
    Engine::GameObject* bridgeObject = root->CreateChild("Bridge");
    auto* bridgeId = bridgeObject->AddComponent<World::WorldObjectIdProvider>();
    bridgeId->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* bridge = bridgeObject->AddComponent<World::WorldObjectFlow>();
    bridge->SetIdProvider(bridgeId);
    auto* spawner = MakeSpawner<EnemySpawnerWithUnlock>(true, bridge);
    // Adding the spawner is enough to hide the bridge, before anything runs.
    EXPECT_FALSE(bridge->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(registry->Contains(*bridge));
    Run();
    StepSeconds(0.2f);
    KillOne();
    EXPECT_TRUE(spawner->IsUnlocked());
    EXPECT_TRUE(bridge->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(registry->Contains(*bridge));
    EXPECT_TRUE(bridge->IsRunning());

    // A new start with 1 of 3 deaths: hidden again.
    registry->RemoveObject(*bridge);
    // The saved count is 1 here, below the lifetime of 3, so the next init hides the bridge
    // although the first death had revealed it during the run.
    registry->RemoveObject(*flow);
    registry->AddObject(*flow);
    EXPECT_FALSE(spawner->IsUnlocked());
    EXPECT_FALSE(bridge->GetGameObject()->ActiveSelf());
    registry->RemoveObject(*flow);
    // Written between the remove and the add, so that the init reads 3 of 3 deaths and unlocks
    // without any new kill.
    SetSavedDeaths(3);
    registry->AddObject(*flow);
    EXPECT_TRUE(spawner->IsUnlocked());
    EXPECT_TRUE(bridge->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(registry->Contains(*bridge));
}

TEST_F(EnemySpawnerTest, WithoutSkinsNothingSpawns) {
    Config(0, 0, 0.1f, 0.1f, 3, 0);
    // The skin provider is there but its list is empty, so the spawner has nothing to choose from
    // and stays idle without an error.
    MakeSpawner(false);
    Run();
    StepSeconds(1);
    EXPECT_EQ(Alive(), 0);
}

TEST_F(EnemySpawnerTest, AConfigIdNamingNoRecordFailsTheSpawnersOwnInit) {
    Config(0, 0, 0.1f, 0.1f, 3, 0);
    // The record is erased before the spawner is built, because its init looks the id up during
    // the add.
    configs->records.erase("Spawner");
    try {
        MakeSpawner();
        FAIL() << "the init must fail";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Can not resolve ID = Spawner");
    }
    // An object whose init failed must not stay registered.
    EXPECT_FALSE(registry->Contains(*flow));
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
