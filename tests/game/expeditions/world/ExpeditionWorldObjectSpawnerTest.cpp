/*
 * Checks how a weapon-target spawner picks an object, follows its health and brings its state back
 * after a reload. The constructor fills a pool with templates and builds one spawner; Save may
 * then plant stored values, and Play loads the level and lets the spawn happen. The spawner's
 * saved data has three values: how many objects died, the index into its id list and the health of
 * the live object, where -1 stands for no saved health. Reload builds a new scene over the same
 * storage, so what a test finds afterwards comes from those values.
 */
#include <gtest/gtest.h>

#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/WorldObjectIdListProvider.h"
#include "game/world/pools/ExpeditionWeaponTargetsPool.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/expeditions/world/ExpeditionWorldFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {
namespace {

namespace Ext = Persistence::PersistenceServiceExtension;

/// A weapon-target spawner with the ids [Rock, Crate] and two spawn points, the breakables'
/// templates (health 100) in the level's pool, on expedition 0.
class SpawnerTest : public ExpeditionWorldFixture {
protected:
    SpawnerTest() {
        Configure({{"Objects", 1}});
        auto* pools = root->CreateChild("Pools")->AddComponent<World::GameplayPoolsService>();
        auto* pool = pools->GetGameObject()->CreateChild("Targets")->AddComponent<World::ExpeditionWeaponTargetsPool>();
        templates = scene->CreateGameObject("Templates");
        // The parent is switched off before any template is added, so the templates themselves are
        // not active objects in the scene.
        templates->SetActive(false);
        pool->SetBindings({{*rockId, Template("Rock", rockId, true)}, {*crateId, Template("Crate", crateId, true)},
                           {*bareId, Template("Bare", bareId, false)}});
        container.Bind<World::GameplayPoolsService>().FromComponent(pools);
        // Bound through a method because Rebuild replaces world. A bound instance would still be
        // the disposed registry after a reload.
        container.Bind<World::WorldObjectsService>().FromMethod([this](Engine::DiContainer&) { return world; });
        Build();
    }

    Engine::GameObject* Template(const std::string& name, const std::shared_ptr<World::WorldObjectId>& id, bool withHealth) {
        auto* object = templates->CreateChild(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(id);
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(provider);
        if (withHealth) {
            auto* config = object->AddComponent<World::ConfigIdProvider>();
            // Rock and Crate share this config, so both start with a health of 100.
            config->SetId("Rock");
            auto* health = object->CreateChild("Body")->AddComponent<Combat::Health>();
            health->SetConfigIdProvider(config);
            health->SetWithPersistence(true);
        }
        return object;
    }

    void Build(std::vector<std::shared_ptr<World::WorldObjectId>> ids = {}) {
        // With the default list, index 0 is the rock and index 1 the crate, which the saved-state
        // rows rely on.
        if (ids.empty())
            ids = {rockId, crateId};
        spawner = Make<ExpeditionWorldObjectSpawnerFlow>("Targets");
        auto* list = spawner->GetGameObject()->AddComponent<World::WorldObjectIdListProvider>();
        list->Objects() = ids;
        spawner->SetObjectIds(list);
        // Both the spawner and this root belong to the current content, so every Rebuild must be
        // followed by a Build before spawner is used again.
        spawner->SetObjectsRoot(content->GetTransform());
        auto* points = spawner->GetGameObject()->CreateChild("Points");
        points->AddComponent<ExpeditionWorldObjectSpawner>();
        points->CreateChild("A");
        points->CreateChild("B");
    }
    // Uses the spawner's id, so it needs a built spawner, and it must run before Play for the
    // values to count in that load.
    void Save(int died, int index, float health) {
        auto object = Ext::GetOrCreate(*level, *spawner->Id());
        object->GetOrAdd<Persistence::SpawnerAmountPersistentComponent>()->SetValue(died);
        object->GetOrAdd<Persistence::SpawnerIndexPersistentComponent>()->SetValue(index);
        object->GetOrAdd<Persistence::SpawnerHealthPersistentComponent>()->SetValue(health);
    }
    void Play() {
        Load();
        world->Run();
        loop.Step(2);
    }
    /// A fresh scene on the same storage.
    void Reload() {
        Rebuild();
        Build();
        Play();
    }
    // Null when nothing is spawned. Tests that go on to read the health must check for that first.
    World::WorldObjectFlow* Live() const { return spawner->Objects().empty() ? nullptr : spawner->Objects().front(); }
    Combat::Health* LiveHealth() const {
        return Live() ? Live()->GetGameObject()->GetComponentInChildren<Combat::Health>(true) : nullptr;
    }

    std::shared_ptr<World::WorldObjectId> rockId = IdOf("RockId");
    std::shared_ptr<World::WorldObjectId> crateId = IdOf("CrateId");
    std::shared_ptr<World::WorldObjectId> bareId = IdOf("BareId");
    Engine::GameObject* templates = nullptr;
    ExpeditionWorldObjectSpawnerFlow* spawner = nullptr;
};

// A died value of -1 means that nothing is saved before the load. An empty spawned name accepts
// either object, since the index is then drawn at random.
struct SavedStateCase {
    const char* name;
    int died;
    int index;
    float health;
    const char* spawned; // null: nothing
    float liveHealth;
};

class SpawnerSavedStateTest : public SpawnerTest, public ::testing::WithParamInterface<SavedStateCase> {};

TEST_P(SpawnerSavedStateTest, TheSavedValuesDecideWhatALoadSpawns) {
    const auto& c = GetParam();
    if (c.died >= 0)
        Save(c.died, c.index, c.health);
    Tarnvale::Testing::LogCapture log;
    Play();
    if (!c.spawned) {
        EXPECT_EQ(Live(), nullptr);
        return;
    }
    ASSERT_NE(Live(), nullptr);
    if (*c.spawned) {
        // Compares only the start of the name, so an ending added to the spawned copy does no
        // harm.
        EXPECT_EQ(Live()->GetGameObject()->Name().rfind(c.spawned, 0), 0u) << Live()->GetGameObject()->Name();
    }
    EXPECT_FLOAT_EQ(LiveHealth()->HealthProp().Value(), c.liveHealth);
    // The template has this flag on, but the spawned copy must have it off: its health is stored
    // by the spawner, under the spawner's own id.
    EXPECT_FALSE(LiveHealth()->WithPersistence());
    // A drawn index is saved again, so a stored 9 has been replaced by 0 or 1 here.
    const int index = spawner->SpawnedObjectIndexPersistence()->Value();
    EXPECT_TRUE(index == 0 || index == 1);
    // Works in both directions: the error must appear for index 9 and must be absent in the other
    // rows.
    EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "Spawner 'Targets' saves object index 9"), c.index == 9);
}

