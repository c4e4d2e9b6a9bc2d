/*
 * Drives scene loading with a source whose scenes are built by lambdas, and follows it through a
 * journal of component hooks. LoadScene returns an operation that the frame ticks carry out, while
 * LoadSceneNow has the scene ready on return. The tests cover replacing and adding scenes, builds
 * that throw, names without a scene, and the order of installing, injecting and waking.
 */
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/scene/IInjectionContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ISceneSource.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using Tarnvale::Testing::Recorder;

namespace {

// BuildScene looks the name up with at(), which throws for a missing key, so a name has to pass
// HasScene first.
struct CodeSource : ISceneSource {
    std::map<std::string, std::function<void(Scene&)>> builders;
    bool HasScene(const std::string& name) const override { return builders.count(name) > 0; }
    void BuildScene(const std::string& name, Scene& scene) override { builders.at(name)(scene); }
};

struct LoadFixture {
    // The journal and the source stand before the manager so that they outlive it: recorded
    // components write to the one, and the manager is handed a pointer to the other.
    std::vector<std::string> journal;
    CodeSource source;
    SceneManager manager;
    LoadFixture() {
        manager.AddSceneSource(&source);
        // The name is captured by value because the builder runs long after the loop variable is
        // gone. Capturing this ties the builders to the fixture's address.
        for (std::string name : {"Level_1", "Level_2"})
            source.builders[name] = [this, name](Scene& scene) {
                // With no update kinds requested the journal still gets Start, but no Update or
                // LateUpdate lines.
                scene.CreateGameObject(name + "_Root")->AddComponent<Recorder>(&journal, UpdateKind::None);
            };
        // Throws only after an object with a Recorder exists, so a failed load has something half
        // built to throw away.
        source.builders["Broken"] = [this](Scene& scene) {
            scene.CreateGameObject("Half")->AddComponent<Recorder>(&journal, UpdateKind::None);
            throw FormatException("Broken.scene.json: /objects/0: expected an object");
        };
    }
    void Frame() {
        manager.TickUpdate();
        manager.TickLateUpdate();
        manager.TickEndOfFrame();
    }
};

TEST(SceneLoad, SingleModeReplacesScenesAFrameApartAndKeepsSurvivors) {
    LoadFixture f;
    f.manager.LoadSceneNow("Level_1");
    Scene* first = f.manager.GetSceneByName("Level_1");
    GameObject* keeper = first->CreateGameObject("Keeper");
    keeper->AddComponent<Recorder>(&f.journal, UpdateKind::None);
    f.manager.DontDestroyOnLoad(keeper);
    // Drops the lines written while loading. Neither object has started yet, so both Start lines
    // still turn up in the next frame.
    f.journal.clear();

    auto op = f.manager.LoadScene("Level_2");
    f.Frame(); // the end of this frame unloads Level_1
    EXPECT_EQ(f.journal, (std::vector<std::string>{"Level_1_Root.Start", "Keeper.Start", "Level_1_Root.OnDisable",
                                                   "Level_1_Root.OnDestroy"}));
    EXPECT_FALSE(op->IsDone());
    // Between the two frames the list is empty: the old scene is gone, the new one isn't built,
    // and the scene holding Keeper isn't listed.
    EXPECT_TRUE(f.manager.LoadedScenes().empty());
    f.journal.clear();
    f.Frame(); // the next frame builds Level_2
    ASSERT_TRUE(op->Succeeded());
    EXPECT_EQ(op->GetScene()->Name(), "Level_2");
    EXPECT_EQ(f.manager.ActiveScene(), op->GetScene());
    // Start follows in the same frame, so the scene has to be built before that frame starts its
    // components.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"Level_2_Root.Awake", "Level_2_Root.OnEnable",
                                                   "Level_2_Root.Start"}));
    EXPECT_FALSE(keeper->IsDestroyed());
    EXPECT_EQ(keeper->GetScene(), &f.manager.DontDestroyOnLoadScene());
    // The two are Keeper and Level_2_Root, so the search reaches the surviving scene as well.
    EXPECT_EQ(f.manager.FindObjectsOfType<Recorder>().size(), 2u);
}

TEST(SceneLoad, AdditiveKeepsTheLoadedScenes) {
    LoadFixture f;
    f.manager.LoadSceneNow("Level_1");
    auto op = f.manager.LoadScene("Level_2", LoadSceneMode::Additive);
    // One frame is enough here, where replacing took two, since nothing has to be unloaded first.
    f.Frame();
    ASSERT_TRUE(op->Succeeded());
    ASSERT_EQ(f.manager.LoadedScenes().size(), 2u);
    EXPECT_EQ(f.manager.LoadedScenes()[0]->Name(), "Level_1");
}

