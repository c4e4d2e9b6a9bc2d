/*
 * Checks the registry of a level's world objects: the order in which it inits, runs and clears
 * them, look-ups by id and type, changes at run time, failures, published events and its container
 * binding. RegistryFixture builds the registry over the fixture's root, so flows made there are
 * picked up by Init. Most tests make flows, call Init and then Run, and compare the registry's
 * lists or the shared journal. Two lists matter: registered objects are those found or handed in,
 * added ones are those that take part, so an object can be in the first and not in the second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/IDisposable.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsInstaller.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/world/WorldTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

using World::WorldObjectFlow;
using World::WorldObjectId;
using World::WorldObjectsService;
using Journal = std::vector<std::string>;

/// A level with a registry over its root.
struct RegistryFixture : WorldFixture {
    // The base struct is built before these members, so root already exists here. On destruction
    // the registry goes first, before the scene and the container it was given.
    World::WorldObjectsArgs* args = root->AddComponent<World::WorldObjectsArgs>();
    std::unique_ptr<WorldObjectsService> registry;

    RegistryFixture() {
        args->SetRoot(root->GetTransform());
        registry = std::make_unique<WorldObjectsService>(args, container);
    }

    std::vector<std::string> Added() const { return NamesOf(registry->GetObjects()); }
    // Keeps the list order, so the comparisons below check order as well as membership.
    static std::vector<std::string> NamesOf(const std::vector<WorldObjectFlow*>& flows) {
        std::vector<std::string> names;
        for (auto* flow : flows)
            names.push_back(flow->ObjectName());
        return names;
    }
};

struct OrderCase {
    const char* name;
    std::vector<int> orders; // flows "A", "B", ... in tree order
    std::vector<std::string> expected;
};

class RegistryOrderTest : public ::testing::TestWithParam<OrderCase> {};

// Flows get the letters A, B, C in creation order. Orders {5, 0, -1, 5} make A 5, B 0, C -1 and D
// 5, which sorts to C, B, A, D: A stays ahead of D because both have 5 and A comes first in the
// tree.
TEST_P(RegistryOrderTest, InitAddsByOrderKeepingTreeOrderForEqualOrders) {
    RegistryFixture f;
    char name = 'A';
    for (int order : GetParam().orders)
        f.MakeFlow(std::string(1, name++), order);
    f.registry->Init();
    EXPECT_EQ(f.Added(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Registry, RegistryOrderTest,
                         ::testing::Values(OrderCase{"MixedOrders", {5, 0, -1, 5}, {"C", "B", "A", "D"}},
                                           OrderCase{"AllEqual", {0, 0, 0}, {"A", "B", "C"}},
                                           OrderCase{"Descending", {3, 2, 1}, {"C", "B", "A"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Late is created first but has the higher order, so Early leads each round. Early is stopped by
// hand, so Dispose clears it without a second OnStop, then stops and clears Late before the second
// Dispose adds nothing to the journal.
TEST(WorldObjectsService, HooksAcrossObjectsFollowRegistryOrderAndDisposeClearsOnce) {
    RegistryFixture f;
    auto* late = f.MakeFlow("Late", 1);
    f.MakeComponent("LatePart", late->GetGameObject());
    auto* early = f.MakeFlow("Early", 0);
    f.MakeComponent("EarlyPart", early->GetGameObject());

    f.registry->Init();
    f.registry->Run();
    f.registry->StopObject(*early->Id());
    f.registry->Dispose();
    f.registry->Dispose();

    EXPECT_EQ(f.journal, (Journal{"Early.OnInit", "EarlyPart.OnInit", "Late.OnInit", "LatePart.OnInit",
                                  "EarlyPart.OnRun", "Early.OnRunAsync", "LatePart.OnRun", "Late.OnRunAsync",
                                  "Early.OnStop", "EarlyPart.OnStop", "Early.OnClear", "EarlyPart.OnClear",
                                  "Late.OnStop", "LatePart.OnStop", "Late.OnClear", "LatePart.OnClear"}));
    // Dispose empties the added list, while both objects stay registered.
    EXPECT_TRUE(f.registry->GetObjects().empty());
    EXPECT_EQ(f.registry->GetRegisteredObjects().size(), 2u);
}

// Objects are inited one by one in order, so Switcher (0) switches Target (3) off before its turn
// comes. Target is then passed over without Init but remains registered.
TEST(WorldObjectsService, LowOrderInitCanSwitchOffAHigherOrderObject) {
    RegistryFixture f;
    auto* switcher = f.MakeFlow("Switcher", 0);
    auto* target = f.MakeFlow("Target", 3);
    switcher->onInit = [target] { target->GetGameObject()->SetActive(false); };

    f.registry->Init();

    EXPECT_EQ(f.Added(), std::vector<std::string>{"Switcher"});
    EXPECT_FALSE(target->IsInited());
    EXPECT_EQ(RegistryFixture::NamesOf(f.registry->GetRegisteredObjects()), (std::vector<std::string>{"Switcher", "Target"}));
}

// The hidden flow has a class of its own, so a look-up by type can single it out: the search among
// added objects gives null, the one among registered objects finds it.
TEST(WorldObjectsService, InactiveObjectIsRegisteredButNeitherAddedNorRun) {
    RegistryFixture f;
    f.MakeFlow("Visible");
    auto* hidden = f.MakeFlow<OtherFlow>("Hidden", 0, WorldFixture::NewId(), nullptr, false);

    f.registry->Init();
    f.registry->Run();

    EXPECT_EQ(f.Added(), std::vector<std::string>{"Visible"});
    EXPECT_EQ(f.registry->FindFirstOrDefault<OtherFlow>(), nullptr);
    EXPECT_EQ(f.registry->FindRegisteredFirstOrDefault<OtherFlow>(), hidden);
    EXPECT_FALSE(hidden->IsRunning());
}

// New has order 2, so it goes behind Two, which has the same order, and ahead of Three. The second
// AddObject changes nothing. An object added after Run is inited but not run; removing it clears
// it, and adding it again inits and publishes it once more.
TEST(WorldObjectsService, AddAtRunTimeInsertsAfterEqualOrdersInitsAndPublishesOnce) {
    RegistryFixture f;
    f.MakeFlow("One", 1);
    f.MakeFlow("Two", 2);
    f.MakeFlow("Three", 3);
    f.registry->Init();
    f.registry->Run();
    std::vector<std::string> published;
    // Subscribed after Init, so the list holds just what is added from here on, without One, Two
    // and Three.
    auto subscription = f.registry->OnAddObjectObservable().Subscribe(
        [&](WorldObjectFlow* flow) { published.push_back(flow->ObjectName()); });

    auto* added = f.MakeFlow("New", 2);
    f.registry->AddObject(*added);
    f.registry->AddObject(*added);

    EXPECT_EQ(f.Added(), (std::vector<std::string>{"One", "Two", "New", "Three"}));
    EXPECT_EQ(published, std::vector<std::string>{"New"});
    EXPECT_TRUE(added->IsInited());
    EXPECT_FALSE(added->IsRunning());
    EXPECT_EQ(f.registry->GetObject(*added->Id()), added);

    f.registry->RemoveObject(*added);
    EXPECT_FALSE(f.registry->Contains(*added));
    EXPECT_FALSE(added->IsInited());
    EXPECT_EQ(f.registry->GetObject(*added->Id()), nullptr);

    f.registry->AddObject(*added);
    EXPECT_EQ(published, (std::vector<std::string>{"New", "New"}));
    EXPECT_TRUE(added->IsInited());
    subscription->Dispose();
}

TEST(WorldObjectsService, RunObjectOnAFlowThatIsNotAddedLogsAndThrows) {
    RegistryFixture f;
    auto* flow = f.MakeFlow("Stray");
    LogCapture log;
    // The same text, made of the object's name and its GUID, must reach both the exception and the
    // error log.
    const std::string expected = "Object is not added Stray " + flow->Id()->GetGuid().ToString();

    try {
        f.registry->RunObject(*flow);
        FAIL() << "RunObject accepted a flow that is not added";
    } catch (const Engine::InvalidOperationException& e) {
        // The right side is a std::string, so this compares the text and not two pointers.
        EXPECT_EQ(e.what(), expected);
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, expected));
    EXPECT_FALSE(flow->IsRunning());
}

// Broken shares order 0 with First and so fails between First and Last. The failure must not leave
// Init: Last still runs and completion is still published. Broken itself must end up not inited
// and out of the look-up, with its name and id as well as the exception's own text in the log.
TEST(WorldObjectsService, ObjectFailingToInitIsLoggedAndLeftOutWhileTheLevelStarts) {
    RegistryFixture f;
    f.MakeFlow("First", 0);
    auto* broken = f.MakeFlow("Broken", 0);
    broken->throwOnInit = true;
    f.MakeComponent("BrokenPart", broken->GetGameObject());
    auto* last = f.MakeFlow("Last", 1);
    bool runComplete = false;
    auto subscription = f.registry->OnRunComplete().Subscribe([&](Engine::Unit) { runComplete = true; });
    LogCapture log;

    f.registry->Init();
    f.registry->Run();

    EXPECT_EQ(f.Added(), (std::vector<std::string>{"First", "Last"}));
    EXPECT_TRUE(last->IsRunning());
    EXPECT_TRUE(runComplete);
    EXPECT_FALSE(broken->IsInited());
    EXPECT_EQ(f.registry->GetObject(*broken->Id()), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Broken " + broken->Id()->GetGuid().ToString()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "broken init"));
    subscription->Dispose();
}

// Remover takes Removed out from inside its own run, while the registry is still going through its
// objects. When Removed's turn comes, the "not added" error is logged and does not leave Run, so
// Last runs and completion is published exactly once.
TEST(WorldObjectsService, ObjectRemovedByAnEarlierRunIsLoggedAndRunCompletionStillPublished) {
    RegistryFixture f;
    auto* remover = f.MakeFlow("Remover", 0);
    auto* removed = f.MakeFlow("Removed", 1);
    auto* last = f.MakeFlow("Last", 2);
    remover->onRunStart = [&] { f.registry->RemoveObject(*removed); };
    int runCompletions = 0;
    auto subscription = f.registry->OnRunComplete().Subscribe([&](Engine::Unit) { ++runCompletions; });
    LogCapture log;

    f.registry->Init();
    f.registry->Run();

    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Object is not added Removed"));
    EXPECT_FALSE(removed->IsRunning());
    EXPECT_TRUE(last->IsRunning());
    EXPECT_EQ(runCompletions, 1);
    subscription->Dispose();
}

// Plain and Other share one id. The untyped look-up gives Plain, which was added first, and the
// typed one skips to Other. For an unknown id GetObject returns null, but RunObject and StopObject
// throw.
TEST(WorldObjectsService, LookUpsByIdAndType) {
    RegistryFixture f;
    auto shared = WorldFixture::NewId();
    auto* plain = f.MakeFlow("Plain", 0, shared);
    auto* other = f.MakeFlow<OtherFlow>("Other", 0, shared);
    f.registry->Init();

    EXPECT_EQ(f.registry->GetObject(*shared), plain);
    EXPECT_EQ(f.registry->GetObject<OtherFlow>(*shared), other);
    EXPECT_EQ(f.registry->GetObject(*WorldFixture::NewId()), nullptr);
    EXPECT_EQ(f.registry->GetObjects<OtherFlow>(), std::vector<OtherFlow*>{other});
    EXPECT_THROW(f.registry->RunObject(*WorldFixture::NewId()), Engine::KeyNotFoundException);
    EXPECT_THROW(f.registry->StopObject(*WorldFixture::NewId()), Engine::KeyNotFoundException);

    // An id equal by GUID finds the object, whichever id instance asks.
    auto copy = WorldObjectId::CreateWorldObjectWithGuid(shared->GetGuid());
    EXPECT_EQ(f.registry->GetObject(*copy), plain);
}

TEST(WorldObjectsService, LookUpFollowsAnIdChangedWhileAdded) {
    RegistryFixture f;
    auto* first = f.MakeFlow("First", 0);
    auto* second = f.MakeFlow("Second", 0);
    f.registry->Init();
    // Taken before the change, since first->Id() gives the new id afterwards.
    const auto oldId = first->Id();

    // Both flows now hold Second's id. The old id must find nothing, and the shared one gives
    // First because it stands earlier in the list.
    first->ForceSetId(second->Id());

    EXPECT_EQ(f.registry->GetObject(*oldId), nullptr);
    EXPECT_EQ(f.registry->GetObject(*second->Id()), first);
}

TEST(WorldObjectsService, DestroyedObjectLeavesTheRegistry) {
    RegistryFixture f;
    auto* doomed = f.MakeFlow("Doomed");
    auto* kept = f.MakeFlow("Kept");
    f.registry->Init();
    // Read while the flow still exists; doomed must not be used once its object is destroyed.
    const auto id = doomed->Id();

    Engine::GameObject::Destroy(doomed->GetGameObject());
    // The lists are checked after the end-of-frame tick. Unlike Dispose, destruction takes the
    // object out of the registered list too.
    f.manager.TickEndOfFrame();

    EXPECT_EQ(f.Added(), std::vector<std::string>{"Kept"});
    EXPECT_EQ(f.registry->GetObject(*id), nullptr);
    EXPECT_EQ(f.registry->GetRegisteredObjects(), std::vector<WorldObjectFlow*>{kept});
}

// Each death must reach its own stream and not the other one: crate appears among objects alone,
// wolf among enemies alone.
TEST(WorldObjectsService, DeathEventsArePublished) {
    RegistryFixture f;
    std::vector<std::string> objects;
    std::vector<std::string> enemies;
    auto a = f.registry->OnObjectDiedAsObservable().Subscribe(
        [&](const std::shared_ptr<const WorldObjectId>& id) { objects.push_back(id->ToString()); });
    auto b = f.registry->OnEnemyDiedAsObservable().Subscribe(
        [&](const std::shared_ptr<const WorldObjectId>& id) { enemies.push_back(id->ToString()); });
    auto crate = WorldFixture::NewId();
    auto wolf = WorldFixture::NewId();

    f.registry->OnObjectDiedEvent(crate);
    f.registry->OnEnemyDiedEvent(wolf);

    EXPECT_EQ(objects, std::vector<std::string>{crate->ToString()});
    EXPECT_EQ(enemies, std::vector<std::string>{wolf->ToString()});
    a->Dispose();
    b->Dispose();
}

TEST(WorldObjectsService, InstallerBindsOneDisposableRegistryOverTheScope) {
    RegistryFixture f;
    World::WorldObjectsInstaller installer;
    installer.SetArgs(f.args);
    // A child container over the fixture's, so disposing it below leaves the outer container in
    // place.
    Engine::DiContainer scope(&f.container);
    installer.InstallBindings(scope);

    auto registry = scope.Resolve<WorldObjectsService>();
    EXPECT_EQ(registry, scope.Resolve<WorldObjectsService>());
    // Both sides must point to one instance; the cast gives them the same pointer type for the
    // comparison.
    EXPECT_EQ(std::static_pointer_cast<Engine::IDisposable>(registry), scope.Resolve<Engine::IDisposable>());

    // Made after the registry was resolved but before its Init, which must still find it.
    f.MakeFlow("F");
    registry->Init();
    ASSERT_EQ(registry->GetObjects().size(), 1u);
    // Disposing the scope must dispose the registry and so clear F. The local shared pointer keeps
    // the registry alive, so its lists can still be read afterwards.
    scope.Dispose();
    EXPECT_TRUE(registry->GetObjects().empty());
    EXPECT_FALSE(registry->GetRegisteredObjects()[0]->IsInited());
}

} // namespace
} // namespace Tarnvale::Testing
