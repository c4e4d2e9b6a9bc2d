/*
 * Checks how GameplayPoolsService tops pools up step by step within a budget per frame, and how it
 * looks pools up by type. Fake pools add their top-up calls to one shared journal, and the fixture
 * raises the journal's frame number before a loop step, so an entry shows both the order and the
 * frame of the work. The key type of an effect pool is registered through a static call, so the
 * fixture sets it when built and clears it when destroyed, or it would reach the next test. The
 * last two tests fill a real world object pool and bind the service through its installer.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/di/DiContainer.h"
#include "game/world/WorldObjectsPool.h"
#include "game/world/pools/GameplayPoolsInstaller.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/world/WorldTestSupport.h"

namespace Tarnvale::Testing {
namespace {

using World::GameplayPoolsService;
using World::KeyedPoolSlot;
using Steps = std::vector<std::string>;

/// Every top-up call, as "<pool>:<count>@<frame>", in call order.
struct StepJournal {
    Steps steps;
    // Stays 0 until the first loop step, so work done inside the InitAsync call itself is logged
    // as frame 0.
    int frame = 0;
    void Add(const std::string& pool, int count) {
        steps.push_back(pool + ":" + std::to_string(count) + "@" + std::to_string(frame));
    }
};

class FakePlainPool : public Engine::Component, public Pools::IPrewarmPool {
public:
    FakePlainPool(StepJournal* journal, std::string name, int amount)
        : _journal(journal), _name(std::move(name)), _amount(amount) {}
    int PrewarmAmount() const override { return _amount; }
    // The count is a target for the whole pool, not a number to add: prewarming 3 objects arrives
    // as calls with 1, 2 and 3.
    void EnsurePooledObjectCount(int count) override {
        if (failAt == count)
            throw Engine::InvalidOperationException("missing template");
        _journal->Add(_name, count);
    }
    // Counts start at 1, so -1 matches none and the pool does not fail.
    int failAt = -1;

private:
    StepJournal* _journal;
    std::string _name;
    int _amount;
};

class FakeScenePool : public Pools::ISceneObjectPool {
public:
    FakeScenePool(StepJournal* journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    Engine::GameObject* Pop(bool) override { return nullptr; }
    void Push(Engine::GameObject*) override {}
    void EnsurePooledObjectCount(int count) override { _journal->Add(_name, count); }

private:
    StepJournal* _journal;
    std::string _name;
};

struct EffectKey {
    std::string name;
    bool operator==(const EffectKey&) const = default;
};

/// Keyed pools over any key type; the key's text names the inner pool.
template <typename TKey>
class FakeKeyedPool : public Engine::Component, public Pools::IKeyedPrewarmPool<TKey> {
public:
    FakeKeyedPool(StepJournal* journal, std::vector<std::pair<TKey, std::string>> keys, int amount)
        : _journal(journal), _keys(std::move(keys)), _amount(amount) {}
    int PrewarmAmount() const override { return _amount; }
    // Creates the inner pool on the first request for a key and keeps it in the map, so later
    // calls return the same object and the reference stays valid as long as this pool lives. Keys
    // with the same text share one inner pool.
    Pools::ISceneObjectPool& Get(const TKey& key) override {
        for (auto& [known, name] : _keys)
            if (known == key) {
                auto& pool = _pools[name];
                if (!pool)
                    pool = std::make_shared<FakeScenePool>(_journal, name);
                return *pool;
            }
        throw Engine::KeyNotFoundException("no such key");
    }
    // Returns the keys in the order they were given, not in the name order of the map; the test of
    // key order depends on this.
    std::vector<TKey> GetKeys() const override {
        std::vector<TKey> keys;
        for (const auto& entry : _keys)
            keys.push_back(entry.first);
        return keys;
    }

private:
    StepJournal* _journal;
    std::vector<std::pair<TKey, std::string>> _keys;
    int _amount;
    std::map<std::string, std::shared_ptr<FakeScenePool>> _pools;
};

using FakeWorldObjectPool = FakeKeyedPool<World::WorldObjectId>;
class FakeEffectPool : public FakeKeyedPool<EffectKey> {
public:
    using FakeKeyedPool<EffectKey>::FakeKeyedPool;
};

struct PoolsFixture : WorldFixture {
    StepJournal journal;
    // Members are built in declaration order: the base has made root by now, and the service below
    // needs this object first.
    Engine::GameObject* poolsObject = root->CreateChild("Pools");
    GameplayPoolsService* service = poolsObject->AddComponent<GameplayPoolsService>();

    PoolsFixture() { GameplayPoolsService::SetKeyType<EffectKey>(KeyedPoolSlot::Vfx); }
    ~PoolsFixture() { GameplayPoolsService::ClearKeyType(KeyedPoolSlot::Vfx); }

    // Gives the pool its own child object and passes the journal ahead of the other arguments.
    // With the arguments A, A and 7, the first A names the object and the second is the name
    // logged in the journal.
    template <typename Pool, typename... Args>
    Pool* AddPool(const std::string& name, Args&&... args) {
        return poolsObject->CreateChild(name)->AddComponent<Pool>(&journal, std::forward<Args>(args)...);
    }

    World::WorldObjectsPool* AddWorldObjectsPool(const std::string& name) {
        return poolsObject->CreateChild(name)->AddComponent<World::WorldObjectsPool>();
    }

    /// Runs InitAsync to its end, one frame at a time, numbering the frames in the journal.
    Engine::Task<> Prewarm(Engine::CancellationToken ct = {}) {
        auto task = service->InitAsync(ct);
        while (!task.IsCompleted() && journal.frame < 100) {
            ++journal.frame;
            loop.Step(1);
        }
        return task;
    }
};

// The default budget is 10 steps: A takes 7 and B takes 3 of them in frame 0, which leaves B's
// fourth and fifth for frame 1.
TEST(GameplayPoolsService, BudgetIsSharedAcrossPoolsAndYieldsAfterEveryTenthStep) {
    PoolsFixture f;
    f.AddPool<FakePlainPool>("A", "A", 7);
    f.AddPool<FakePlainPool>("B", "B", 5);

    auto task = f.Prewarm();

    task.GetResult();
    EXPECT_EQ(f.journal.steps, (Steps{"A:1@0", "A:2@0", "A:3@0", "A:4@0", "A:5@0", "A:6@0", "A:7@0", "B:1@0",
                                      "B:2@0", "B:3@0", "B:4@1", "B:5@1"}));
}

struct BudgetCase {
    const char* name;
    int budget;
    std::vector<int> amounts;
    int framesWaited; // frames the prewarm takes after its first one
};

class PrewarmBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(PrewarmBudgetTest, FramesFollowTheStepCount) {
    PoolsFixture f;
    f.service->SetPrewarmInstantiatesPerFrame(GetParam().budget);
    int index = 0;
    for (int amount : GetParam().amounts) {
        const std::string name = "P" + std::to_string(index++);
        f.AddPool<FakePlainPool>(name, name, amount);
    }
    f.Prewarm().GetResult();
    // A full budget costs one frame, so the count is total steps divided by budget, rounded down:
    // 5 + 2 steps at 5 per frame give 1, and 3 steps at 1 per frame give 3.
    EXPECT_EQ(f.journal.frame, GetParam().framesWaited);
}

INSTANTIATE_TEST_SUITE_P(Pools, PrewarmBudgetTest,
                         ::testing::Values(BudgetCase{"UnderBudget", 10, {3, 4}, 0},
                                           // The tenth step still yields before the pools end.
                                           BudgetCase{"ExactlyOneFrame", 10, {10}, 1},
                                           BudgetCase{"LastStepOfAPoolOnTheBudget", 5, {5, 2}, 1},
                                           BudgetCase{"OnePerFrame", 1, {3}, 3},
                                           BudgetCase{"EmptyPoolsTakeNoSteps", 2, {0, 0, 1}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The amount counts per key, so the world object pool takes 4 steps for each of its 3 keys. Plain,
// K3, K1 and the first step of K2 use 1 + 4 + 4 + 1 = 10 steps, so K2 goes on in frame 1. K3 was
// made last but is listed first, and the listed order wins.
TEST(GameplayPoolsService, KeyedPoolsPrewarmEveryKeyInKeyOrderAfterThePlainPools) {
    PoolsFixture f;
    f.AddPool<FakePlainPool>("Plain", "Plain", 1);
    auto k1 = WorldFixture::NewId();
    auto k2 = WorldFixture::NewId();
    auto k3 = WorldFixture::NewId();
    f.AddPool<FakeWorldObjectPool>("Objects", std::vector<std::pair<World::WorldObjectId, std::string>>{
                                                  {*k3, "K3"}, {*k1, "K1"}, {*k2, "K2"}},
                                   4);
    f.AddPool<FakeEffectPool>("Effects", std::vector<std::pair<EffectKey, std::string>>{{{"smoke"}, "Smoke"}}, 1);

    f.Prewarm().GetResult();

    EXPECT_EQ(f.journal.steps, (Steps{"Plain:1@0", "K3:1@0", "K3:2@0", "K3:3@0", "K3:4@0", "K1:1@0", "K1:2@0",
                                      "K1:3@0", "K1:4@0", "K2:1@0", "K2:2@1", "K2:3@1", "K2:4@1", "Smoke:1@1"}));
}

TEST(GameplayPoolsService, GetSearchesPlainThenKeyedPoolsAndNamesAMissingType) {
    PoolsFixture f;
    auto* plain = f.AddPool<FakePlainPool>("Plain", "Plain", 0);
    auto* objects = f.AddWorldObjectsPool("Objects");
    auto* effects = f.AddPool<FakeEffectPool>("Effects", std::vector<std::pair<EffectKey, std::string>>{}, 0);

    EXPECT_EQ(&f.service->Get<FakePlainPool>(), plain);
    EXPECT_EQ(&f.service->Get<World::WorldObjectsPool>(), objects);
    EXPECT_EQ(&f.service->Get<FakeEffectPool>(), effects);
    try {
        f.service->Get<FakeScenePool>();
        FAIL() << "Get found a pool type that no pool has";
    } catch (const Engine::InvalidOperationException& e) {
        // The message holds the full C++ name of the type, so renaming the class or its namespace
        // means changing this text.
        EXPECT_STREQ(e.what(), "No pool with type Tarnvale::Testing::(anonymous namespace)::FakeScenePool");
    }
}

TEST(GameplayPoolsService, PoolsOnInactiveObjectsAndKindsWithoutAKeyTypeAreSkipped) {
    PoolsFixture f;
    f.AddPool<FakePlainPool>("Hidden", "Hidden", 3)->GetGameObject()->SetActive(false);
    // The effect pool is active and has a key, so the missing key type alone keeps it out of both
    // the prewarm and Get.
    GameplayPoolsService::ClearKeyType(KeyedPoolSlot::Vfx);
    f.AddPool<FakeEffectPool>("Effects", std::vector<std::pair<EffectKey, std::string>>{{{"smoke"}, "Smoke"}}, 2);

    f.Prewarm().GetResult();

    EXPECT_TRUE(f.journal.steps.empty());
    EXPECT_THROW(f.service->Get<FakeEffectPool>(), Engine::InvalidOperationException);
}

TEST(GameplayPoolsService, CancellingDuringAYieldEndsThePrewarmAndKeepsWhatWasMade) {
    PoolsFixture f;
    f.service->SetPrewarmInstantiatesPerFrame(2);
    f.AddPool<FakePlainPool>("A", "A", 5);
    Engine::CancellationTokenSource cts;

    // Called directly, since Prewarm would step to the end before the cancel. Two steps run inside
    // this call and use up the budget, so the cancel arrives while the task waits for the next
    // frame.
    auto task = f.service->InitAsync(cts.Token());
    cts.Cancel();
    f.loop.Step(1);

    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), Engine::TaskStatus::Canceled);
    EXPECT_EQ(f.journal.steps, (Steps{"A:1@0", "A:2@0"}));
}

TEST(GameplayPoolsService, PoolFailureAndBadBudgetFailTheInit) {
    PoolsFixture f;
    f.AddPool<FakePlainPool>("A", "A", 3)->failAt = 2;
    EXPECT_THROW(f.Prewarm().GetResult(), Engine::InvalidOperationException);

    f.service->SetPrewarmInstantiatesPerFrame(0);
    // The pool would still fail at its second step; the other exception type shows that the budget
    // is refused before that.
    EXPECT_THROW(f.Prewarm().GetResult(), Engine::ArgumentOutOfRangeException);
}

TEST(GameplayPoolsService, RealWorldObjectPoolIsFilledFromItsTemplates) {
    PoolsFixture f;
    auto* templateObject = f.root->CreateChild("CrateTemplate");
    templateObject->SetActive(false);
    auto id = WorldFixture::NewId();
    auto* pool = f.AddWorldObjectsPool("Objects");
    pool->SetBindings({Pools::KeyedTemplateBinding<World::WorldObjectId>{*id, templateObject}});
    pool->SetPrewarmAmount(3);

    f.Prewarm().GetResult();

    // The template hangs under root, not under the pool, so the 3 children are prewarmed copies.
    EXPECT_EQ(pool->GetGameObject()->ChildCount(), 3u);
    EXPECT_NE(pool->Get(*id).Pop(true), nullptr);
}

TEST(GameplayPoolsService, InstallerBindsTheSceneService) {
    PoolsFixture f;
    World::GameplayPoolsInstaller installer;
    installer.SetPoolsService(f.service);
    Engine::DiContainer scope;
    installer.InstallBindings(scope);
    EXPECT_EQ(scope.Resolve<GameplayPoolsService>().get(), f.service);

    World::GameplayPoolsInstaller empty;
    Engine::DiContainer other;
    // An installer without a service fails when it binds, not later when something resolves.
    EXPECT_THROW(empty.InstallBindings(other), Engine::ArgumentNullException);
}

} // namespace
} // namespace Tarnvale::Testing