TEST(SceneLoad, AFailedBuildKeepsNothingAndRunsNoHooks) {
    LoadFixture f;
    Tarnvale::Testing::LogCapture log;
    auto op = f.manager.LoadScene("Broken", LoadSceneMode::Additive);
    f.Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_NE(op->Error().find("Broken.scene.json: /objects/0: expected an object"), std::string::npos);
    EXPECT_TRUE(f.manager.LoadedScenes().empty());
    // Half carries a Recorder, so an Awake during the build or an OnDestroy during the cleanup
    // would show up here.
    EXPECT_TRUE(f.journal.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Broken' couldn't be loaded"));
    // The immediate load returns no operation that could hold the error, so the exception reaches
    // the caller.
    EXPECT_THROW(f.manager.LoadSceneNow("Broken"), FormatException);
    EXPECT_TRUE(f.manager.LoadedScenes().empty());
}

TEST(SceneLoad, UnknownSceneFailsAtOnceAndUnloadsNothing) {
    LoadFixture f;
    f.manager.LoadSceneNow("Level_1");
    auto op = f.manager.LoadScene("Nowhere");
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    // A frame has to pass to show that the refused load left no unloading of Level_1 behind.
    f.Frame();
    EXPECT_EQ(f.manager.LoadedScenes().size(), 1u);
}

struct IntResolver : IResolver {
    std::shared_ptr<int> value = std::make_shared<int>(42);
    // Throws for a type that isn't bound, whereas TryResolveUntyped answers the same case with
    // null.
    std::shared_ptr<void> ResolveUntyped(std::type_index type) override {
        if (type != typeid(int))
            throw KeyNotFoundException("nothing bound");
        return value;
    }
    std::shared_ptr<void> TryResolveUntyped(std::type_index type) override {
        return type == typeid(int) ? value : nullptr;
    }
};

// Owns the container and gives the scene a bare pointer to it, so the container must live for as
// long as the scene resolves through it.
struct TestSceneContext : Component, IInjectionContext {
    explicit TestSceneContext(std::vector<std::string>* j = nullptr) : journal(j) {}
    std::vector<std::string>* journal;
    std::shared_ptr<IntResolver> container;
    void Install(IResolver*) override {
        container = std::make_shared<IntResolver>();
        GetGameObject()->GetScene()->SetResolver(container.get());
        journal->push_back("context installs");
    }
    IResolver* ContextResolver() override { return container.get(); }
    bool IsSceneWide() const override { return true; }
};

struct NeedsInt : Recorder {
    using Recorder::Recorder;
    int value = 0;
    void Inject(IResolver& r) override {
        value = *r.Resolve<int>();
        Write("Inject");
    }
};

TEST(SceneLoad, SceneContextInstallsThenEveryObjectIsInjectedThenAwakes) {
    LoadFixture f;
    f.source.builders["Injected"] = [&f](Scene& scene) {
        GameObject* early = scene.CreateGameObject("Early");
        early->AddComponent<NeedsInt>(&f.journal, UpdateKind::None);
        early->CreateChild("Hidden")->SetActive(false);
        early->ChildAt(0)->AddComponent<NeedsInt>(&f.journal, UpdateKind::None);
        // Created last yet expected to install first, so the order below can't come from creation
        // order.
        scene.CreateGameObject("Context")->AddComponent<TestSceneContext>(&f.journal);
    };
    Scene* scene = f.manager.LoadSceneNow("Injected");
    // Hidden is injected like Early but, being inactive, gets no Awake or OnEnable. Both
    // injections come before the first Awake, so Awake can rely on injected values.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"context installs", "Early.Inject", "Hidden.Inject", "Early.Awake",
                                                   "Early.OnEnable"}));
    EXPECT_EQ(scene->Find("Early")->GetComponent<NeedsInt>()->value, 42);
    // Hidden has no context of its own, so the lookup ends at the scene's resolver.
    EXPECT_EQ(scene->Find("Early/Hidden")->FindResolver(), scene->Resolver());
}

TEST(SceneLoad, RootsKeepTheirOrder) {
    LoadFixture f;
    Scene* scene = f.manager.CreateScene("S");
    for (const char* name : {"c", "a", "b"})
        scene->CreateGameObject(name);
    // Moves b from index 2 to the front and leaves the others in order: c, a, b becomes b, c, a.
    scene->GetRootGameObjects()[2]->GetTransform()->SetAsFirstSibling();
    std::vector<std::string> names;
    for (GameObject* root : scene->GetRootGameObjects())
        names.push_back(root->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "a"}));
}

} // namespace
