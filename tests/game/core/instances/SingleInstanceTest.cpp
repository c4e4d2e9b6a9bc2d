/*
 * Checks that among several components of one kind the one started last is enabled, and that the
 * one before it takes over when it goes. Each behaviour registers its component with a shared
 * service, which keeps them in order and publishes the last as the active instance. One fixture
 * assembles objects in code, the other instantiates them from a template file. In both, the
 * service is injected before the manager's update tick runs Start, and a destroyed object leaves
 * at the end-of-frame tick.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/core/instances/SingleInstanceBehaviour.h"
#include "game/core/instances/SingleInstanceLight.h"
#include "game/core/instances/SingleInstanceService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using Engine::GameObject;
using Tarnvale::Utils::SingleInstanceBehaviour;
using Tarnvale::Utils::SingleInstanceService;

namespace {

/// Stands for an audio listener or a UI event system: one per scene, only one may be on.
class Listener : public Engine::Component {};

// Fixes the managed component type, giving a concrete behaviour that can be added to an object.
class SingleListener final : public SingleInstanceBehaviour<Listener> {};

/// Each "scene" brings one object with a listener and its behaviour; frames start them.
struct SingleInstances : testing::Test {
    Engine::SceneManager manager;
    // Created through `manager`, which must therefore be declared first.
    Engine::Scene* scene = manager.CreateScene("Main");
    std::shared_ptr<SingleInstanceService<Listener>> service = std::make_shared<SingleInstanceService<Listener>>();
    Engine::DiContainer container;

    // Binds the very object the tests hold, so they can inspect the service the behaviours use.
    SingleInstances() { container.Bind<SingleInstanceService<Listener>>().FromInstance(service); }
    // The destructor body runs before the members are destroyed, so the service is already
    // disposed when the manager takes down the objects that are left.
    ~SingleInstances() override { service->Dispose(); }

    Listener* Start(const std::string& name) {
        GameObject* go = scene->CreateGameObject(name);
        // Kept inactive until the listener is assigned and the service injected, so the behaviour
        // finds both in place when it starts.
        go->SetActive(false);
        auto* listener = go->AddComponent<Listener>();
        go->AddComponent<SingleListener>()->SetComponent(listener);
        go->InjectTree(&container);
        go->SetActive(true);
        manager.TickUpdate(); // Start runs at the next update
        return listener;
    }
    void Destroy(Listener* listener) {
        GameObject::Destroy(listener->GetGameObject());
        // Destruction is deferred to the end of the frame. Without this tick the behaviour would
        // still be registered, and after it the listener pointer must not be used.
        manager.TickEndOfFrame();
    }
};

} // namespace

TEST_F(SingleInstances, TheLatestStartedIsOnAndTheOneBeforeTakesOverWhenItGoes) {
    Listener* a = Start("A");
    EXPECT_TRUE(a->Enabled());
    Listener* b = Start("B");
    EXPECT_FALSE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
    Destroy(b);
    EXPECT_TRUE(a->Enabled());
    EXPECT_EQ(service->ActiveInstance(), a);
}

TEST_F(SingleInstances, DestroyingAMiddleInstanceLeavesTheActiveOneAlone) {
    Listener* a = Start("A");
    Listener* b = Start("B");
    Listener* c = Start("C");
    (void)b;
    // The order is A, B, C. Removing B leaves C last, so neither the active instance nor A's
    // disabled state changes.
    Destroy(b);
    EXPECT_TRUE(c->Enabled());
    EXPECT_FALSE(a->Enabled());
    EXPECT_EQ(service->ActiveInstance(), c);
}

TEST_F(SingleInstances, TheLastInstanceGoneLeavesNoActiveInstance) {
    Listener* a = Start("A");
    std::vector<Listener*> seen;
    // Subscribing delivers the current instance at once, which is why `seen` begins with a. The
    // null entry follows when the last listener goes.
    auto subscription = service->ActiveInstanceAsObservable().Subscribe([&](Listener* const& l) { seen.push_back(l); });
    Destroy(a);
    EXPECT_EQ(service->ActiveInstance(), nullptr);
    EXPECT_EQ(seen, (std::vector<Listener*>{a, nullptr}));
}

TEST(SingleInstanceService, EmitsOnlyChangesAndEndsWhenDisposed) {
    SingleInstanceService<Listener> service;
    // Made-up addresses that serve only as identities. The service must store and compare them
    // without dereferencing them.
    Listener* a = reinterpret_cast<Listener*>(0x10);
    Listener* b = reinterpret_cast<Listener*>(0x20);
    std::vector<Listener*> seen;
    bool completed = false;
    // No instance is registered yet, so the first value seen is null, ahead of a and b.
    auto subscription = service.ActiveInstanceAsObservable().Subscribe(
        [&](Listener* const& l) { seen.push_back(l); }, [&] { completed = true; });
    service.AddInstance(a);
    service.AddInstance(b);
    service.RemoveInstance(a); // b stays last: no change
    service.AddInstance(b);    // a second entry of b: still b
    service.RemoveInstance(b); // the first b goes, the second is last
    service.RemoveInstance(b);
    EXPECT_EQ(seen, (std::vector<Listener*>{nullptr, a, b, nullptr}));
    service.Dispose();
    EXPECT_TRUE(completed);
}

TEST_F(SingleInstances, ABehaviourWithoutAServiceSaysSoAndLeavesItsInstanceAlone) {
    Tarnvale::Testing::LogCapture log;
    // This object never goes through InjectTree, so its behaviour starts without a service. It
    // must then log the error and leave the listener enabled.
    GameObject* go = scene->CreateGameObject("Orphan");
    auto* listener = go->AddComponent<Listener>();
    go->AddComponent<SingleListener>()->SetComponent(listener);
    manager.TickUpdate();
    EXPECT_TRUE(listener->Enabled());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Single instance on 'Orphan' is not set up: no service was injected."));
    EXPECT_EQ(service->ActiveInstance(), nullptr);
}

namespace {

/// A sun template authored with its single-instance behaviour.
struct AuthoredSuns : testing::Test {
    Tarnvale::Testing::TempDir dir;
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager manager;
    // Declared after the directory, registries and manager it is built from, so it is destroyed
    // before them.
    std::unique_ptr<Engine::ContentDatabase> content;
    std::shared_ptr<SingleInstanceService<Engine::Light>> service = std::make_shared<SingleInstanceService<Engine::Light>>();
    Engine::DiContainer container;

    AuthoredSuns() {
        Engine::RegisterRenderTypes(components, assets);
        // The name must match the "type" written in the template below, and it has to be
        // registered before that template is loaded.
        components.Register<Tarnvale::Utils::SingleInstanceLight>("SingleInstanceLight");
        std::filesystem::create_directories(dir.Path() / "templates");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the database is created. "_component" names the template's own object, a reference that
        // each copy has to resolve to itself.
        std::ofstream(dir.Path() / "templates" / "Sun.template.json")
            << R"({"name": "Sun", "components": [{"type": "Light"}, {"type": "SingleInstanceLight", "_component": "Sun"}]})";
        content = std::make_unique<Engine::ContentDatabase>(dir.Path(), components, assets, manager);
        container.Bind<SingleInstanceService<Engine::Light>>().FromInstance(service);
    }
    ~AuthoredSuns() override { service->Dispose(); }

    Engine::Light* Start(Engine::Scene& scene) {
        // Passing the container lets the new copy receive the service before the tick below starts
        // it.
        GameObject* sun = GameObject::Instantiate(*content->LoadTemplate("Sun"), scene, &container);
        manager.TickUpdate();
        return sun->GetComponent<Engine::Light>();
    }
};

} // namespace

TEST_F(AuthoredSuns, TheSunOfTheSceneLoadedLastShinesAndTheOneBeforeTakesOverWhenItGoes) {
    Engine::Scene* level = manager.CreateScene("Level");
    Engine::Scene* overlay = manager.CreateScene("Overlay");
    Engine::Light* first = Start(*level);
    Engine::Light* second = Start(*overlay);
    // If a copy still pointed to the light of the template or of another copy, the service would
    // switch the wrong light and the checks below would mean little.
    ASSERT_EQ(first->GetGameObject()->GetComponent<Tarnvale::Utils::SingleInstanceLight>()->ManagedComponent(), first)
        << "each copy manages its own light";
    EXPECT_FALSE(first->Enabled());
    // The suns stand in different scenes but share one service, so starting the second turns off
    // the first across scenes.
    EXPECT_EQ(Engine::Light::Sun(), second);
    GameObject::Destroy(second->GetGameObject());
    manager.TickEndOfFrame();
    EXPECT_TRUE(first->Enabled());
    EXPECT_EQ(Engine::Light::Sun(), first);
}
