/*
 * Checks how the player inventory picks breakable kinds by the weapon level that their config
 * record asks for. A test first builds its objects with Breakable, which fills the config records,
 * the scene and the catalogue entries together. Service then hands over the catalogue, builds the
 * service and initialises the registry before it, so objects that should be listed must exist
 * before that call. Results are compared by catalogue name, in the order the service gives them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsData.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/combat/CombatFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

// Counts as a world object and as a player at once, so the registry can take it while it still
// answers to the player interface. It adds no weapon carrier.
class InventoryPlayerFlow : public World::WorldObjectFlow, public World::IPlayerFlow {};

/// A level of breakable kinds: each object an inactive world object (so the registry lists it
/// without initialising it) with its attack target on a child, its kind's config record holding
/// the weapon level it needs, and a catalogue entry unless told otherwise.
class PlayerInventoryTest : public CombatFixture {
protected:
    PlayerInventoryTest() {
        args = root->AddComponent<World::WorldObjectsArgs>();
        args->SetRoot(root->GetTransform());
        world = std::make_shared<World::WorldObjectsService>(args, *container);
    }
    ~PlayerInventoryTest() override { world->Dispose(); }

    /// An object named `name` of the kind `configId` (needing `weaponLevel`).
    World::WorldObjectFlow* Breakable(const std::string& name, const std::string& configId, int weaponLevel,
                                      bool catalogued = true) {
        // Objects of one kind share this record and a later call overwrites it, so they must pass
        // the same level, as Tree and SecondTree both pass 1.
        configs->records[configId] = {{"WeaponLevel", weaponLevel}, {"Rewards", nlohmann::json::array()}};
        auto* flow = MakeFlow(name, configId);
        flow->GetGameObject()->SetActive(false);
        auto* target = flow->GetGameObject()->CreateChild("Target")->AddComponent<WeaponAttackTarget>();
        target->SetConfigIdProvider(ConfigOf(*flow));
        // An uncatalogued object still has its record and its target, so only the missing entry
        // can keep it out of a result.
        if (catalogued)
            entries.emplace_back(name, flow->Id(), "Icon_" + name);
        return flow;
    }
    // Call it once the objects are made: entries added later reach the catalogue only through
    // another SetData. The registry is initialised first because the service draws its kinds from
    // it.
    PlayerInventoryService& Service() {
        data->SetData(entries);
        service = std::make_shared<PlayerInventoryService>(world, configs, data);
        world->Init();
        service->Init();
        return *service;
    }
    static std::vector<std::string> Names(const std::vector<InventoryItem>& items) {
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item.Data->Name());
        return names;
    }

    World::WorldObjectsArgs* args = nullptr;
    std::shared_ptr<World::WorldObjectsService> world;
    std::shared_ptr<World::WorldObjectsData> data = std::make_shared<World::WorldObjectsData>();
    std::vector<World::WorldObjectData> entries;
    std::shared_ptr<PlayerInventoryService> service;
};

struct LevelRow {
    const char* name;
    int weaponLevel;
    bool includePreviousLevels;
    std::vector<std::string> expected;
};

class PlayerInventoryLevels : public PlayerInventoryTest, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(PlayerInventoryLevels, OneItemPerKindFirstInRegistryOrderByTheLevelItNeeds) {
    const LevelRow& row = GetParam();
    Breakable("Tree", "Tree", 1);
    Breakable("Rock", "Rock", 2);
    Breakable("SecondTree", "Tree", 1);
    Breakable("Safe", "Safe", 3);
    Breakable("Crate", "Crate", 0);
    Breakable("Boulder", "Boulder", 4);
    // Needs level 3 like Safe, yet the row for exactly three expects Safe alone, because Vault has
    // no catalogue entry.
    Breakable("Uncatalogued", "Vault", 3, false);
    EXPECT_EQ(Names(Service().GetItemsByWeaponLevel(row.weaponLevel, row.includePreviousLevels)), row.expected);
}

// Order follows creation, not level: up to three gives Tree (1), Rock (2), Safe (3) and then Crate
// (0), which was made last of the four. SecondTree is dropped as a repeat of the Tree kind, and
// Boulder needs 4.
INSTANTIATE_TEST_SUITE_P(
    Levels, PlayerInventoryLevels,
    ::testing::Values(LevelRow{"exactly_three", 3, false, {"Safe"}},
                      LevelRow{"up_to_three", 3, true, {"Tree", "Rock", "Safe", "Crate"}},
                      LevelRow{"exactly_one", 1, false, {"Tree"}},
                      LevelRow{"up_to_zero", 0, true, {"Crate"}},
                      LevelRow{"exactly_five", 5, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerInventoryTest, TheItemsAreOneListThatTheNextCallRefills) {
    Breakable("Tree", "Tree", 1);
    Breakable("Rock", "Rock", 2);
    auto& inventory = Service();
    // Bound by reference on purpose; a copy would hide that the next call changes this list.
    const auto& first = inventory.GetItemsByWeaponLevel(1, false);
    ASSERT_EQ(Names(first), (std::vector<std::string>{"Tree"}));
    EXPECT_EQ(first[0].Target, world->GetRegisteredObjects()[0]->GetGameObject()->GetComponentInChildren<WeaponAttackTarget>(true));
    const auto& second = inventory.GetItemsByWeaponLevel(2, false);
    // Same address, new content: a caller that needs the earlier result after another query has to
    // copy it first.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Names(first), (std::vector<std::string>{"Rock"}));
}

TEST_F(PlayerInventoryTest, ObjectsAddedAfterInitAreNotListed) {
    Breakable("Tree", "Tree", 1);
    auto& inventory = Service();
    auto* spawned = Breakable("SpawnedTree", "SpawnedTree", 1);
    // The late object gets a catalogue entry and is made active, so its absence below comes from
    // being added after Init and not from missing data.
    data->SetData(entries);
    spawned->GetGameObject()->SetActive(true);
    world->AddObject(*spawned);
    EXPECT_EQ(Names(inventory.GetItemsByWeaponLevel(1, false)), (std::vector<std::string>{"Tree"}));
}

TEST_F(PlayerInventoryTest, AKindWithoutAConfigRecordFailsWithItsId) {
    Breakable("Tree", "Tree", 1);
    configs->records.erase("Tree");
    // Stands outside the try block: building and initialising the service must succeed without the
    // record, and the error appears only when items are asked for.
    auto& inventory = Service();
    try {
        inventory.GetItemsByWeaponLevel(1, true);
        FAIL() << "no error";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Can not resolve ID = Tree");
    }
}

TEST_F(PlayerInventoryTest, WithoutAPlayerThereIsNoWeaponInfoAndThePlayerIsLookedForAgain) {
    auto& inventory = Service();
    const auto type = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    EXPECT_FALSE(inventory.GetWeaponUpgradeInfo(*type).has_value());
    // A player without a weapon carrier is no answer either; it is looked up on every call.
    auto* player = MakeFlow<InventoryPlayerFlow>("Player", "Player");
    world->AddObject(*player);
    EXPECT_FALSE(inventory.GetWeaponUpgradeInfo(*type).has_value());
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
