// The combat, equipment and door steps over hand-built targets, spawners and doors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/progression/steps/DamageTutorialSteps.h"
#include "game/progression/steps/EnemyKillTutorialSteps.h"
#include "game/progression/steps/EquipmentsTutorialStep.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdListProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/steps/StepsFixture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

using Strings = std::vector<std::string>;

/// Breakables that take the Blade, creatures, spawners of a lifetime limit and a door; the
/// player stands at the origin and owns the Blade at `bladeLevel` (0: not at all).
class CombatStepsTest : public StepsFixture {
protected:
    // Breakable builds its record key from the level, so "Target_0" and "Target_2" are the two
    // levels it can use here. The health figures matter too, because the partial damage in the
    // tests is worked out against 20 and the creatures carry 40.
    CombatStepsTest() {
        configs->records["Target_0"] = nlohmann::json::parse(R"({"Health": 20, "WeaponLevel": 0})");
        configs->records["Target_2"] = nlohmann::json::parse(R"({"Health": 60, "WeaponLevel": 2})");
        configs->records["ShakeConfig"] = nlohmann::json::parse(R"({"TotalDuration": 0.5, "MoveFrequency": 20, "InitialAmplitude": 10})");
        configs->records["Crawler"] = nlohmann::json::parse(R"({"Health": 40})");
        // The suffix is the lifetime limit and not the live limit: "Spawner_3" allows 2 alive and
        // 3 in total, "Spawner_2" 1 alive and 2 in total.
        configs->records["Spawner_3"] = nlohmann::json::parse(R"({"MaxCount": 2, "MaxInLifetimeCount": 3})");
        configs->records["Spawner_2"] = nlohmann::json::parse(R"({"MaxCount": 1, "MaxInLifetimeCount": 2})");
        blade = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
        // The Axe carries the same `blade` id that Breakable puts in its accepted types and that
        // the Armed lambda compares against. A fresh guid in any of these places would leave the
        // steps without a matching weapon.
        weapons = std::make_shared<Combat::WeaponsData>(std::vector<Combat::WeaponData>{
            Combat::WeaponData("Axe", World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()), blade, 1)});
    }

    // Each object gets a new guid, so two objects built from the same config still count as
    // separate targets. The id and config providers are made first because the flow and the health
    // are handed pointers to them.
    World::WorldObjectFlow* Flow(const std::string& name, glm::vec3 position, const std::string& config) {
        auto* object = root->CreateChild(name);
        object->GetTransform()->SetLocalPosition(position);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* configId = object->AddComponent<World::ConfigIdProvider>();
        configId->SetId(config);
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(provider);
        auto* health = object->AddComponent<Combat::Health>();
        health->SetConfigIdProvider(configId);
        return flow;
    }
    /// A breakable at x on the ground that the Blade's `level` reaches.
    World::WorldObjectFlow* Breakable(const std::string& name, float x, int level = 0) {
        // Level 0 gives "Target_0" with 20 health and level 2 gives "Target_2" with 60. A level
        // without a record in the constructor has no config behind it, so add the record first.
        World::WorldObjectFlow* flow = Flow(name, {x, 0.0f, 0.0f}, "Target_" + std::to_string(level));
        auto* types = flow->GetGameObject()->AddComponent<World::WorldObjectIdListProvider>();
        types->Objects().push_back(blade);
        auto* configId = flow->GetGameObject()->GetComponent<World::ConfigIdProvider>();
        auto* health = flow->GetGameObject()->GetComponent<Combat::Health>();
        // The view sits on a child but shares the parent's config provider and health, so target
        // and view read the same state.
        auto* view = flow->GetGameObject()->CreateChild("View")->AddComponent<Combat::WeaponAttackTargetView>();
        view->SetConfigIdProvider(configId);
        view->SetHealth(health);
        auto* target = flow->GetGameObject()->AddComponent<Combat::WeaponAttackTarget>();
        target->SetConfigIdProvider(configId);
        target->SetWeaponTypeIds(types);
        target->SetView(view);
        target->SetHealth(health);
        return flow;
    }
    // The default of 1000 exceeds every health in the records, so a plain Break takes any object
    // here to its end. Pass a smaller amount to stop at a chosen health: 15 on a level 0 breakable
    // leaves 5.
    static void Break(World::WorldObjectFlow* flow, float damage = 1000.0f) {
        flow->Get<Combat::Health>()->ApplyDamage(nullptr, damage);
    }
    static float HealthOf(World::WorldObjectFlow* flow) { return flow->Get<Combat::Health>()->HealthProp().Value(); }

    // Builds the spawner and four creatures up front, none of them listed in the spawner yet.
    // Tests call this before Init and later use Spawn to list the creatures one at a time, which
    // puts the moment of each spawn under the test's control.
    Combat::EnemySpawnerFlow* Spawner(const std::string& name, const std::string& config) {
        auto* object = root->CreateChild(name);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* configId = object->AddComponent<World::ConfigIdProvider>();
        configId->SetId(config);
        auto* spawner = object->AddComponent<Combat::EnemySpawnerFlow>();
        spawner->SetIdProvider(provider);
        spawner->SetConfigIdProvider(configId);
        // Four creatures cover the largest goal in the kill cases, which is 3. A case that needs
        // more than four spawns must raise this number, or Spawn will throw.
        for (int i = 0; i < 4; ++i)
            _creatures[spawner].push_back(Flow(name + "_Crawler_" + std::to_string(i), {5.0f, 0.0f, 0.0f}, "Crawler"));
        return spawner;
    }
    /// The spawner's cap component, added after its Init so that it spawns nothing by itself.
    static Combat::EnemySpawner* Cap(Combat::EnemySpawnerFlow* spawner) {
        // A repeated call returns the component already there, so a spawner never gets a second
        // cap through this helper.
        if (auto* found = spawner->GetGameObject()->GetComponent<Combat::EnemySpawner>())
            return found;
        return spawner->GetGameObject()->AddComponent<Combat::EnemySpawner>();
    }
    // Raises only the saved count. No creature loses health and the spawner's list stays as it is,
    // which makes this the way to stage deaths from before the step ran. Tests call it after Init.
    void SaveDied(Combat::EnemySpawnerFlow* spawner, int died) {
        for (int i = 0; i < died; ++i)
            spawner->AddDied();
    }
    World::WorldObjectFlow* Spawn(Combat::EnemySpawnerFlow* spawner) {
        // `_spawned` starts at 0 for a spawner not seen before and moves on after each use, so
        // creatures come out in the order they were built. `at` throws on a fifth call instead of
        // reading past the end.
        World::WorldObjectFlow* creature = _creatures[spawner].at(_spawned[spawner]++);
        spawner->Objects().push_back(creature);
        return creature;
    }
    /// Health to 0, gone from the spawner, one more saved dead; then a few frames.
    void Kill(Combat::EnemySpawnerFlow* spawner, World::WorldObjectFlow* creature, int frames = 3) {
        Break(creature);
        std::erase(spawner->Objects(), creature);
        spawner->AddDied();
        loop.Step(frames);
    }

    template <typename K>
    K* Armed(K* step) {
        // The lambda reads `bladeLevel` at each call and not a copy, so a test can raise the level
        // while the step is waiting. Types are compared by guid, and any type other than the Blade
        // answers 0, meaning not owned.
        step->SetWeaponTypeLevel([this](const World::WorldObjectId& type) { return type.GetGuid() == blade->GetGuid() ? bladeLevel : 0; });
        step->SetWeaponsData(weapons);
        return step;
    }
    // Keeps the order of the input, which lets a test hand over a list deliberately out of
    // distance order.
    std::vector<std::shared_ptr<World::WorldObjectIdAsset>> Assets(const std::vector<World::WorldObjectFlow*>& flows) const {
        std::vector<std::shared_ptr<World::WorldObjectIdAsset>> ids;
        for (auto* flow : flows)
            ids.push_back(Asset(*flow->Id()));
        return ids;
    }
    // The result of the search is used without a check, so the world must already hold the fake
    // player.
    Engine::Transform* PlayerTransform() const { return world->FindFirstOrDefault<FakePlayer>()->GetTransform(); }
    // Null stands for no indicator and also for more than one. Comparing the result with a
    // transform therefore checks both that exactly one indicator exists and where it points.
    Engine::Transform* IndicatorTarget() const { return indicators->Count() == 1 ? indicators->At(0)->Target() : nullptr; }
    bool ArrowOn(World::WorldObjectFlow* flow) const { return highlight->live.count(flow->GetTransform()) != 0; }
    // Returns the matching calls in the order they were made. Only the start of the text is
    // compared, so the trailing space in "Show " keeps out calls whose name merely begins with
    // Show.
    Strings Calls(const std::string& prefix) const {
        Strings found;
        for (const auto& call : presenter->calls)
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }
    /// Where the start event stands among the screen's calls: before or after the first Show.
    int ShowsBeforeStart() const { return _showsAtStart; }
    // Must be called before the steps run, or the first start event goes by unseen. Each start
    // event overwrites the number, so with several steps it describes the latest one started.
    void WatchStart() {
        _subscriptions.push_back(flow->OnTutorialStepStartAsObservable().Subscribe(
            [this](const Utils::Tutorial::TutorialStepInfo&) { _showsAtStart = static_cast<int>(Calls("Show ").size()); }));
    }
    // The subscriptions capture `this` and write to `_showsAtStart`. Disposing them in this body
    // ends them while the members and the base fixture are still alive.
    ~CombatStepsTest() override {
        for (auto& subscription : _subscriptions)
            subscription->Dispose();
    }

    std::shared_ptr<World::WorldObjectId> blade;
    std::shared_ptr<Combat::WeaponsData> weapons;
    // Read live by the lambda from Armed; 0 means the Blade is not owned.
    int bladeLevel = 1;

