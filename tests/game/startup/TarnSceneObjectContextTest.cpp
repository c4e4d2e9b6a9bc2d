/*
 * Checks which installers a scene object context runs when its object is instantiated through a
 * container. The test builds a level with installers under the root, on an inactive object and
 * outside the root, and also names a registered one in the authored list. Every installer writes
 * its name to one shared list, so a single comparison shows both which ones ran and in what order.
 */
#include <gtest/gtest.h>

#include "engine/di/ComponentInstaller.h"
#include "engine/di/DiContainer.h"
#include "engine/di/InstallerRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/startup/project/TarnSceneObjectContext.h"

namespace Tarnvale::Testing {
namespace {

std::vector<std::string>& Ran() {
    static std::vector<std::string> ran;
    return ran;
}

class NamedInstaller : public Engine::ComponentInstaller {
public:
    // Declaring the copy constructor suppresses the implicit default one, which AddComponent needs
    // here, so both are spelled out.
    NamedInstaller() = default;
    NamedInstaller(const NamedInstaller&) = default;
    std::string name;
    void InstallBindings(Engine::DiContainer&) override { Ran().push_back(name); }
};

class AuthoredListInstaller : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer&) override { Ran().push_back("authored list"); }
};

TEST(TarnSceneObjectContextTest, RunsTheInstallersOfActiveObjectsUnderItsRootInHierarchyOrderInsteadOfTheAuthoredList) {
    // The list is static and outlives a test, so names left by an earlier run would break the
    // comparison.
    Ran().clear();
    Engine::InstallerRegistry::Register<AuthoredListInstaller>("TarnSceneObjectContextTest.AuthoredList");
    Engine::SceneManager scenes;
    Engine::Scene* scene = scenes.CreateScene("Level");
    Engine::GameObject* level = scenes.TemplateStore().CreateGameObject("Level");
    auto* context = level->AddComponent<Startup::TarnSceneObjectContext>();
    context->SetInstallerNames({"TarnSceneObjectContextTest.AuthoredList"});
    Engine::GameObject* root = level->CreateChild("Installers");
    context->SetInstallersRoot(root->GetTransform());
    auto add = [](Engine::GameObject* object, const char* name) { object->AddComponent<NamedInstaller>()->name = name; };
    add(root, "root");
    Engine::GameObject* first = root->CreateChild("First");
    add(first, "first");
    add(first->CreateChild("Nested"), "nested");
    Engine::GameObject* off = root->CreateChild("Off");
    add(off, "inactive");
    off->SetActive(false);
    add(root->CreateChild("Second"), "second");
    add(level->CreateChild("Elsewhere"), "outside the root");

    Engine::DiContainer sceneContainer;
    Engine::GameObject* copy = sceneContainer.InstantiateGameObject(*level);
    ASSERT_NE(copy->GetComponent<Startup::TarnSceneObjectContext>()->Container(), nullptr);
    EXPECT_EQ(copy->GetScene(), scene);
    EXPECT_EQ(Ran(), (std::vector<std::string>{"root", "first", "nested", "second"}));
    // Registration goes through a static call, not an object of this test, so the name is taken
    // out again by hand.
    Engine::InstallerRegistry::Unregister("TarnSceneObjectContextTest.AuthoredList");
}

} // namespace
} // namespace Tarnvale::Testing
