/*
 * Checks two scene helpers: a property that follows whether a component's object is active, and
 * streams that report when all scenes but one are gone. The Scenes fixture owns a scene manager
 * and a journal to which destroyed objects write, and EndFrame is the step at which unloaded
 * scenes lose their objects. UnloadRecord turns what a stream delivers into text, so order and
 * completion can be compared as lists. The overload taking a scene starts unloading at the call,
 * while the one taking a name waits for a subscriber.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/core/async/BehaviourExtension.h"
#include "game/core/async/ReactiveSceneUnloader.h"

using Engine::GameObject;
using Engine::Scene;
using Engine::SceneManager;
using Engine::Unit;
using namespace Tarnvale::Utils;

namespace {

// Has no behaviour of its own; it only gives the enabled-state property a component to follow.
class Probe : public Engine::Component {};

/// Writes "<object>.OnDestroy" so a test can tell when a scene's objects went.
class DestroyProbe : public Engine::Component {
public:
    // The journal is borrowed, so it must outlive the object that carries this component.
    explicit DestroyProbe(std::vector<std::string>* journal) : _journal(journal) {}

protected:
    void OnDestroy() override { _journal->push_back(GetGameObject()->Name() + ".OnDestroy"); }

private:
    std::vector<std::string>* _journal;
};

struct Scenes : testing::Test {
    // Declared before the manager and so destroyed after it. Objects still alive when the manager
    // goes can then write their last entry.
    std::vector<std::string> journal;
    SceneManager manager;

    Scene* MakeScene(const std::string& name) {
        Scene* scene = manager.CreateScene(name);
        // The root carries the scene's name, so destroying scene Boot leaves "BootRoot.OnDestroy"
        // in the journal.
        scene->CreateGameObject(name + "Root")->AddComponent<DestroyProbe>(&journal);
        return scene;
    }
    void EndFrame() { manager.TickEndOfFrame(); }
    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> names;
        for (Scene* scene : manager.LoadedScenes())
            names.push_back(scene->Name());
        return names;
    }
};

/// Records what one subscription to an unload stream received.
struct UnloadRecord {
    std::vector<std::string> events;
    Engine::DisposablePtr subscription;

    // The callbacks hold this, so a record must not be moved or copied while it is subscribed.
    void Watch(const Engine::Observable<Unit>& stream) {
        subscription = stream.Subscribe([this](const Unit&) { events.push_back("item"); },
                                        [this](std::exception_ptr error) {
                                            try {
                                                // An exception_ptr cannot be inspected directly, so
                                                // it is rethrown to reach its message. Only
                                                // InvalidOperationException becomes an entry;
                                                // another type leaves the handler.
                                                std::rethrow_exception(error);
                                            } catch (const Engine::InvalidOperationException& e) {
                                                events.push_back(std::string("error: ") + e.what());
                                            }
                                        },
                                        [this] { events.push_back("done"); });
    }
};

} // namespace

// ---- CreateEnabledStateProp ----

TEST_F(Scenes, EnabledStatePropFollowsTheObjectsActivation) {
    Scene* scene = manager.CreateScene("Level");
    GameObject* parent = scene->CreateGameObject("Parent");
    GameObject* view = parent->CreateChild("View");
    auto* probe = view->AddComponent<Probe>();
    auto enabled = BehaviourExtension::CreateEnabledStateProp(*probe);
    std::vector<bool> seen;
    auto subscription = enabled->Subscribe([&](const bool& value) { seen.push_back(value); });

    view->SetActive(false);
    view->SetActive(true);
    // Toggling the parent leaves the view's own flag untouched, so the property has to follow the
    // activation that results from the whole hierarchy.
    parent->SetActive(false);
    parent->SetActive(true);

    // The first true is the current value, delivered on subscribing. The other four come from the
    // SetActive calls, one each.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_TRUE(enabled->Value());
}

TEST_F(Scenes, EnabledStatePropStartsFromTheStateAtTheCall) {
    Scene* scene = manager.CreateScene("Level");
    GameObject* hidden = scene->CreateGameObject("Hidden");
    hidden->SetActive(false);
    // The component is added while its object is inactive. The property must start at false and
    // still notice the first activation.
    auto* probe = hidden->AddComponent<Probe>();
    auto enabled = BehaviourExtension::CreateEnabledStateProp(*probe);
    EXPECT_FALSE(enabled->Value());
    hidden->SetActive(true);
    EXPECT_TRUE(enabled->Value());
}

TEST_F(Scenes, TwoPropsOfOneComponentShareOneWatcherAndADroppedOneIsLetGo) {
    Scene* scene = manager.CreateScene("Level");
    GameObject* view = scene->CreateGameObject("View");
    auto* probe = view->AddComponent<Probe>();
    auto first = BehaviourExtension::CreateEnabledStateProp(*probe);
    // Counted after the first property exists, so its watcher is included. The second property
    // must not add another component.
    const auto components = view->ComponentCount();
    auto second = BehaviourExtension::CreateEnabledStateProp(*probe);
    // The shared watcher must stop feeding the dropped property without losing the one that
    // remains.
    first.reset();
    view->SetActive(false);
    EXPECT_FALSE(second->Value());
    EXPECT_EQ(view->ComponentCount(), components);
}

// ---- UnloadAllScenesExcept ----

TEST_F(Scenes, UnloadKeepsTheGivenSceneAndPublishesWhenTheOthersAreDestroyed) {
    MakeScene("Boot");
    Scene* level = MakeScene("Level");
    MakeScene("Overlay");
    UnloadRecord record;

    auto stream = ReactiveSceneUnloader::UnloadAllScenesExcept(*level);
    record.Watch(stream);
    // Writes to the same journal as the destroyed objects, which is what lets the test place the
    // item after both OnDestroy entries. The record has a list of its own and could not show that.
    auto ordering = stream.Subscribe([this](const Unit&) { journal.push_back("item"); });

    // The unloads start at the call, before any frame.
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Level"});
    // The scenes have left the loaded list by now, but their objects are destroyed at the end of
    // the frame, so nothing has been published yet.
    EXPECT_TRUE(record.events.empty());
    EndFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"BootRoot.OnDestroy", "OverlayRoot.OnDestroy", "item"}));
    EXPECT_EQ(record.events, (std::vector<std::string>{"item", "done"}));
    // Only Level is left, so there is nothing to wait for and a new stream finishes while it is
    // being subscribed to.
    UnloadRecord late;
    late.Watch(ReactiveSceneUnloader::UnloadAllScenesExcept(*level));
    EXPECT_EQ(late.events, (std::vector<std::string>{"item", "done"}));
}

TEST_F(Scenes, UnloadStartsWithoutASubscriber) {
    MakeScene("Boot");
    Scene* level = MakeScene("Level");
    auto stream = ReactiveSceneUnloader::UnloadAllScenesExcept(*level);
    EndFrame();
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Level"});
    UnloadRecord record;
    // The unload finished before this subscription. The stream must keep its result and hand it to
    // a late subscriber.
    record.Watch(stream);
    EXPECT_EQ(record.events, (std::vector<std::string>{"item", "done"}));
}

TEST_F(Scenes, UnloadWithOnlyTheGivenSceneLoadedPublishesAtOnce) {
    Scene* level = MakeScene("Level");
    UnloadRecord record;
    // No EndFrame follows: with no other scene to unload, the item and the completion arrive
    // within Subscribe.
    record.Watch(ReactiveSceneUnloader::UnloadAllScenesExcept(*level));
    EXPECT_EQ(record.events, (std::vector<std::string>{"item", "done"}));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Level"});
}

TEST_F(Scenes, UnloadByNameWaitsForTheSubscription) {
    MakeScene("Boot");
    MakeScene("Level");
    auto stream = ReactiveSceneUnloader::UnloadAllScenesExcept(manager, "Level");
    // A whole frame passes without a subscriber, and both scenes must still be loaded.
    EndFrame();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Boot", "Level"}));

    UnloadRecord record;
    record.Watch(stream);
    // Subscribing takes Boot off the loaded list at once; the item follows after the end of the
    // frame.
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Level"});
    EndFrame();
    EXPECT_EQ(record.events, (std::vector<std::string>{"item", "done"}));
}

namespace {

// The scene list is used twice: it is what gets loaded, and it is also what must still be loaded
// after the failure.
struct BadNameCase {
    std::string name;
    std::vector<std::string> scenes;
    std::string except;
    std::string error;
};

class UnloadByBadName : public Scenes, public testing::WithParamInterface<BadNameCase> {};

} // namespace

TEST_P(UnloadByBadName, FailsAtSubscriptionAndUnloadsNothing) {
    for (const auto& name : GetParam().scenes)
        MakeScene(name);
    UnloadRecord record;
    // The bad name is reported through the stream's error callback and not thrown at the call. The
    // error ends the stream, so neither an item nor a completion may follow.
    record.Watch(ReactiveSceneUnloader::UnloadAllScenesExcept(manager, GetParam().except));
    // Gives an unload started by mistake the chance to destroy objects, which would show in the
    // journal.
    EndFrame();
    EXPECT_EQ(record.events, std::vector<std::string>{"error: " + GetParam().error});
    EXPECT_EQ(LoadedNames(), GetParam().scenes);
    EXPECT_TRUE(journal.empty());
}

// Names must match exactly, including case, and must match a single scene. With two scenes named
// Level the choice is ambiguous, so the request fails and both stay loaded.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnloadByBadName,
    testing::Values(BadNameCase{"unknown", {"Boot", "Level"}, "Menu", "No loaded scene is named 'Menu'."},
                    BadNameCase{"case_differs", {"Boot", "Level"}, "level", "No loaded scene is named 'level'."},
                    BadNameCase{"two_match", {"Level", "Level"}, "Level", "2 loaded scenes are named 'Level'."}),
    [](const auto& info) { return info.param.name; });