private:
    std::map<Combat::EnemySpawnerFlow*, std::vector<World::WorldObjectFlow*>> _creatures;
    std::map<Combat::EnemySpawnerFlow*, std::size_t> _spawned;
    std::vector<std::shared_ptr<Engine::IDisposable>> _subscriptions;
    // -1 means no start event was seen, which keeps that apart from an event that came before any
    // Show, recorded as 0.
    int _showsAtStart = -1;
};

// ---- Listed objects ---------------------------------------------------------------------------

TEST_F(CombatStepsTest, ListedObjectsAreTakenInTheStartOrderWithTheArrowMovingAndTheIndicatorStaying) {
    auto* near = Breakable("Rock_1", 2.0f);
    auto* middle = Breakable("Rock_2", 4.0f);
    auto* far = Breakable("Rock_3", 6.0f);
    auto* step = Armed(AddStep<DamageAnyByIdTutorialStep>("Rocks"));
    // The list runs far, near, middle, while the distances from the origin are 6, 2 and 4.
    // Pointing at `near` first can then only come from sorting by distance, not from the list
    // order.
    step->SetTargets(Assets({far, near, middle}), 3);
    step->Info() = Info("Break the rocks", R"({"_focusOnStart": true})");
    WatchStart();
    Start(5);
    EXPECT_EQ(ShowsBeforeStart(), 0) << "the start event comes first";
    EXPECT_EQ(presenter->Count("Show Break the rocks"), 1);
    EXPECT_EQ(IndicatorTarget(), near->GetTransform());
    EXPECT_EQ(presenter->Count("FocusTarget"), 1);
    EXPECT_TRUE(ArrowOn(near));
    EXPECT_EQ(Arrows(), 1);
    EXPECT_TRUE(Calls("SetCollectedAmount").empty()) << "no counter";
    ASSERT_NE(step->Info().WorldObjectId(), nullptr);
    EXPECT_EQ(step->Info().WorldObjectId()->GetGuid(), blade->GetGuid()) << "the weapon panel is told the Blade";

    // The player walks next to the far rock: the next target is still the middle one.
    PlayerTransform()->SetLocalPosition({6.0f, 0.0f, 0.0f});
    Break(near);
    loop.Step(3);
    EXPECT_TRUE(ArrowOn(middle));
    EXPECT_EQ(Arrows(), 1);
    EXPECT_EQ(IndicatorTarget(), near->GetTransform()) << "the indicator stays on the first target";

    // Two in one frame: two passes.
    Break(middle);
    Break(far);
    loop.Step(5);
    EXPECT_EQ(ends.size(), 1u);
    // One arrow for each rock: the step still passes over the third although it was broken in the
    // same frame as the second.
    EXPECT_EQ(highlight->shown, 3);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Indicators(), 0);
}

