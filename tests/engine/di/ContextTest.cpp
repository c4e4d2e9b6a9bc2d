/*
 * Exercises the nested scopes of dependency injection: run-wide project, scene and game object,
 * each with its own container. The fixture builds scenes and templates in code, and services and
 * components append to one shared journal, so a test proves order by comparing its lines. Loading
 * a scene runs the installers, injects components through Construct, initialises services and then
 * wakes the components. Tests that load the Level scene call MakeProject first, because the
 * journal its consumer asks for is bound there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/di/ComponentInstaller.h"
#include "engine/di/Construct.h"
#include "engine/di/GameObjectContext.h"
#include "engine/di/InstallerRegistry.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SceneContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ISceneSource.h"
#include "engine/scene/SceneManager.h"

namespace Engine {
namespace {

using testing::HasSubstr;

// Shared by pointer between the services and components of every scope, so their relative order
// can be read from one list.
struct ContextJournal {
    std::vector<std::string> lines;
};

/// A named value, so a test can tell which scope served a resolve.
struct Origin {
    std::string scope;
};

/// A service that reports when its scope initialises and disposes it.
class ScopedService : public IInitializable, public IDisposable {
public:
    using Inject = Engine::Inject<ContextJournal>;
    // The journal comes from the Inject list; the name is no service and is supplied by
    // WithArguments at the binding.
    ScopedService(std::shared_ptr<ContextJournal> journal, std::string name)
        : _journal(std::move(journal)), _name(std::move(name)) {}
    void Initialize() override { _journal->lines.push_back("init " + _name); }
    void Dispose() override { _journal->lines.push_back("dispose " + _name); }

private:
    std::shared_ptr<ContextJournal> _journal;
    std::string _name;
};

/// A component that takes its services by method injection and records the order of its hooks.
class ContextConsumer : public Component {
public:
    // Uses both pointers at once, so a missing binding has to fail the injection before this body
    // runs.
    void Construct(std::shared_ptr<ContextJournal> journal, std::shared_ptr<Origin> origin) {
        _journal = std::move(journal);
        _origin = std::move(origin);
        _journal->lines.push_back("construct " + _origin->scope);
    }
    TARN_INJECT_CONSTRUCT()

    const std::shared_ptr<Origin>& GetOrigin() const { return _origin; }

protected:
    // The journal stays null until Construct has run, so a consumer that wakes without injection
    // records nothing.
    void Awake() override {
        if (_journal)
            _journal->lines.push_back("awake");
    }

private:
    std::shared_ptr<ContextJournal> _journal;
    std::shared_ptr<Origin> _origin;
};

/// A run-wide scene object that an installer binds as an instance (a loading screen, say).
class Screen : public Component {};

/// Binds the screen that sits beside it in the run-wide template.
class ScreenInstaller : public ComponentInstaller {
public:
    void InstallBindings(DiContainer& container) override {
        // Binds the component found under the installer's own object, so the container and the
        // hierarchy share one screen that can be compared by address.
        container.Bind<Screen>().FromComponent(GetGameObject()->GetComponentInChildren<Screen>(true));
        // The scene's ScopedService needs a journal too, and LevelSceneInstaller binds none, so
        // the scene gets this one from its parent.
        container.Bind<ContextJournal>();
        container.Bind<Origin>().FromInstance(std::make_shared<Origin>(Origin{"project"}));
    }
};

/// Takes every Origin visible from its scope.
class OriginList : public Component {
public:
    // The vector parameter asks for every visible binding instead of a single one, so several
    // Origins are no error here. Their order is kept in scopes: nearest scope first.
    void Construct(std::vector<std::shared_ptr<Origin>> origins, std::shared_ptr<Screen> screen) {
        for (auto& origin : origins)
            scopes.push_back(origin->scope);
        // Kept as a raw pointer for comparing addresses; it does not keep the screen alive.
        this->screen = screen.get();
    }
    TARN_INJECT_CONSTRUCT()

    std::vector<std::string> scopes;
    Screen* screen = nullptr;
};

/// An installer made in code: binds what the lambda says.
class LambdaInstaller : public IInstaller {
public:
    explicit LambdaInstaller(std::function<void(DiContainer&)> install) : _install(std::move(install)) {}
    void InstallBindings(DiContainer& container) override { _install(container); }

private:
    std::function<void(DiContainer&)> _install;
};

// Tags an Origin and a service with "object". BindInterfacesTo puts the service under
// IInitializable and IDisposable, which is what makes the object's container initialise and
// dispose it.
class ObjectScopeInstaller : public ComponentInstaller {
public:
    void InstallBindings(DiContainer& container) override {
        container.Bind<Origin>().FromInstance(std::make_shared<Origin>(Origin{"object"}));
        container.BindInterfacesTo<ScopedService>().WithArguments(std::string("object"));
    }
};

// Registered by type under a string name, unlike LambdaInstaller, which is handed over as an
// instance and can carry captured state.
class LevelSceneInstaller : public IInstaller {
public:
    void InstallBindings(DiContainer& container) override {
        container.Bind<Origin>().FromInstance(std::make_shared<Origin>(Origin{"scene"}));
        container.BindInterfacesTo<ScopedService>().WithArguments(std::string("scene"));
    }
};

/// Scenes built by code: each name maps to a function that fills the scene.
class CodeSceneSource : public ISceneSource {
public:
    std::map<std::string, std::function<void(Scene&)>> scenes;
    bool HasScene(const std::string& name) const override { return scenes.count(name) > 0; }
    // Throws std::out_of_range for an unknown name, so HasScene has to be asked first.
    void BuildScene(const std::string& name, Scene& scene) override { scenes.at(name)(scene); }
};

struct ContextFixture : testing::Test {
    SceneManager manager;
    CodeSceneSource source;
    std::shared_ptr<ContextJournal> journal = std::make_shared<ContextJournal>();

    // Runs for each test, so the same installer is registered again and again; the registry
    // accepts that as long as the name keeps its type.
    ContextFixture() {
        InstallerRegistry::Register<LevelSceneInstaller>("LevelSceneInstaller");
        // The manager gets the address of the source, so scenes a test adds to the map later are
        // found as well.
        manager.AddSceneSource(&source);
        // A level: a scene context that runs the installers the scene names, and one consumer.
        source.scenes["Level"] = [](Scene& scene) {
            scene.SetContextInstallers({"LevelSceneInstaller"});
            scene.CreateGameObject("SceneContext")->AddComponent<SceneContext>();
            scene.CreateGameObject("ContextConsumer")->AddComponent<ContextConsumer>();
        };
    }

    // Creates the run-wide scope without a template, from a single installer. The fixture's own
    // journal is bound as an instance, so whatever the containers build writes to the list the
    // test reads.
    ProjectContext* MakeProject() {
        // A local copy lets the lambda hold the shared pointer itself instead of capturing the
        // fixture.
        auto journalRef = journal;
        return ProjectContext::Create(manager, {}, {std::make_shared<LambdaInstaller>([journalRef](DiContainer& c) {
                                          c.Bind<ContextJournal>().FromInstance(journalRef);
                                          c.Bind<Origin>().FromInstance(std::make_shared<Origin>(Origin{"project"}));
                                          c.BindInterfacesTo<ScopedService>().WithArguments(std::string("project"));
                                      })});
    }

    /// A template in the store: a context root with an installer and a consumer child.
    GameObject* MakeObjectTemplate() {
        GameObject* root = manager.TemplateStore().CreateGameObject("Template");
        root->AddComponent<GameObjectContext>();
        root->AddComponent<ObjectScopeInstaller>();
        // The consumer sits on a child, so a copy shows that injection from the context reaches
        // below its root.
        root->CreateChild("Child")->AddComponent<ContextConsumer>();
        return root;
    }

    // Works only for scenes that hold an object of this name with the component on it, as Level
    // does; the result of Find is used unchecked.
    static ContextConsumer* ConsumerIn(Scene& scene) {
        return scene.Find("ContextConsumer")->GetComponent<ContextConsumer>();
    }
};

TEST_F(ContextFixture, ProjectScopeInitialisesAndServesObjectsWithoutAContext) {
    MakeProject();
    // The project's services are initialised as part of Create, before any scene is loaded.
    EXPECT_EQ(journal->lines, std::vector<std::string>{"init project"});
    ASSERT_NE(manager.RootResolver(), nullptr);
    EXPECT_EQ(manager.RootResolver()->Resolve<Origin>()->scope, "project");
}

TEST_F(ContextFixture, SceneContextRunsTheNamedInstallersAsAChildOfTheProject) {
    MakeProject();
    Scene* scene = manager.LoadSceneNow("Level");
    // Both scopes bind an Origin; the scene's own one hides the project's.
    EXPECT_EQ(ConsumerIn(*scene)->GetOrigin()->scope, "scene");
    ASSERT_NE(scene->Resolver(), nullptr);
    // Only the project binds the journal, so the same pointer coming from the scene's resolver
    // proves that the lookup went on to the parent.
    EXPECT_EQ(scene->Resolver()->Resolve<ContextJournal>(), journal);
}

TEST_F(ContextFixture, MethodInjectionRunsBeforeAwakeAndInitializeAfterIt) {
    MakeProject();
    // Creating the project already wrote "init project", which would otherwise lead the list
    // compared below.
    journal->lines.clear();
    manager.LoadSceneNow("Level");
    // Initialize falls between the two hooks: Construct may keep its services but meets them
    // uninitialised, while Awake can rely on them.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"construct scene", "init scene", "awake"}));
}

TEST_F(ContextFixture, ObjectContextIsAChildOfTheContainerThatInstantiatesIt) {
    MakeProject();
    Scene* scene = manager.LoadSceneNow("Level");
    manager.SetActiveScene(scene);
    // The container that instantiates the template becomes the parent of the copy's own container,
    // whatever the template was built in. The cast reaches InstantiateGameObject on the scene's
    // resolver.
    GameObject* copy = static_cast<DiContainer*>(scene->Resolver())->InstantiateGameObject(*MakeObjectTemplate());
    auto* consumer = copy->GetComponentInChildren<ContextConsumer>();
    EXPECT_EQ(consumer->GetOrigin()->scope, "object");
    auto* context = copy->GetComponent<GameObjectContext>();
    EXPECT_EQ(context->Container()->Parent(), scene->Resolver());
    // Bound two levels up, in the project, so this lookup passes through the object and scene
    // containers.
    EXPECT_EQ(context->Container()->Resolve<ContextJournal>(), journal);
}

TEST_F(ContextFixture, ScopesAreDisposedInnermostFirst) {
    MakeProject();
    Scene* scene = manager.LoadSceneNow("Level");
    manager.SetActiveScene(scene);
    static_cast<DiContainer*>(scene->Resolver())->InstantiateGameObject(*MakeObjectTemplate());
    // Drops the construct, init and awake lines, leaving only what the unload writes.
    journal->lines.clear();
    manager.UnloadScene(scene);
    manager.TickEndOfFrame();
    // The object scope goes first because its services may still use those of the scene around it.
    // The project outlives the level, so no "dispose project" line appears.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"dispose object", "dispose scene"}));
}

TEST_F(ContextFixture, AMissingServiceFailsTheLoadNamingTheComponent) {
    // This scene has no SceneContext, so its consumer is injected from the project, which here
    // binds a journal but no Origin.
    source.scenes["Broken"] = [](Scene& scene) { scene.CreateGameObject("ContextConsumer")->AddComponent<ContextConsumer>(); };
    ProjectContext::Create(manager, {}, {std::make_shared<LambdaInstaller>([](DiContainer& c) { c.Bind<ContextJournal>(); })});
    try {
        manager.LoadSceneNow("Broken");
        FAIL() << "expected the load to fail";
    } catch (const ResolveException& error) {
        // Both the missing type and the component that asked are matched by full type name, so
        // moving or renaming either type changes the expected text.
        EXPECT_THAT(error.what(), HasSubstr("No binding for 'Engine::(anonymous namespace)::Origin'"));
        EXPECT_THAT(error.what(), HasSubstr("needed by 'Engine::(anonymous namespace)::ContextConsumer'"));
    }
}

TEST_F(ContextFixture, AnUnknownInstallerNameFailsTheLoadNamingIt) {
    source.scenes["Typo"] = [](Scene& scene) {
        scene.SetContextInstallers({"NoSuchInstaller"});
        scene.CreateGameObject("SceneContext")->AddComponent<SceneContext>();
    };
    MakeProject();
    try {
        manager.LoadSceneNow("Typo");
        FAIL() << "expected the load to fail";
    } catch (const KeyNotFoundException& error) {
        // The prefix tells which context asked for the installer, not just which name was wrong.
        EXPECT_THAT(error.what(), HasSubstr("SceneContext: Unknown installer 'NoSuchInstaller'."));
    }
}

// Here the run-wide scope comes from a template, so its installer is a component and can bind
// objects that live beside it. MakeProject is not used, and the fixture's journal plays no part.
TEST_F(ContextFixture, ProjectFromATemplateBindsItsOwnObjectsAndInjectsThem) {
    GameObject* root = manager.TemplateStore().CreateGameObject("Project");
    root->AddComponent<ProjectContext>();
    root->AddComponent<ScreenInstaller>();
    root->CreateChild("LoadingScreen")->AddComponent<Screen>();
    root->CreateChild("Lister")->AddComponent<OriginList>();

    ProjectContext* context = ProjectContext::Create(manager, *root);
    auto* screen = context->GetGameObject()->GetComponentInChildren<Screen>();
    // The resolved screen must be the one in the context's own hierarchy, not a second instance
    // made by the container.
    EXPECT_EQ(context->Container()->Resolve<Screen>().get(), screen);
    EXPECT_EQ(context->GetGameObject()->GetComponentInChildren<OriginList>()->screen, screen);

    // A scene's component sees its own scope's bindings first, then the run-wide ones.
    source.scenes["Lists"] = [](Scene& scene) {
        scene.SetContextInstallers({"LevelSceneInstaller"});
        scene.CreateGameObject("SceneContext")->AddComponent<SceneContext>();
        scene.CreateGameObject("Lister")->AddComponent<OriginList>();
    };
    Scene* scene = manager.LoadSceneNow("Lists");
    // LevelSceneInstaller contributes "scene" and ScreenInstaller "project". The scene binds no
    // Screen, so that parameter is served by the project.
    EXPECT_EQ(scene->Find("Lister")->GetComponent<OriginList>()->scopes, (std::vector<std::string>{"scene", "project"}));
}

// The installer's exception reaches the caller, and the manager must not keep the scope, or later
// scenes would get a half-filled parent.
TEST_F(ContextFixture, AFailingInstallerLeavesNoRunWideScope) {
    auto failing = std::make_shared<LambdaInstaller>([](DiContainer&) { throw InvalidOperationException("bad config"); });
    EXPECT_THROW(ProjectContext::Create(manager, {}, {failing}), InvalidOperationException);
    EXPECT_EQ(manager.RootResolver(), nullptr);
}

// Repeating a registration with the same type is harmless, while another type under the name is
// refused rather than replacing the first. The registry is shared by the whole test process, so
// the name is removed at the end.
TEST(InstallerRegistry, ANameTakenByAnotherTypeIsRefused) {
    InstallerRegistry::Register<LevelSceneInstaller>("TakenName");
    InstallerRegistry::Register<LevelSceneInstaller>("TakenName");
    EXPECT_THROW(InstallerRegistry::Register<ObjectScopeInstaller>("TakenName"), ArgumentException);
    InstallerRegistry::Unregister("TakenName");
    EXPECT_FALSE(InstallerRegistry::Contains("TakenName"));
}

} // namespace
} // namespace Engine
