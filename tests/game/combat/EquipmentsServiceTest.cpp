/*
 * Tests the equipment levels and the powers computed from them, over real storages and a real
 * world object registry. NewLevel() builds the registry and the service on the fixture's current
 * storage; a test then changes levels through the service and reads back the saved level, the
 * emitted ids, or the attack, health and combat power. The powers need Run() and a player in the
 * registry, which SpawnPlayer() supplies before or after Run(). A Restart() has to be followed by
 * NewLevel(), as the registry and the service keep using what they were built with.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/rx/Subject.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/health/PlayerHealth.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/combat/CombatFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// Stands for the player flow until the player exists.
class FakePlayerFlow : public World::WorldObjectFlow, public World::IPlayerFlow {};

/// Stands for the player's death component: the test raises the respawn.
class FakePlayerDie : public World::WorldObjectComponentBase, public World::IPlayerRespawnSource {
public:
    Engine::Observable<Engine::Unit> OnRespawnAsObservable() const override { return respawn.AsObservable(); }
    Engine::Subject<Engine::Unit> respawn;
};

std::shared_ptr<EquipmentId> NewEquipmentId() {
    auto id = std::make_shared<EquipmentId>();
    id->SetGuid(Core::Guid::NewGuid());
    return id;
}

/// Backpack, Helmet and Vest, each with three levels: Health 10/20/30 and Damage 1/7/9; to
/// level 1 Wood 10 + Stone 5; to level 2 Wood 30 + Wood 10. The player's base health is 100.
class EquipmentsTest : public CombatFixture {
protected:
    EquipmentsTest() {
        const auto levels = nlohmann::json::parse(R"({"Upgrade": {"Levels": [
            {"Price": [], "Health": 10, "Damage": 1},
            {"Price": [{"Name": "Wood", "Amount": 10}, {"Name": "Stone", "Amount": 5}], "Health": 20, "Damage": 7},
            {"Price": [{"Name": "Wood", "Amount": 30}, {"Name": "Wood", "Amount": 10}], "Health": 30, "Damage": 9}]}})");
        for (const char* name : {"Backpack", "Helmet", "Vest"}) {
            configs->records[std::string("Equipment_") + name] = levels;
            items.emplace_back(name, NewEquipmentId(), std::string("Equipment_") + name);
        }
        configs->records["PlayerHealth"] = {{"Health", 100}};
        data = std::make_shared<EquipmentsData>(items, items[0].Id());
        args = root->AddComponent<World::WorldObjectsArgs>();
        args->SetRoot(root->GetTransform());
        NewLevel();
    }
    // Runs before the base destructor, so both are disposed while the world objects, the container
    // and the storages still exist.
    ~EquipmentsTest() override {
        if (service)
            service->Dispose();
        if (world)
            world->Dispose();
    }

    /// A fresh registry and service over the current storage, initialised.
    void NewLevel() {
        // The service goes first because it was built over the registry. A test may have disposed
        // both already, so Dispose() has to bear a second call.
        if (service)
            service->Dispose();
        if (world)
            world->Dispose();
        world = std::make_shared<World::WorldObjectsService>(args, *container);
        service = std::make_shared<EquipmentsService>(level, data, configs, world, consumables);
        service->Init();
        world->Init();
    }
    /// The player world object, added to the registry.
    PlayerHealth& SpawnPlayer() {
        // The object is made once and only added again later, so a respawned player keeps the same
        // components and a `PlayerHealth&` held by a test stays valid.
        if (!player) {
            player = MakeFlow<FakePlayerFlow>("Player", "PlayerHealth");
            health = player->GetGameObject()->AddComponent<PlayerHealth>();
            health->SetConfigIdProvider(ConfigOf(*player));
            die = player->GetGameObject()->AddComponent<FakePlayerDie>();
        }
        world->AddObject(*player);
        return *health;
    }
    const EquipmentId& Id(int item) const { return *items[static_cast<size_t>(item)].Id(); }
    // Throws for an id without a record; -1 means that the record exists but the item is not
    // owned.
    int Level(int item) const { return service->GetEquipmentLevel(Id(item)).Value(); }

    std::vector<EquipmentData> items;
    std::shared_ptr<EquipmentsData> data;
    World::WorldObjectsArgs* args = nullptr;
    std::shared_ptr<World::WorldObjectsService> world;
    std::shared_ptr<EquipmentsService> service;
    FakePlayerFlow* player = nullptr;
    PlayerHealth* health = nullptr;
    FakePlayerDie* die = nullptr;
};

TEST_F(EquipmentsTest, InitGivesEveryItemAnUnownedRecordAndKeepsSavedLevels) {
    for (int item = 0; item < 3; ++item) {
        EXPECT_TRUE(service->HasEquipment(&Id(item)));
        EXPECT_EQ(Level(item), -1);
    }
    EXPECT_FALSE(service->HasEquipment(nullptr));
    EXPECT_FALSE(service->HasEquipment(NewEquipmentId().get()));
    ASSERT_TRUE(service->TryEquipmentLevelChange("Helmet", 0));

    service->Dispose();
    world->Dispose();
    Restart();
    NewLevel();
    EXPECT_EQ(Level(0), -1);
    EXPECT_EQ(Level(1), 0);
    EXPECT_NE(SaveFile(Persistence::PersistenceType::Equipment).find(Id(1).ToString()), std::string::npos);
}

TEST_F(EquipmentsTest, TheLevelOfAnIdWithoutARecordIsAnError) {
    const auto stranger = NewEquipmentId();
    try {
        service->GetEquipmentLevel(*stranger);
        FAIL() << "no record";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), ("No EquipmentLevelPersistentComponent component found with id " + stranger->GetGuid().ToString()).c_str());
    }
    EXPECT_FALSE(service->TryEquipmentLevelChange(*stranger, 1));
    EXPECT_FALSE(service->TryEquipmentLevelUp(*stranger));
    EXPECT_FALSE(service->TryEquipmentLevelChange("Boots", 1));
    EXPECT_FALSE(service->TryEquipmentLevelUp("Boots"));
}

TEST_F(EquipmentsTest, ThePlayersSkinReadsTheSameLevelsThroughWorldObjectIds) {
    const World::IEquipmentLevels& levels = *service;
    std::vector<std::string> changed;
    auto subscription = levels.OnLevelChangeAsObservable().Subscribe(
        [&](const std::shared_ptr<const World::WorldObjectId>& id) { changed.push_back(id->ToString()); });
    ASSERT_TRUE(service->TryEquipmentLevelChange("Vest", 1));
    EXPECT_EQ(changed, (std::vector<std::string>{Id(2).ToString()}));
    EXPECT_TRUE(levels.HasLevel(&Id(2)));
    EXPECT_EQ(levels.LevelOf(Id(2)), 1);
    EXPECT_EQ(levels.LevelOf(Id(0)), -1);
    // Only an equipment id can have a saved level, even with an item's GUID.
    const auto sameGuid = World::WorldObjectId::CreateWorldObjectWithGuid(Id(2).GetGuid());
    EXPECT_FALSE(levels.HasLevel(sameGuid.get()));
    EXPECT_EQ(levels.LevelOf(*sameGuid), -1);
    EXPECT_FALSE(levels.HasLevel(nullptr));
    EXPECT_FALSE(levels.HasLevel(NewEquipmentId().get()));
    subscription->Dispose();
}

// One row: the level set for each item and the powers expected from it. The expected combat power
// fits 2.5 times the sum of attack and health power, rounded up: 2.5 * (7 + 120) = 317.5 gives
// 318.
struct PowerCase {
    std::string name;
    std::vector<int> levels; // Backpack, Helmet, Vest
    int attack;
    int healthPower;
    int combat;
};

class Power : public EquipmentsTest, public ::testing::WithParamInterface<PowerCase> {};

// Sets the levels before Run(), with the player already there, so the powers are ready at once and
// no loop step is needed. A level of -1 equals the starting one and makes the change return false,
// which is why the result isn't checked.
TEST_P(Power, TheCurrentLevelOfEachItemCountsAndThePlayerIsFullyHealed) {
    for (int item = 0; item < 3; ++item)
        service->TryEquipmentLevelChange(Id(item), GetParam().levels[static_cast<size_t>(item)]);
    auto& playerHealth = SpawnPlayer();
    // Takes the health from 100 to 70, so that the last check can tell a full heal from health
    // that was never touched.
    playerHealth.ApplyDamage(nullptr, 30);
    service->Run();

    EXPECT_EQ(service->AttackPower(), GetParam().attack);
    EXPECT_EQ(service->HealthPower(), GetParam().healthPower);
    EXPECT_EQ(service->CombatPower().Value(), GetParam().combat);
    EXPECT_EQ(playerHealth.MaxHealth(), GetParam().healthPower);
    EXPECT_EQ(playerHealth.HealthProp().Value(), GetParam().healthPower);
}

// Health power is the base 100 plus the row of each item's current level. Three items at level 0
// give 100 + 3 * 10 = 130 and attack 3 * 1 = 3; Backpack at level 2 gives 130 and 9, without the
// 10 and 20 of the levels below. Level 5 has no row, so it adds nothing.
INSTANTIATE_TEST_SUITE_P(Rows, Power,
                         ::testing::Values(PowerCase{"nothing_owned", {-1, -1, -1}, 0, 100, 250},
                                           PowerCase{"one_at_level_one", {1, -1, -1}, 7, 120, 318},
                                           PowerCase{"only_the_current_level_counts", {2, -1, -1}, 9, 130, 348},
                                           PowerCase{"all_just_obtained", {0, 0, 0}, 3, 130, 333},
                                           PowerCase{"past_the_last_level_adds_nothing", {5, -1, -1}, 0, 100, 250}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EquipmentsTest, ChangingToTheCurrentLevelSavesAndEmitsNothing) {
    std::vector<std::shared_ptr<const EquipmentId>> changed;
    auto subscription = service->OnEquipmentLevelChangeAsObservable().Subscribe(
        [&changed](const std::shared_ptr<const EquipmentId>& id) { changed.push_back(id); });

    EXPECT_FALSE(service->TryEquipmentLevelChange(Id(0), -1));
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(Level(0), -1);

    // A level up adds 1 to the current level, so -1 becomes 0. It doesn't depend on the price: the
    // ledger is empty here, though level 1 costs 10 Wood and 5 Stone.
    EXPECT_TRUE(service->TryEquipmentLevelUp(Id(0)));
    EXPECT_EQ(Level(0), 0) << "from not owned to owned";
    EXPECT_TRUE(service->TryEquipmentLevelUp("Backpack"));
    EXPECT_EQ(Level(0), 1);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_TRUE(changed[0]->Equals(Id(0)));
    subscription->Dispose();
}

TEST_F(EquipmentsTest, ThePriceOfALevelIsItsRowsSummedAndThereIsNoneAfterTheLast) {
    EquipmentConfig config;
    FromConfigJson(configs->records["Equipment_Backpack"], config);
    EXPECT_TRUE(service->HasEnoughConsumables(config, 0)) << "level 0 costs nothing";
    EXPECT_FALSE(service->HasEnoughConsumables(config, 1));
    // 35 Wood covers the 30 and the 10 of level 2 taken one by one, but not their sum; the 5 added
    // below make exactly 40, which is enough.
    Give("Wood", 35);
    Give("Stone", 5);
    EXPECT_TRUE(service->HasEnoughConsumables(config, 1));
    EXPECT_FALSE(service->HasEnoughConsumables(config, 2)) << "30 + 10 Wood is 40";
    Give("Wood", 5);
    EXPECT_TRUE(service->HasEnoughConsumables(config, 2));
    EXPECT_FALSE(service->HasEnoughConsumables(config, 3));
    EXPECT_FALSE(service->HasEnoughConsumables(config, -1));
    EXPECT_EQ(EquipmentsService::GetUpgradeLevelConfig(config.Upgrade(), 3), nullptr);
    EXPECT_EQ(EquipmentsService::GetUpgradeLevelConfig(config.Upgrade(), 1)->Damage(), 7);
}

TEST_F(EquipmentsTest, AChangeWhileNoPlayerExistsCompletesOnThePlayersArrivalAtFullHealth) {
    // With no player, Run() has nothing to compute for and waits; the steps give it frames in
    // which it must not finish.
    service->Run();
    loop.Step(3);
    service->TryEquipmentLevelChange("Helmet", 1);
    loop.Step(3);
    EXPECT_EQ(service->CombatPower().Value(), 0) << "nothing computed without a player";

    auto& playerHealth = SpawnPlayer();
    // Adding the player gives it only its config's 100. The waiting computation resumes on the
    // next step and then applies 100 + 20 from the Helmet.
    EXPECT_EQ(playerHealth.HealthProp().Value(), 100);
    loop.Step(1);
    EXPECT_EQ(service->HealthPower(), 120);
    EXPECT_EQ(playerHealth.MaxHealth(), 120);
    EXPECT_EQ(playerHealth.HealthProp().Value(), 120);
    EXPECT_EQ(service->CombatPower().Value(), 318);
}

TEST_F(EquipmentsTest, ARespawnRecomputesOnThePlayerSpawnedAgain) {
    auto& playerHealth = SpawnPlayer();
    service->Run();
    loop.Step(1);
    // With a player present the change is applied within the call, hence no step before the check:
    // 100 + 10 from the Vest.
    service->TryEquipmentLevelChange("Vest", 0);
    EXPECT_EQ(playerHealth.MaxHealth(), 110);

    // The dead player is cleared and taken out; its respawn signal comes before it is back.
    playerHealth.ApplyDamage(nullptr, 500);
    world->RemoveObject(*player);
    // No player is in the registry at this point, so the recomputation has to wait through both
    // steps for the next arrival.
    die->respawn.OnNext(Engine::Unit{});
    loop.Step(2);
    SpawnPlayer();
    EXPECT_EQ(playerHealth.MaxHealth(), 100) << "a fresh init knows only its config";
    loop.Step(1);
    EXPECT_EQ(playerHealth.MaxHealth(), 110);
    EXPECT_EQ(playerHealth.HealthProp().Value(), 110);
}

TEST_F(EquipmentsTest, AnItemWithoutAConfigFailsTheComputationAndThePowersStayAsTheyWere) {
    SpawnPlayer();
    service->Run();
    EXPECT_EQ(service->CombatPower().Value(), 250);
    // The computation needs the config of the Vest even though it is not owned, so its absence
    // also stops the Backpack's change. Level 1 of the Backpack would have given 7, 120 and 318.
    configs->records.erase("Equipment_Vest");
    service->TryEquipmentLevelChange("Backpack", 1);
    EXPECT_EQ(service->CombatPower().Value(), 250);
    EXPECT_EQ(service->AttackPower(), 0);
    EXPECT_EQ(service->HealthPower(), 100);
}

TEST_F(EquipmentsTest, DisposeEndsTheWaitingComputations) {
    service->Run();
    loop.Step(2);
    // The computation begun by Run() is still waiting for a player here; if it lived on,
    // SpawnPlayer() and the steps would bring the combat power to 250.
    service->Dispose();
    auto& playerHealth = SpawnPlayer();
    loop.Step(3);
    EXPECT_EQ(playerHealth.MaxHealth(), 100);
    EXPECT_EQ(service->CombatPower().Value(), 0);
    EXPECT_TRUE(service->TryEquipmentLevelUp("Backpack")) << "a change after the end still saves";
    loop.Step(1);
    EXPECT_EQ(service->CombatPower().Value(), 0);
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