// The expected `kills` is the smaller of `deadCount` and the rocks left alive at the start, which
// is 3 minus `broken`. `shown` is false only where no rock is left to point at.
struct DeadCountCase {
    const char* name;
    int deadCount;
    int broken;  ///< rocks broken before the start
    int kills;   ///< rocks broken after the start that the step needs
    bool shown;
};

class DeadCountTest : public CombatStepsTest, public ::testing::WithParamInterface<DeadCountCase> {};

TEST_P(DeadCountTest, TheStepNeedsTheSmallerOfItsCountAndTheLiveObjects) {
    const auto& c = GetParam();
    std::vector<World::WorldObjectFlow*> rocks = {Breakable("Rock_1", 2.0f), Breakable("Rock_2", 4.0f), Breakable("Rock_3", 6.0f)};
    auto* step = Armed(AddStep<DamageAnyByIdTutorialStep>("Rocks"));
    step->SetTargets(Assets(rocks), c.deadCount);
    step->Info() = Info("Break", R"({"_focusOnStart": true})");
    // Init and Run are called apart, instead of through Start, so that rocks can be broken once
    // they are set up but before the step looks at them.
    Init();
    for (int i = 0; i < c.broken; ++i)
        Break(rocks[static_cast<std::size_t>(i)]);
    world->Run();
    loop.Step(5);
    EXPECT_EQ(starts.size(), 1u) << "the start event in every case";
    EXPECT_EQ(presenter->Count("Show Break") == 1, c.shown);
    EXPECT_EQ(presenter->Count("FocusTarget") == 1, c.shown);
    // Before each kill the step must still be running, so it fails if the step ends one early.
    // With no kills needed the loop is skipped and the step must have ended within the five frames
    // above.
    for (int i = 0; i < c.kills; ++i) {
        EXPECT_TRUE(ends.empty()) << "kill " << i;
        // Indexing from `broken` skips the rocks already dead. With 1 broken and 2 kills, the loop
        // breaks the rocks at index 1 and 2.
        Break(rocks[static_cast<std::size_t>(c.broken + i)]);
        loop.Step(3);
    }
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Indicators(), 0);
    EXPECT_EQ(Arrows(), 0);
}

