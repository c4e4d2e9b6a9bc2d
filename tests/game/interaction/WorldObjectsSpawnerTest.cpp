/*
 * Checks the life cycle of spawned world objects, from the spawn attempt to the despawn.
 * SpawnerLevel wires a spawner flow, an id list, spawn points and an objects root; TestSpawner
 * makes the objects and LifeFlow decides how each run ends. Both write into one shared journal, so
 * tests can compare the order of calls across them. The first attempt happens inside Start, and
 * each loop step brings one more while the spawner runs, which explains most of the counts below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/interaction/spawners/WorldObjectsSpawnerBase.h"
#include "game/interaction/spawners/WorldObjectsSpawnerFlow.h"
#include "game/world/WorldObjectIdListProvider.h"
#include "tests/game/interaction/InteractionTestSupport.h"
#include "tests/support/FailureRecorder.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::WorldObjectsSpawnerBase;
using Gameplay::Interaction::WorldObjectsSpawnerFlow;
using World::WorldObjectFlow;
using Journal = std::vector<std::string>;

/// How a spawned object's run ends.
enum class RunEnd { AfterTwoFrames, NormallyOnCancellation, FailsOnCancellation, Fails };

/// A spawned object whose run ends as told, writing its hooks into the journal.
class LifeFlow : public WorldObjectFlow {
public:
    LifeFlow(Journal* journal, RunEnd end) : _journal(journal), _end(end) {}

protected:
    // Gives entries such as "Obj0.OnInit", which the journal checks compare as whole strings.
    void Write(const char* hook) { _journal->push_back(ObjectName() + "." + hook); }
    void OnInit() override { Write("OnInit"); }
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override {
        Write("OnRunAsync");
        if (_end == RunEnd::AfterTwoFrames) {
            co_await Engine::DelayFrame(2, ct);
        } else if (_end == RunEnd::NormallyOnCancellation) {
            // The token is polled rather than passed to WaitUntil, so a cancellation makes the run
            // return normally instead of throwing. Capturing ct by reference holds across the wait
            // because the parameter lives in the coroutine's frame.
            co_await Engine::WaitUntil([&ct] { return ct.IsCancellationRequested(); });
        } else if (_end == RunEnd::FailsOnCancellation) {
            // The loop has no exit of its own: the run ends when Yield throws for the cancelled
            // token.
            while (true)
                co_await Engine::Yield(ct);
        } else {
            // Waits a frame first, so the failure comes from a run already under way and not from
            // its start.
            co_await Engine::Yield(ct);
            throw Engine::InvalidOperationException("broken run");
        }
    }
    void OnStop() override { Write("OnStop"); }
    void OnClear() override { Write("OnClear"); }

private:
    Journal* _journal;
    RunEnd _end;
};

/// A spawner over a test pool: makes a fresh inactive LifeFlow per spawn, up to `limit` spawns.
class TestSpawner : public WorldObjectsSpawnerBase {
public:
    TestSpawner(Journal* journal, Engine::GameObject* pool) : _journal(journal), _pool(pool) {}

    // Compared with spawns, which rises in OnSpawn. An attempt that yields no object therefore
    // does not use up the limit.
    int limit = 1;
    // How many of the next CreateObject calls return null; each such call takes one off.
    int nullCreations = 0;
    RunEnd runEnd = RunEnd::AfterTwoFrames;
    int attempts = 0;
    int spawns = 0;
    std::vector<std::string> pointsUsed;
    // Keeps the flows in the order they were made, also after they despawn.
    std::vector<LifeFlow*> made;
    std::function<void()> onSpawn;
    std::function<void(WorldObjectFlow&)> onDestroy;

protected:
    bool CanSpawn(float) override {
        // Counted before the limit is checked, so refused attempts count too and the number shows
        // how often the loop came round.
        ++attempts;
        return spawns < limit;
    }
    WorldObjectFlow* CreateObject(const std::shared_ptr<World::WorldObjectId>& id, Engine::Transform* point,
                                  bool activateOnPop) override {
        // The two spellings differ so that a check for "CreateObject" fails if the spawner asks
        // for an object that is already active.
        _journal->push_back(activateOnPop ? "CreateObject(active)" : "CreateObject");
        if (nullCreations > 0) {
            --nullCreations;
            return nullptr;
        }
        auto* object = _pool->CreateChild("Obj" + std::to_string(made.size()));
        // Handed over inactive: activating it is the spawner's job, which the test of one full
        // life checks in OnSpawn.
        object->SetActive(false);
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(id);
        auto* flow = object->AddComponent<LifeFlow>(_journal, runEnd);
        // The flow needs its id before it is returned, because the registry finds objects by id,
        // as StopObject does.
        flow->SetIdProvider(provider);
        made.push_back(flow);
        // Recorded only for objects really made, so the list has one entry per creation that
        // returned a flow.
        pointsUsed.push_back(point->GetGameObject()->Name());
        return flow;
    }
    void DestroyObject(WorldObjectFlow& flow) override {
        _journal->push_back("DestroyObject " + flow.ObjectName());
        // Called before the object is deactivated, so a test sees the state in which the spawner
        // handed it over.
        if (onDestroy)
            onDestroy(flow);
        // The object is switched off, not deleted, so the pointers in made can still be checked
        // after a despawn.
        flow.GetGameObject()->SetActive(false);
    }
    void OnSpawn() override {
        ++spawns;
        _journal->push_back("OnSpawn");
        if (onSpawn)
            onSpawn();
    }
    void OnDespawn() override { _journal->push_back("OnDespawn"); }
    Engine::Task<> OnRunObjectAsync(WorldObjectFlow& flow) override {
        _journal->push_back("OnRunObjectAsync " + flow.ObjectName());
        // Ends without waiting for anything, so the length of a life depends on the flow's own
        // run.
        co_return;
    }

private:
    Journal* _journal;
    Engine::GameObject* _pool;
};

/// A spawner world object ("Spawner", its component on "Spawner/Points" with spawn points P0..)
/// over a registry, spawning one id into a scaled "Objects" root.
struct SpawnerLevel : RegistryLevel {
    Engine::GameObject* pool = scene->CreateGameObject("Pool");
    std::shared_ptr<World::WorldObjectId> spawnId = NewId();
    WorldObjectsSpawnerFlow* spawnerFlow = nullptr;
    World::WorldObjectIdListProvider* ids = nullptr;
    Engine::GameObject* points = nullptr;
    Engine::GameObject* objectsRoot = nullptr;
    TestSpawner* spawner = nullptr;

    explicit SpawnerLevel(int pointCount = 3) {
        spawnerFlow = MakeObject<WorldObjectsSpawnerFlow>(root, "Spawner", NewId());
        ids = spawnerFlow->GetGameObject()->AddComponent<World::WorldObjectIdListProvider>();
        ids->Objects().push_back(spawnId);
        spawnerFlow->SetObjectIds(ids);
        objectsRoot = root->CreateChild("Objects");
        // The scale makes the parenting visible: an object that keeps its world scale of 1 needs a
        // local scale of 0.5, while one that keeps its local scale would end up at 2.
        objectsRoot->GetTransform()->SetLocalScale(glm::vec3(2.0f));
        spawnerFlow->SetObjectsRoot(objectsRoot->GetTransform());
        points = spawnerFlow->GetGameObject()->CreateChild("Points");
        // The spawner sits on the object whose children are the spawn points, so the points object
        // has to exist first.
        spawner = points->AddComponent<TestSpawner>(&journal, pool);
        for (int i = 0; i < pointCount; ++i)
            AddPoint(i);
    }

    Engine::Transform* AddPoint(int i) {
        auto* point = points->CreateChild("P" + std::to_string(i))->GetTransform();
        // P0, P1 and P2 land at x = 10, 20 and 30, so a position tells which point was used.
        point->SetPosition(glm::vec3(10.0f * static_cast<float>(i + 1), 0.0f, 3.0f));
        point->SetEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
        return point;
    }
    void Start() {
        // Init comes before Run, and Run already makes the first spawn attempt, before any loop
        // step.
        registry->Init();
        registry->Run();
    }
    bool Listed(const WorldObjectFlow* flow) const {
        const auto& objects = spawnerFlow->Objects();
        return std::find(objects.begin(), objects.end(), flow) != objects.end();
    }
    // Matches whole entries, so "CreateObject" does not count "CreateObject(active)".
    long Count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
};

TEST(WorldObjectsSpawner, EmptyObjectIdsNeverSpawn) {
    SpawnerLevel level;
    level.ids->Objects().clear();
    level.Start();
    level.loop.Step(3);
    // One attempt in Start and three in the steps. The spawner allows a spawn each time, so it is
    // the empty id list that holds it back.
    EXPECT_EQ(level.spawner->attempts, 4) << "the loop tries once a frame";
    EXPECT_EQ(level.Count("CreateObject"), 0);
    EXPECT_TRUE(level.spawnerFlow->Objects().empty());
}

TEST(WorldObjectsSpawner, NoObjectFromCreateObjectCallsNoHookAndIsTriedAgainNextFrame) {
    SpawnerLevel level;
    level.spawner->nullCreations = 1;
    level.Start();
    // The failed creation leaves a single entry: no init, no OnSpawn and no OnDespawn.
    EXPECT_EQ(level.journal, Journal{"CreateObject"});

    level.loop.Step();
    // The null result and the retry that succeeded.
    EXPECT_EQ(level.Count("CreateObject"), 2);
    EXPECT_EQ(level.spawner->spawns, 1);
    level.loop.Step(3);
    EXPECT_EQ(level.Count("OnSpawn"), 1);
    EXPECT_EQ(level.Count("OnDespawn"), 1) << "only the object that was made despawns";
}

TEST(WorldObjectsSpawner, OneLifeRunsEveryStepInOrderAndTheSecondClearIsHarmless) {
    SpawnerLevel level;
    LifeFlow* flow = nullptr;
    // Runs inside OnSpawn, after the object's OnInit and before its run. Everything checked here
    // must therefore be in place before the run starts.
    level.spawner->onSpawn = [&] {
        flow = level.spawner->made.back();
        Engine::Transform* transform = flow->GetTransform();
        EXPECT_EQ(transform->Parent(), level.objectsRoot->GetTransform());
        EXPECT_NEAR(transform->LossyScale().x, 1.0f, 1e-5f) << "parented keeping its world placement";
        const glm::vec3 position = transform->Position();
        // The point is drawn at random, so any of the three is accepted.
        EXPECT_TRUE(position == glm::vec3(10, 0, 3) || position == glm::vec3(20, 0, 3) || position == glm::vec3(30, 0, 3));
        EXPECT_NEAR(transform->EulerAngles().y, 90.0f, 1e-3f);
        EXPECT_TRUE(flow->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(level.registry->Contains(*flow));
        EXPECT_TRUE(flow->IsInited());
        EXPECT_TRUE(level.Listed(flow));
    };
    // By the time the object is given up it is cleared, unlisted and out of the registry, so
    // nothing there still refers to an object that may be reused.
    level.spawner->onDestroy = [&](WorldObjectFlow& destroyed) {
        EXPECT_FALSE(destroyed.IsInited()) << "cleared";
        EXPECT_FALSE(level.Listed(&destroyed));
        EXPECT_FALSE(level.registry->Contains(destroyed));
    };
    level.Start();
    level.loop.Step(3);

    ASSERT_NE(flow, nullptr);
    // The whole journal is compared, so a hook called twice, such as a second OnClear, would fail
    // the test.
    EXPECT_EQ(level.journal, (Journal{"CreateObject", "Obj0.OnInit", "OnSpawn", "Obj0.OnRunAsync",
                                      "OnRunObjectAsync Obj0", "Obj0.OnStop", "Obj0.OnClear", "DestroyObject Obj0",
                                      "OnDespawn"}));
}

struct RunEndCase {
    const char* name;
    RunEnd end;
    bool stopFromOutside;
    bool cleanedUp;
    size_t failures;
};

class SpawnerRunEndTest : public ::testing::TestWithParam<RunEndCase> {};

TEST_P(SpawnerRunEndTest, OnlyARunThatEndsNormallyIsCleanedUp) {
    const RunEndCase& c = GetParam();
    FailureRecorder failures;
    SpawnerLevel level;
    level.spawner->runEnd = c.end;
    level.Start();
    level.loop.Step();
    // One step has passed, so the stop reaches a run that is already waiting on its token.
    if (c.stopFromOutside)
        level.registry->StopObject(*level.spawnId);
    level.loop.Step(3);

    // at() throws if nothing was spawned, where indexing an empty vector would be undefined
    // behaviour.
    LifeFlow* flow = level.spawner->made.at(0);
    EXPECT_EQ(level.Count("OnDespawn"), c.cleanedUp ? 1 : 0);
    // An object whose run did not end normally stays both listed and registered.
    EXPECT_EQ(level.Listed(flow), !c.cleanedUp);
    EXPECT_EQ(level.registry->Contains(*flow), !c.cleanedUp);
    EXPECT_EQ(failures.messages.size(), c.failures);
}

// A cancellation that escapes the run skips the cleanup without being reported, while another
// exception skips it and is recorded once.
INSTANTIATE_TEST_SUITE_P(
    Spawner, SpawnerRunEndTest,
    ::testing::Values(RunEndCase{"EndsNormallyOnCancellation", RunEnd::NormallyOnCancellation, true, true, 0},
                      RunEndCase{"FailsOnCancellation", RunEnd::FailsOnCancellation, true, false, 0},
                      RunEndCase{"Fails", RunEnd::Fails, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldObjectsSpawner, StoppingTheSpawnerStopsTheLoopAndEachLiveObjectDespawnsWhenItsRunEnds) {
    SpawnerLevel level;
    // Set far above what the test reaches, so the limit cannot be what ends the spawning.
    level.spawner->limit = 100;
    level.spawner->runEnd = RunEnd::NormallyOnCancellation;
    level.Start();
    level.loop.Step(2);
    // One object from Start and one from each of the two steps; their runs last until they are
    // cancelled.
    ASSERT_EQ(level.spawnerFlow->Objects().size(), 3u);

    level.spawnerFlow->Stop();
    level.loop.Step(3);
    EXPECT_FALSE(level.spawner->IsSpawning());
    EXPECT_EQ(level.spawner->made.size(), 3u) << "no spawn after the stop";
    EXPECT_EQ(level.spawnerFlow->Objects().size(), 3u) << "live objects are not stopped";
    EXPECT_EQ(level.Count("OnDespawn"), 0);

    for (LifeFlow* flow : level.spawner->made) {
        flow->Stop();
        // The run polls its token once a frame, so it needs a step to notice the stop and let the
        // despawn follow.
        level.loop.Step();
    }
    EXPECT_EQ(level.Count("OnDespawn"), 3);
    EXPECT_TRUE(level.spawnerFlow->Objects().empty());
}

std::vector<std::string> PointsWithSeed(std::uint32_t seed) {
    // The generator is shared by the whole process, so it is seeded before the level exists and
    // covers every draw the level makes.
    Utils::Random::EngineRandom::SetSeed(seed);
    SpawnerLevel level;
    level.spawner->limit = 12;
    level.Start();
    // Start and twelve steps give 13 attempts; the limit stops the last one, leaving twelve
    // points.
    level.loop.Step(12);
    return level.spawner->pointsUsed;
}

TEST(WorldObjectsSpawner, TheSameSeedPicksTheSameSpawnPoints) {
    const std::vector<std::string> first = PointsWithSeed(2024);
    const std::vector<std::string> second = PointsWithSeed(2024);
    ASSERT_EQ(first.size(), 12u);
    EXPECT_EQ(first, second);
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 1u) << "the draw spreads over the points";
}

TEST(WorldObjectsSpawner, WithoutASpawnPointEachAttemptFailsAloneAndTheLoopGoesOn) {
    FailureRecorder failures;
    SpawnerLevel level(0);
    level.Start();
    level.loop.Step(2);
    EXPECT_EQ(level.Count("CreateObject"), 0);
    // One failure from Start and one from each of the two steps. CreateObject is never reached, so
    // the attempt breaks off before it.
    ASSERT_EQ(failures.messages.size(), 3u);
    EXPECT_NE(failures.messages[0].find("'Points' has no spawn point"), std::string::npos) << failures.messages[0];

    // Added while the loop is running. The next attempt finds it, so the points are not fixed when
    // the spawner starts.
    level.AddPoint(0);
    level.loop.Step();
    EXPECT_EQ(level.spawner->spawns, 1);
    EXPECT_EQ(level.spawner->pointsUsed, std::vector<std::string>{"P0"});
}

} // namespace
} // namespace Tarnvale::Testing
