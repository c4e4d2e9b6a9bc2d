/*
 * Checks which contents of a level an expedition switches on, what it saves about that choice and
 * what leaving removes. A test writes the config, builds named objects under the content root,
 * calls Load and compares the names of the active objects with those expected. A restart is played
 * by Rebuild, the same build steps and a second Load: ids come from names, so new objects meet the
 * saved state of the old ones. Load(false) leaves out the registry's Init, for checks that need
 * only the service's own start.
 */
#include <gtest/gtest.h>

#include "game/combat/survivors/SurvivorFlow.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/expeditions/world/ExpeditionWorldFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {
namespace {

using Names = std::set<std::string>;

class ContentSelectionTest : public ExpeditionWorldFixture {};

TEST_F(ContentSelectionTest, EnemySpawnersChosenAreRunAndComeBackAfterARestartWhateverTheConfigSays) {
    Configure({{"EnemiesOnLevel", 4}});
    auto build = [this] {
        for (int i = 0; i < 10; ++i)
            Enemy("Spawner" + std::to_string(i));
    };
    build();
    Load();
    const Names first = ActiveNames<Combat::EnemySpawnerFlow>();
    ASSERT_EQ(first.size(), 4u);
    // Being chosen has to mean more than an active object: the spawner must also be registered and
    // running after Init.
    for (auto* spawner : service->CurrentExpedition()->ContentSelection().EnemySpawners()) {
        EXPECT_TRUE(world->Contains(*spawner));
        EXPECT_TRUE(spawner->IsRunning()) << spawner->ObjectName();
    }
    // The six spawners left out are not registered at all.
    EXPECT_EQ(world->GetObjects<Combat::EnemySpawnerFlow>().size(), 4u);

    Configure({{"EnemiesOnLevel", 6}});
    // A new seed and a larger count would both change a fresh draw. Clearing the factory makes
    // Load install a new one that reads the new seed, so an equal set of names can only come from
    // the saved choice.
    seed = 99;
    randomFactory = nullptr;
    Rebuild();
    build();
    Load();
    EXPECT_EQ(ActiveNames<Combat::EnemySpawnerFlow>(), first);
}

TEST_F(ContentSelectionTest, ChestsGetTheRewardListsInRandomOrderAndTheRestAreNeverInitialised) {
    // The lists differ in length, one row against two, so the number of rewards tells which list a
    // chest got. MaxFlyups belongs to the entry, not to the expedition.
    Configure({{"Chests", {{{{"Name", "Metal"}, {"Amount", 12}}}, {{{"Name", "Fuel"}, {"Amount", 3}}, {{"Name", "Metal"}, {"Amount", 1}}}}}},
              {{"MaxFlyups", 10}});
    auto build = [this] {
        std::vector<ExpeditionChestFlow*> chests;
        for (int i = 0; i < 5; ++i)
            chests.push_back(Chest("Chest" + std::to_string(i)));
        return chests;
    };
    auto chests = build();
    Load();
    std::map<std::string, int> indexes;
    for (auto* chest : chests) {
        // Two lists for five chests leave three off. Those must not be initialised and must leave
        // nothing in the level's storage.
        if (!chest->GetGameObject()->ActiveSelf()) {
            EXPECT_FALSE(chest->IsInited()) << chest->ObjectName();
            EXPECT_FALSE(Persistence::PersistenceServiceExtension::Has(*level, *chest->Id()));
            continue;
        }
        ASSERT_TRUE(chest->IsInited());
        indexes[chest->ObjectName()] = chest->ConfigIndexPersistence()->Value();
        EXPECT_EQ(chest->Rewards().size(), chest->ConfigIndexPersistence()->Value() == 0 ? 1u : 2u);
        EXPECT_EQ(chest->MaxFlyups, 10);
    }
    ASSERT_EQ(indexes.size(), 2u);
    std::set<int> values;
    for (const auto& [name, index] : indexes)
        values.insert(index);
    // Two chests with the values 0 and 1 mean that each list was handed out once. Had both taken
    // the same list, the set would hold one value.
    EXPECT_EQ(values, (std::set<int>{0, 1}));

    // A restart brings the same chests back with their own lists.
    Rebuild();
    chests = build();
    Load();
    for (auto* chest : chests) {
        if (chest->GetGameObject()->ActiveSelf()) {
            // The lookup with at throws for a chest that was off before the restart, so this line
            // checks the choice of chests as well as their lists.
            EXPECT_EQ(indexes.at(chest->ObjectName()), chest->ConfigIndexPersistence()->Value());
        }
    }
    EXPECT_EQ(ActiveNames<ExpeditionChestFlow>().size(), 2u);
}

TEST_F(ContentSelectionTest, WithoutChestListsNoChestIsOn) {
    Configure(nlohmann::json::object());
    Chest("Chest0");
    Chest("Chest1");
    Load();
    EXPECT_TRUE(ActiveNames<ExpeditionChestFlow>().empty());
}

TEST_F(ContentSelectionTest, ChestWhoseSavedListIsMissingStaysOffAndIsLogged) {
    Configure({{"Chests", {{{{"Name", "Metal"}, {"Amount", 1}}}, {{{"Name", "Fuel"}, {"Amount", 1}}}}}});
    auto* broken = Chest("Broken");
    Enemy("Spawner");
    auto saved = Persistence::PersistenceServiceExtension::GetOrCreate(*level, *broken->Id());
    // Only the indexes 0 and 1 exist in the config. The value has to be saved before Load, since
    // that is when the choice is restored.
    saved->GetOrAdd<Persistence::ExpeditionChestPersistentComponent>()->SetValue(3);
    Tarnvale::Testing::LogCapture log;
    Load();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Chest 'Broken' saves reward list 3"));
    EXPECT_FALSE(broken->GetGameObject()->ActiveSelf());
    // The bad index stays in storage as it was; the chest is not given another list in its place.
    EXPECT_EQ(saved->First<Persistence::ExpeditionChestPersistentComponent>()->Value(), 3);
}

struct PickupCase {
    const char* name;
    nlohmann::json pickups; // null: the quest names none
    Names on;
};

class PickupSelectionTest : public ContentSelectionTest, public ::testing::WithParamInterface<PickupCase> {};

// A pickup is matched by the consumable in its own config, not by its object name: the row for
// Metal switches on the object Cache. Two rows for Compass still switch on one pickup.
TEST_P(PickupSelectionTest, QuestRowsSwitchOnTheFirstPickupOfTheirConsumable) {
    nlohmann::json expedition = nlohmann::json::object();
    // For a null case the Quest key is left out entirely, rather than written with an empty list.
    if (!GetParam().pickups.is_null())
        expedition["Quest"] = {{"Pickups", GetParam().pickups}};
    Configure(expedition);
    PickupOf("Compass", "Compass");
    PickupOf("Cache", "Metal");
    PickupOf("Fuel", "Fuel");
    Load(false);
    EXPECT_EQ(ActiveNames<Pickup::PickupFlow>(), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PickupSelectionTest,
    ::testing::Values(PickupCase{"Absent", nullptr, {}},
                      PickupCase{"TwoRowsOneName", {{{"Name", "Compass"}, {"Amount", 1}}, {{"Name", "Compass"}, {"Amount", 1}}}, {"Compass"}},
                      PickupCase{"NoMatch", {{{"Name", "Crystals"}, {"Amount", 1}}}, {}},
                      PickupCase{"TwoNames", {{{"Name", "Metal"}, {"Amount", 1}}, {{"Name", "Fuel"}, {"Amount", 1}}}, {"Cache", "Fuel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The config asks for 3 and the zone has 2, so the count is cut to what is there and the load goes
// on.
TEST_F(ContentSelectionTest, MoreWeaponTargetsAskedThanTheZoneHoldsSwitchesOnEveryOne) {
    Configure({{"Objects", 3}});
    Make<ExpeditionWorldObjectSpawnerFlow>("TargetsA");
    Make<ExpeditionWorldObjectSpawnerFlow>("TargetsB");
    Load(false);
    EXPECT_EQ(ActiveNames<ExpeditionWorldObjectSpawnerFlow>(), (Names{"TargetsA", "TargetsB"}));
}

struct ZoneCase {
    const char* name;
    int zones;      // -1: no zone selection
    int index;
    const char* zone; // the name of the zone found
};

class ZoneFindTest : public ContentSelectionTest, public ::testing::WithParamInterface<ZoneCase> {};

// An index picks a zone only while it is below the number of zones. With two zones, 1 gives Zone1,
// while 2 and 5 fall back to the root, which is named World.
TEST_P(ZoneFindTest, TheZoneAtTheExpeditionIndexOrTheWholeRoot) {
    const auto& c = GetParam();
    // At -1 the selection object itself is missing, which is a different case from a selection
    // with an index out of range.
    if (c.zones >= 0) {
        auto* selection = Make<ExpeditionZoneSelectionFlow>("Zones", nullptr, 0);
        std::vector<Engine::GameObject*> zones;
        for (int i = 0; i < c.zones; ++i)
            zones.push_back(content->CreateChild("Zone" + std::to_string(i)));
        selection->SetZones(zones);
    }
    EXPECT_EQ(ExpeditionContentSelection::FindZone(root->GetTransform(), c.index)->Name(), c.zone);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoneFindTest,
                         ::testing::Values(ZoneCase{"NoSelection", -1, 0, "World"}, ZoneCase{"First", 2, 0, "Zone0"},
                                           ZoneCase{"Second", 2, 1, "Zone1"}, ZoneCase{"AtCount", 2, 2, "World"},
                                           ZoneCase{"Past", 2, 5, "World"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five spawners are asked for and two exist, yet only the one in zone 0 may come on. The index is
// 0 because Load saves expedition 0 for the entry.
TEST_F(ContentSelectionTest, OnlyTheZoneOfTheIndexIsChosenFrom) {
    Configure({{"EnemiesOnLevel", 5}});
    auto* selection = Make<ExpeditionZoneSelectionFlow>("Zones", nullptr, 0);
    auto* tunnels = content->CreateChild("Tunnels");
    auto* cavern = content->CreateChild("Cavern");
    selection->SetZones({tunnels, cavern});
    selection->SetIndexFromExpeditions(true);
    Enemy("TunnelSpawner", tunnels);
    Enemy("CavernSpawner", cavern);
    Load();
    EXPECT_EQ(ActiveNames<Combat::EnemySpawnerFlow>(), (Names{"TunnelSpawner"}));
    EXPECT_FALSE(cavern->ActiveSelf());
}

struct RestoreCase {
    bool restore;
    bool withPersistence;
};

class RestoreWorldObjectsTest : public ContentSelectionTest, public ::testing::WithParamInterface<RestoreCase> {};

// The flag starts as true, so the restoring case shows that the service cleared it and the other
// case that it was left alone. The health sits on a child of the object, so the search has to go
// below the flow's own object.
TEST_P(RestoreWorldObjectsTest, DamageableObjectsOfTheZoneKeepNoHealthWhenTheEntryRestoresThem) {
    Configure(nlohmann::json::object(), {{"RestoreWorldObjects", GetParam().restore}});
    auto* rock = Make<World::WorldObjectFlow>("Rock");
    auto* health = rock->GetGameObject()->CreateChild("Body")->AddComponent<Combat::Health>();
    health->SetWithPersistence(true);
    Load(false);
    EXPECT_EQ(health->WithPersistence(), GetParam().withPersistence);
}

// The same flag seen from the player's side: 100 less 40 leaves 60, and after a restart the object
// has 60 if its health was saved, or 100 from the config if not.
TEST_P(RestoreWorldObjectsTest, ADamagedObjectOfTheZoneIsWholeAfterARestartOnlyWhenTheEntryRestoresIt) {
    Configure(nlohmann::json::object(), {{"RestoreWorldObjects", GetParam().restore}});
    auto build = [this] {
        auto* rock = Make<World::WorldObjectFlow>("Boulder");
        auto* health = rock->GetGameObject()->CreateChild("Body")->AddComponent<Combat::Health>();
        auto* config = rock->GetGameObject()->AddComponent<World::ConfigIdProvider>();
        // The config is found by this id, not by the object's name. The record Rock gives the
        // starting health of 100.
        config->SetId("Rock");
        health->SetConfigIdProvider(config);
        health->SetWithPersistence(true);
        return health;
    };
    auto* health = build();
    Load();
    ASSERT_FLOAT_EQ(health->HealthProp().Value(), 100.0f);
    health->ApplyDamage(nullptr, 40.0f);
    ASSERT_FLOAT_EQ(health->HealthProp().Value(), 60.0f);

    Rebuild();
    health = build();
    Load();
    EXPECT_FLOAT_EQ(health->HealthProp().Value(), GetParam().withPersistence ? 60.0f : 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Flag, RestoreWorldObjectsTest, ::testing::Values(RestoreCase{true, false}, RestoreCase{false, true}));

TEST_F(ContentSelectionTest, TheFirstSurvivorsOfTheZoneInHierarchyOrderAreOnAtEveryStart) {
    Configure({{"Survivors", 2}});
    auto build = [this] {
        // The group is created first, so hierarchy order is Ann, Ben, Cid, Dee, Eve, and a count
        // of 2 gives the two in the camp.
        auto* group = content->CreateChild("Camp");
        for (const char* name : {"Ann", "Ben"})
            Make<Combat::SurvivorFlow>(name, group);
        for (const char* name : {"Cid", "Dee", "Eve"})
            Make<Combat::SurvivorFlow>(name);
    };
    // The same two names under both seeds show that survivors are taken in order and not drawn.
    for (std::uint32_t s : {7u, 99u}) {
        seed = s;
        randomFactory = nullptr;
        Rebuild();
        build();
        Load(false);
        EXPECT_EQ(ActiveNames<Combat::SurvivorFlow>(), (Names{"Ann", "Ben"})) << "seed " << s;
        // The list holds the whole zone's survivors, including the three that are off.
        EXPECT_EQ(service->CurrentExpedition()->ContentSelection().Survivors().size(), 5u);
    }
}

TEST_F(ContentSelectionTest, LeavingRemovesTheChosenContentsAndTheZoneChoice) {
    Configure({{"EnemiesOnLevel", 1}, {"Chests", {{{{"Name", "Metal"}, {"Amount", 1}}}}}});
    auto* selection = Make<ExpeditionZoneSelectionFlow>("Zones", nullptr, 0);
    auto* zone = content->CreateChild("Tunnels");
    selection->SetZones({zone});
    auto* spawner = Enemy("Spawner", zone);
    auto* chest = Chest("Chest", zone);
    Load();
    // These checks come first because the later ones would pass without any clearing if nothing
    // had been saved.
    ASSERT_TRUE(Persistence::PersistenceServiceExtension::Has(*level, *spawner->Id()));
    ASSERT_TRUE(Persistence::PersistenceServiceExtension::Has(*level, *chest->Id()));
    ASSERT_TRUE(Persistence::PersistenceServiceExtension::Has(*level, *selection->Id()));
    service->CurrentExpedition()->ClearExpedition();
    EXPECT_FALSE(Persistence::PersistenceServiceExtension::Has(*level, *spawner->Id()));
    EXPECT_FALSE(Persistence::PersistenceServiceExtension::Has(*level, *chest->Id()));
    EXPECT_FALSE(Persistence::PersistenceServiceExtension::Has(*level, *selection->Id()));
}

TEST_F(ContentSelectionTest, LeavingAlsoForgetsTheDiedCountsOfSpawnersNeverChosenSoAReplayHasItsBoss) {
    Configure({{"EnemiesOnLevel", 0}});
    auto* selection = Make<ExpeditionZoneSelectionFlow>("Zones", nullptr, 0);
    auto* zone = content->CreateChild("Cavern");
    selection->SetZones({zone});
    auto* boss = Enemy("Boss", zone->CreateChild("BossZone"));
    // The boss is off and the config asks for no enemies, so the selection has no reason to choose
    // it.
    boss->GetGameObject()->SetActive(false);
    Load();
    // The count is written by hand, as if the boss had been switched on and killed during the run.
    // Clearing must therefore go through the zone's spawners, inactive ones too, and not just the
    // chosen ones.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(*level, *boss->Id())
        ->SetValue(1);
    service->CurrentExpedition()->ClearExpedition();
    EXPECT_FALSE(Persistence::PersistenceServiceExtension::Has(*level, *boss->Id()));
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Testing