// A saved 35 replaces the config's 100, and one death uses up the single object, so nothing is
// spawned.
INSTANTIATE_TEST_SUITE_P(Rows, SpawnerSavedStateTest,
                         ::testing::Values(SavedStateCase{"NothingSaved", -1, -1, -1, "", 100},
                                           SavedStateCase{"IndexSaved", 0, 1, -1, "Crate", 100},
                                           SavedStateCase{"HealthSaved", 0, 0, 35, "Rock", 35},
                                           SavedStateCase{"Destroyed", 1, 0, -1, nullptr, 0},
                                           SavedStateCase{"IndexOutsideTheIdsDrawsAgain", 0, 9, -1, "", 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, HalfHealthComesBackAfterAReloadAndADestroyedObjectNever) {
    Play();
    ASSERT_NE(LiveHealth(), nullptr);
    LiveHealth()->ApplyDamage(nullptr, 50);
    // The hit is stored as it happens, 100 less 50, and the reload needs no separate save step.
    EXPECT_FLOAT_EQ(spawner->SpawnerObjectHealthPersistence()->Value(), 50);
    Reload();
    ASSERT_NE(LiveHealth(), nullptr);
    EXPECT_FLOAT_EQ(LiveHealth()->HealthProp().Value(), 50);

    LiveHealth()->ApplyDamage(nullptr, 100);
    loop.Step(3);
    EXPECT_EQ(Live(), nullptr);
    EXPECT_EQ(spawner->DiedObjectsPersistence()->Value(), 1);
    // The health goes back to -1 at the death. From then on it is the died count of 1 that keeps
    // the object away after a reload.
    EXPECT_FLOAT_EQ(spawner->SpawnerObjectHealthPersistence()->Value(), -1);
    Reload();
    EXPECT_EQ(Live(), nullptr);
}

struct ThresholdCase {
    float health;
    bool destroyed;
};

class SpawnerThresholdTest : public SpawnerTest, public ::testing::WithParamInterface<ThresholdCase> {};

// The health is set directly instead of through damage, to land exactly on either side of the
// limit.
TEST_P(SpawnerThresholdTest, AHealthBelowTheThresholdCountsAsDestroyed) {
    Play();
    ASSERT_NE(LiveHealth(), nullptr);
    LiveHealth()->HealthProp().SetValue(GetParam().health);
    loop.Step(3);
    EXPECT_EQ(Live() == nullptr, GetParam().destroyed);
}

// The limit itself is still alive: 0.0001 stays, and the slightly smaller 0.0000999 is destroyed
// although it is above zero.
INSTANTIATE_TEST_SUITE_P(Edge, SpawnerThresholdTest,
                         ::testing::Values(ThresholdCase{0.0001f, false}, ThresholdCase{0.0000999f, true}));

TEST_F(SpawnerTest, ATemplateWithoutHealthIsLoggedAndNothingSpawns) {
    // The constructor has already built a spawner with the usual ids. It is cleared away first,
    // because a second one of the same name would have the same id.
    Rebuild();
    Build({bareId});
    Tarnvale::Testing::LogCapture log;
    Play();
    EXPECT_EQ(Live(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the template 'Bare"));
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Testing