// Worked through: 5 wanted with 2 alive needs 2 kills; 0 wanted with 3 alive needs none but still
// shows the task; 3 wanted with 0 alive needs none and shows nothing.
INSTANTIATE_TEST_SUITE_P(Kinds, DeadCountTest,
                         ::testing::Values(DeadCountCase{"more_than_live_needs_all", 5, 1, 2, true},
                                           DeadCountCase{"zero_shows_then_ends", 0, 0, 0, true},
                                           DeadCountCase{"all_dead_shows_nothing", 3, 3, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Health thresholds ------------------------------------------------------------------------

TEST_F(CombatStepsTest, OneObjectEndsAtTheFirstPollWhenAlreadyLowAndElseAtItsThreshold) {
    auto* log = Breakable("FallenLog", 3.0f);
    auto* low = Breakable("Stump", 3.0f);
    auto* step = AddStep<DamageTutorialStep>("Log");
    // The second argument is the health at which the step ends, so this one needs the log fully
    // broken.
    step->SetTarget(Asset(*log->Id()), 0);
    step->Info() = Info("Clear the log");
    auto* stump = AddStep<DamageTutorialStep>("Stump");
    // The stump ends at 10 or less. It is hit for 15 before the run, leaving 5 of its 20, so its
    // condition holds before its step begins.
    stump->SetTarget(Asset(*low->Id()), 10);
    stump->Info() = Info("Cut the stump");
    WatchStart();
    Init();
    Break(low, 15.0f);
    world->Run();
    loop.Step(5);
    EXPECT_EQ(ShowsBeforeStart(), 0) << "the start event before the screen";
    EXPECT_TRUE(ArrowOn(log));
    EXPECT_EQ(IndicatorTarget(), log->GetTransform());
    Break(log, 19.0f);
    loop.Step(3);
    EXPECT_TRUE(ends.empty()) << "health 1 is above 0";
    // 20 minus 19 left 1, and this last point brings it to 0. The 30 frames leave room for the
    // first step to end and for the second to start, show its task and end.
    Break(log, 1.0f);
    loop.Step(30);
    EXPECT_EQ(ends.size(), 2u) << "the stump at health 5 ends at its first poll";
    EXPECT_EQ(presenter->Count("Show Cut the stump"), 1);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Indicators(), 0);
}

TEST_F(CombatStepsTest, AnyTargetOfTheTypeCountsAndTheScreenComesBeforeTheStartEvent) {
    auto* crate = Breakable("Crate", 2.0f);
    auto* tree = Breakable("Tree", 4.0f);
    // Placed nearest to the player on purpose: at x = 1 it would win on distance alone, so the
    // arrow on the crate at x = 2 shows that level is checked first.
    Breakable("Rock", 1.0f, 2);
    auto* step = Armed(AddStep<DamageAnyTutorialStep>("Hit"));
    // The arguments after the weapon type are the target level, 0, and the health threshold, 10.
    step->SetTargets(Asset(*blade), 0, 10);
    step->Info() = Info("Hit a crate or a tree");
    WatchStart();
    Start(5);
    EXPECT_EQ(ShowsBeforeStart(), 1) << "the screen first, then the start event";
    EXPECT_TRUE(ArrowOn(crate)) << "the nearest of level 0, not the nearer rock";
    EXPECT_EQ(IndicatorTarget(), crate->GetTransform());
    // 20 minus 12 leaves the tree at 8, under the threshold of 10, while the crate with the arrow
    // keeps its full 20.
    Break(tree, 12.0f);
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u) << "the tree, not pointed at, counts too";
    EXPECT_EQ(Arrows(), 0);
    EXPECT_EQ(Indicators(), 0);
}

TEST_F(CombatStepsTest, AnyTargetEndsAtOnceWithoutTheWeaponAndWaitsWhileNoTargetQualifies) {
    Breakable("Rock", 2.0f, 2);
    // This id belongs to no weapon in the catalogue, and the lambda from Armed answers level 0 for
    // it, so the first step has nothing to wait for.
    auto gun = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    auto* none = Armed(AddStep<DamageAnyTutorialStep>("NoWeapon"));
    none->SetTargets(Asset(*gun), 0, 0);
    none->Info() = Info("No weapon");
    auto* rocks = Armed(AddStep<DamageAnyTutorialStep>("Rocks"));
    // Asks for level 2 targets while the Blade is at 1. The rock exists, but the step neither ends
    // nor shows its task until the level is high enough.
    rocks->SetTargets(Asset(*blade), 2, 0);
    rocks->Info() = Info("Break a rock");
    Start(5);
    EXPECT_EQ(presenter->Count("Show No weapon"), 0);
    EXPECT_EQ(analytics->Of("tutorial_step_start").size(), 0u);
    EXPECT_EQ(starts.size(), 0u) << "no task, no start event";
    EXPECT_EQ(ends.size(), 1u);
    loop.Step(10);
    EXPECT_EQ(presenter->Count("Show Break a rock"), 0) << "the Axe at level 1 cannot break a rock yet";
    // No event is raised here. The waiting step finds the new level through the lambda on a later
    // poll, so it must keep asking and not store the first answer.
    bladeLevel = 2;
    loop.Step(3);
    EXPECT_EQ(presenter->Count("Show Break a rock"), 1);
    EXPECT_EQ(starts.size(), 1u);
}

// ---- Kills ------------------------------------------------------------------------------------

struct KillCase {
    const char* name;
    int goal;
    int saved;
    Strings counter;  ///< the counter calls through the kills the step still needs
};

class KillTest : public CombatStepsTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, TheCounterStartsAtTheSavedDeadAndRisesToTheGoal) {
    const auto& c = GetParam();
    auto* spawner = Spawner("RoadSpawner", "Spawner_3");
    auto* step = AddStep<EnemyKillTutorialStep>("Kill");
    step->SetSpawner(Asset(*spawner->Id()), true);
    step->Info() = Info("Defeat creatures", "{\"_maxAmountToCollect\": " + std::to_string(c.goal) + "}");
    // The order matters: Init sets up the spawner, then the saved dead and the cap are put in
    // place, and only then does the step run and read them.
    Init();
    SaveDied(spawner, c.saved);
    Combat::EnemySpawner* cap = Cap(spawner);
    world->Run();
    loop.Step(5);
    EXPECT_EQ(starts.size(), 1u);
    // The record allows 2 alive, so a result of 1 can only come from the limit the running step
    // puts on the spawner.
    EXPECT_EQ(cap->CalcMaxCount(), 1) << "one creature alive while the step runs";
    EXPECT_EQ(presenter->Count("Show Defeat creatures"), 0) << "the task waits for the first creature";
    World::WorldObjectFlow* creature = Spawn(spawner);
    loop.Step(3);
    EXPECT_EQ(presenter->Count("Show Defeat creatures"), 1);
    EXPECT_EQ(IndicatorTarget(), creature->GetTransform());
    EXPECT_EQ(Arrows(), 0) << "no world arrow";
    // Starts from the saved dead, so only the missing kills are played: saved 2 with goal 3 runs
    // once, saved 0 with goal 3 runs three times.
    for (int kill = c.saved; kill < c.goal; ++kill) {
        // One focus call for each creature so far. In the fresh case that is 1 before the first
        // kill, 2 before the second and 3 before the third.
        EXPECT_EQ(Calls("SetFocusTarget").size(), static_cast<std::size_t>(kill - c.saved + 1));
        Kill(spawner, creature);
        // Nothing is spawned after the last kill, because the step must end by the count alone.
        if (kill + 1 < c.goal) {
            loop.Step(5);
            EXPECT_TRUE(ends.empty()) << "between a death and the next spawn the step waits";
            creature = Spawn(spawner);
            loop.Step(3);
        }
    }
    loop.Step(5);
    // Compares the whole list, so a repeated or skipped number fails the test and not just a wrong
    // final value.
    EXPECT_EQ(Calls("SetCollectedAmount"), c.counter);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Indicators(), 0);
    EXPECT_NE(cap->CalcMaxCount(), 1) << "the cap is lifted";
}

