/*
 * Checks two lookups by id: an enemy reading the config that its spawn names, and a creature
 * record found by its creature id. The first test assembles an enemy by hand, gives it spawn
 * arguments and initialises it from a container scope that holds the configs. It then clears the
 * enemy and initialises it again with an id that has no record, which has to throw.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/creatures/CreatureId.h"
#include "game/combat/creatures/CreaturesData.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/world/ConfigIdProvider.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/game/combat/creatures/CreatureTestSupport.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

TEST(EnemyFlow, TheInitTakesTheSpawnsConfigIdReadsItsConfigAndSetsTheWalkingSpeed) {
    NavYard yard;
    auto configs = std::make_shared<FakeConfigs>();
    configs->records["Crawler_Red"] = {{"Speed", 2.5}, {"SearchRadius", 6}, {"SearchRadiusMove", true}};
    // A child of the yard's container: the configs are bound here, while the nav mesh world stays
    // bound in the parent.
    Engine::DiContainer scope(&yard.container);
    scope.Bind<Core::IConfigsService>().FromInstance(std::static_pointer_cast<Core::IConfigsService>(configs));
    scope.Initialize();

    Engine::GameObject* object = yard.scene->CreateGameObject("Crawler");
    auto* agent = object->AddComponent<Engine::NavMeshAgent>();
    auto* id = object->AddComponent<World::WorldObjectIdProvider>();
    id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* configId = object->AddComponent<World::ConfigIdProvider>();
    // Only Crawler_Red has a record, so an init that read this authored id instead of the spawn's
    // would fail.
    configId->SetId("Crawler");
    auto* enemy = object->AddComponent<EnemyFlow>();
    enemy->SetIdProvider(id);
    enemy->SetConfigIdProvider(configId);
    auto* motion = object->AddComponent<CreatureMotion>();
    motion->SetAgent(agent);
    enemy->SetMotion(motion);
    auto spawner = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    auto skin = std::make_shared<EnemySkinId>(Core::Guid::NewGuid());

    // The arguments go in before Init, which takes the config id from them and writes it back to
    // the provider.
    enemy->SetArgs({spawner, skin, yard.scene->CreateGameObject("Point")->GetTransform(), "Crawler_Red"});
    enemy->Init(scope);
    EXPECT_EQ(enemy->ConfigId(), "Crawler_Red");
    EXPECT_EQ(configId->Id(), "Crawler_Red") << "every component of the enemy reads the spawn's id";
    EXPECT_FLOAT_EQ(enemy->Config().Speed, 2.5f);
    EXPECT_FLOAT_EQ(enemy->Config().SearchRadius, 6.0f);
    EXPECT_TRUE(enemy->Config().SearchRadiusMove);
    EXPECT_FLOAT_EQ(agent->Speed(), 2.5f);
    EXPECT_EQ(enemy->GetSpawnerId(), spawner);
    EXPECT_EQ(enemy->SkinId(), skin);
    EXPECT_EQ(enemy->NavMeshAgent(), agent);

    // Clear ends the first spawn, so the same object can take new arguments, as a reused enemy
    // does.
    enemy->Clear();
    enemy->SetArgs({spawner, skin, nullptr, "Crawler_Gold"});
    try {
        enemy->Init(scope);
        FAIL() << "an unknown config id must fail the init";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Can not resolve ID = Crawler_Gold");
    }
    scope.Dispose();
}

TEST(CreaturesData, FindsTheFirstRecordOfAnIdAndFailsForAnUnknownOne) {
    auto crawler = std::make_shared<CreatureId>();
    crawler->SetGuid(Core::Guid::NewGuid());
    auto brute = std::make_shared<CreatureId>();
    brute->SetGuid(Core::Guid::NewGuid());
    EXPECT_EQ(crawler->PersistenceType(), Persistence::PersistenceType::Creature);
    // The crawler's id is listed twice on purpose: the lookup must return "Crawler", the earlier
    // record, and not "Crawler_Again".
    CreaturesData data({{crawler, "Crawler"}, {brute, "Brute"}, {crawler, "Crawler_Again"}});
    EXPECT_EQ(data.GetData(*crawler).ConfigId(), "Crawler");
    EXPECT_EQ(data.GetData(*brute).ConfigId(), "Brute");
    CreatureId stranger;
    stranger.SetGuid(Core::Guid::NewGuid());
    EXPECT_THROW(
        {
            try {
                data.GetData(stranger);
            } catch (const Engine::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "Sequence contains no matching element");
                // Rethrown so that the outer EXPECT_THROW still sees the exception; the inner
                // catch is there only to compare the message.
                throw;
            }
        },
        Engine::InvalidOperationException);
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
