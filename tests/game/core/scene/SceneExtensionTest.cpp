/*
 * Checks how Resolve finds a service for a scene: it goes through the root objects in order, takes
 * the first active scene context and asks that context's container. Each test hands Load a build
 * function, which CodeSceneSource runs when "Level" is loaded, so the scenes are made in code. The
 * contexts bind LevelStartup with differing scope texts, and the text that comes back tells which
 * context answered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/di/IInstaller.h"
#include "engine/di/ResolveException.h"
#include "engine/di/SceneContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ISceneSource.h"
#include "engine/scene/SceneManager.h"
#include "game/core/scene/SceneExtension.h"

using Engine::GameObject;
using Engine::Scene;
using Tarnvale::Utils::SceneExtension::Resolve;

namespace {

/// The start-up service a level scene binds.
struct LevelStartup {
    std::string scope;
};
// No installer binds this type, so resolving it has to fail.
struct Unbound {};

class BindStartupInstaller : public Engine::IInstaller {
public:
    explicit BindStartupInstaller(std::string scope) : _scope(std::move(scope)) {}
    void InstallBindings(Engine::DiContainer& container) override {
        container.Bind<LevelStartup>().FromInstance(std::make_shared<LevelStartup>(LevelStartup{_scope}));
    }

private:
    std::string _scope;
};

class CodeSceneSource : public Engine::ISceneSource {
public:
    std::map<std::string, std::function<void(Scene&)>> scenes;
    bool HasScene(const std::string& name) const override { return scenes.count(name) > 0; }
    // `at` throws for an unknown name, where `[]` would insert an empty function and then call it.
    void BuildScene(const std::string& name, Scene& scene) override { scenes.at(name)(scene); }
};

/// A root object carrying a scene context that binds LevelStartup{scope}; `nested` puts it on a child of the root.
void AddContext(Scene& scene, const std::string& scope, bool active = true, bool nested = false) {
    GameObject* root = scene.CreateGameObject("Root " + scope);
    GameObject* holder = nested ? root->CreateChild("Holder") : root;
    // The flag goes on the holder alone. With `nested` the root stays active, so an inactive
    // context must be recognized on a child too.
    holder->SetActive(active);
    holder->AddComponent<Engine::SceneContext>()->AddInstaller(std::make_shared<BindStartupInstaller>(scope));
}

struct SceneLookup : testing::Test {
    Engine::SceneManager manager;
    CodeSceneSource source;

    SceneLookup() { manager.AddSceneSource(&source); }

    Scene* Load(std::function<void(Scene&)> build) {
        // The build function has to be stored before the load, which looks it up by this name.
        source.scenes["Level"] = std::move(build);
        return manager.LoadSceneNow("Level");
    }
};

} // namespace

TEST_F(SceneLookup, ResolvesFromTheFirstSceneContextInRootOrder) {
    Scene* scene = Load([](Scene& s) {
        s.CreateGameObject("Lights");
        // This context sits on a child and "second" directly on a later root. Checking all roots
        // before their children would wrongly give "second".
        AddContext(s, "first", true, true);
        AddContext(s, "second");
    });
    EXPECT_EQ(Resolve<LevelStartup>(*scene)->scope, "first");
}

TEST_F(SceneLookup, AContextOnAnInactiveObjectIsNotFound) {
    Scene* skipped = Load([](Scene& s) {
        AddContext(s, "hidden", false, true);
        AddContext(s, "shown");
    });
    EXPECT_EQ(Resolve<LevelStartup>(*skipped)->scope, "shown");
}

TEST_F(SceneLookup, ASceneWithoutAnActiveContextFailsNamingTheScene) {
    Scene* scene = Load([](Scene& s) {
        s.CreateGameObject("Lights");
        AddContext(s, "hidden", false);
    });
    try {
        Resolve<LevelStartup>(*scene);
        FAIL() << "resolved without a context";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Scene 'Level' has no active scene context.");
    }
}

TEST_F(SceneLookup, ATypeTheContainerCannotResolveFailsWithItsResolutionError) {
    Scene* scene = Load([](Scene& s) { AddContext(s, "only"); });
    // The scene does have an active context, so the error comes from its container and not from
    // the search for one.
    EXPECT_THROW(Resolve<Unbound>(*scene), Engine::ResolveException);
}