INSTANTIATE_TEST_SUITE_P(Kinds, KillTest,
                         ::testing::Values(KillCase{"fresh_counts_up", 3, 0,
                                                    {"SetCollectedAmount 0", "SetCollectedAmount 1", "SetCollectedAmount 2",
                                                     "SetCollectedAmount 3"}},
                                           KillCase{"saved_two_needs_one", 3, 2, {"SetCollectedAmount 2", "SetCollectedAmount 3"}},
                                           KillCase{"goal_one", 1, 0, {"SetCollectedAmount 0", "SetCollectedAmount 1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatStepsTest, AKillStepOfGoalZeroOrMetEndsAtOnceAndASkipLiftsTheCap) {
    auto* spawner = Spawner("RoadSpawner", "Spawner_3");
    auto* zero = AddStep<EnemyKillTutorialStep>("Zero");
    zero->SetSpawner(Asset(*spawner->Id()), true);
    zero->Info() = Info("Nothing", R"({"_maxAmountToCollect": 0})");
    auto* step = AddStep<EnemyKillTutorialStep>("Kill");
    step->SetSpawner(Asset(*spawner->Id()), true);
    step->Info() = Info("Defeat", R"({"_maxAmountToCollect": 3})");
    Init();
    // Both steps name the same spawner, so this one component shows the effect of whichever step
    // is running.
    Combat::EnemySpawner* cap = Cap(spawner);
    world->Run();
    loop.Step(30);
    EXPECT_EQ(ends.size(), 1u) << "goal 0 with nothing spawned ends";
    EXPECT_EQ(presenter->Count("Show Nothing"), 0);
    // By now the first step has ended and the second is waiting for a creature, so the limit seen
    // here belongs to the second step.
    EXPECT_EQ(cap->CalcMaxCount(), 1);
    Spawn(spawner);
    loop.Step(3);
    EXPECT_EQ(Indicators(), 1);
    Skip();
    // Checked straight after the skip with no frame in between, so the step has to clean up during
    // the skip itself and not on a later poll.
    EXPECT_NE(cap->CalcMaxCount(), 1) << "a skipped step leaves no cap";
    EXPECT_EQ(Indicators(), 0) << "nor its indicator";
}

TEST_F(CombatStepsTest, TheListedSpawnersCountTheirSavedDeadUpToTheSumOfTheirLimits) {
    auto* a = Spawner("OutpostSpawner_A", "Spawner_2");
    auto* b = Spawner("OutpostSpawner_B", "Spawner_2");
    auto* done = Spawner("Done", "Spawner_2");
    auto* cleared = AddStep<EnemiesKillTutorialStep>("Cleared");
    // A null entry must be passed over. The remaining spawner is at its limit of 2, so this step
    // ends without showing anything.
    cleared->SetSpawners({nullptr, Asset(*done->Id())});
    cleared->Info() = Info("Already clear");
    auto* step = AddStep<EnemiesKillTutorialStep>("Outpost");
    // The asset in the middle has no id set and must add nothing to the total: the goal is 2 plus
    // 2 from the spawners on either side.
    step->SetSpawners({Asset(*a->Id()), std::make_shared<World::WorldObjectIdAsset>(), Asset(*b->Id())});
    step->Info() = Info("Clear the outpost");
    Init();
    SaveDied(done, 2);
    SaveDied(a, 1);
    world->Run();
    loop.Step(10);
    EXPECT_EQ(presenter->Count("Show Already clear"), 0) << "all at their limits: nothing shown";
    EXPECT_EQ(presenter->Count("Show Clear the outpost"), 1);
    EXPECT_EQ(step->Info().MaxAmountToCollect(), 4);
    EXPECT_EQ(starts.size(), 0u) << "no start event";
    // The one death saved for `a` before the run is already on the counter when the task appears.
    EXPECT_EQ(presenter->calls.back(), "SetCollectedAmount 1");
    // The total is now 1 plus 2, which is 3 of 4. The single end counted below is that of the
    // already cleared step.
    SaveDied(b, 2);
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u);
    // The fourth death completes the sum. No creature is ever spawned or damaged in this test, so
    // the step works from the saved counts alone.
    SaveDied(a, 1);
    loop.Step(3);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(Calls("SetCollectedAmount").back(), "SetCollectedAmount 4");
    EXPECT_EQ(Indicators(), 0);
}

// ---- Equipment and door -----------------------------------------------------------------------

TEST_F(CombatStepsTest, AnEquipmentStepAlreadyMetEndsAfterItsStartEventWithoutBlockingInput) {
    auto* atLevel = AddStep<EquipmentsTutorialStep>("AtLevel");
    // The null arguments hold as long as the step ends on its level check; a step that went
    // further would need them.
    atLevel->Construct(equipments, nullptr, nullptr, nullptr, configs);
    auto asset = std::make_shared<Combat::EquipmentIdAsset>();
    asset->SetGuid(backpackId->GetGuid().ToString());
    atLevel->SetEquipment(asset, 0);
    atLevel->Info() = Info("Upgrade the Backpack");
    auto* any = AddStep<EquipmentsTutorialStep>("Any");
    any->Construct(equipments, nullptr, nullptr, nullptr, configs);
    any->SetEquipment(nullptr, -1);
    any->Info() = Info("Anything");
    Init();
    // Sets the Backpack to level 0, exactly the level asked for, after Init and before the run, so
    // the condition already holds when the step starts.
    equipments->TryEquipmentLevelChange(*backpackId, 0);
    world->Run();
    loop.Step(40);
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_EQ(ends.size(), 2u) << "level 0 reached, and -1 always met";
    EXPECT_EQ(presenter->Count("Show Upgrade the Backpack"), 0) << "no task, so nothing blocks the input";
}

TEST_F(CombatStepsTest, AnEquipmentStepShortOfTheEquipmentOrItsPriceShowsItsTaskAndLeavesThePlayerFree) {
    // The index in Levels is the equipment level: level 0 is free and level 1 costs 10 Wood. The
    // step below asks for level 1, so it has that price to wait for.
    configs->records["Equipment_Backpack"] = nlohmann::json::parse(
        R"({"Upgrade": {"Levels": [{"Price": [], "Health": 10}, {"Price": [{"Name": "Wood", "Amount": 10}], "Health": 20}]}})");
    auto catalogue = std::make_shared<Combat::EquipmentsData>(
        std::vector<Combat::EquipmentData>{Combat::EquipmentData("Backpack", backpackId, "Equipment_Backpack")}, backpackId);
    auto* step = AddStep<EquipmentsTutorialStep>("Backpack");
    // No HUD: reaching the walkthrough would fail the step, so the waits are all that runs.
    step->Construct(equipments, nullptr, nullptr, catalogue, configs);
    auto asset = std::make_shared<Combat::EquipmentIdAsset>();
    asset->SetGuid(backpackId->GetGuid().ToString());
    step->SetEquipment(asset, 1);
    step->Info() = Info("Upgrade the Backpack");
    Start(10);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(presenter->Count("Show Upgrade the Backpack"), 1) << "the task shows while the Backpack is not owned";
    // Moves the step from its first wait, for ownership, to its second, for the price. The test
    // never hands out any Wood, so the second wait cannot finish and only the skip ends the step.
    equipments->TryEquipmentLevelChange(*backpackId, 0);
    loop.Step(10);
    EXPECT_TRUE(ends.empty()) << "owned, but the Wood is short";
    Skip();
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(CombatStepsTest, ADoorIsWaitedForThenPointedAtUntilItIsOpen) {
    auto* step = AddStep<DoorTutorialStep>("Door");
    auto* object = root->CreateChild("EntranceDoor");
    // Inactive before the start, so the world does not pick the door up by itself and the step
    // finds nothing under its id.
    object->SetActive(false);
    auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
    provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* door = object->AddComponent<Expeditions::DoorFlow>();
    door->SetIdProvider(provider);
    step->SetDoor(Asset(*provider->Id()));
    step->Info() = Info("Open the mine gate", R"({"_focusOnStart": true})");
    Start(10);
    EXPECT_EQ(starts.size(), 0u) << "a door not registered yet is waited for";
    object->SetActive(true);
    // The object is switched on first and then registered by hand, since it arrives after the
    // world has started.
    world->AddObject(*door);
    loop.Step(3);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(presenter->Count("Show Open the mine gate"), 1);
    EXPECT_EQ(presenter->Count("FocusTarget"), 1);
    EXPECT_EQ(presenter->Count("SetFocusTarget"), 1);
    // Opens the door by writing its saved value under the door's id. Nothing is called on the door
    // itself, so the step has to notice the change by polling.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DoorPersistentComponent>(*level, *door->Id())->SetValue(true);
    loop.Step(3);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(CombatStepsTest, ADoorOpenedOnAnEarlierRunEndsAtTheFirstPollWithoutItsTask) {
    auto* step = AddStep<DoorTutorialStep>("Door");
    auto* object = root->CreateChild("EntranceDoor");
    auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
    provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* door = object->AddComponent<Expeditions::DoorFlow>();
    door->SetIdProvider(provider);
    step->SetDoor(Asset(*provider->Id()));
    step->Info() = Info("Open the mine gate", R"({"_focusOnStart": true})");
    // Registered and saved as open before Start, so the step's first look finds both the door and
    // its final state. This is what separates the case from the one above, where the step has to
    // wait.
    world->AddObject(*door);
    Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::DoorPersistentComponent>(*level, *door->Id())->SetValue(true);
    Start(3);
    // The start event is still sent for an open door; only the task and the camera focus are left
    // out, even though `_focusOnStart` is set.
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(presenter->Count("Show Open the mine gate"), 0) << "no task for a door already open";
    EXPECT_EQ(presenter->Count("FocusTarget"), 0);
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
