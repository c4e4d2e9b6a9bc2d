/*
 * Checks the guided chain of each shipped level listed at the end. A level's template is loaded,
 * its single runner is found, and the steps are then held against it: ids first, names after. The
 * id check walks the runner's slots, while the name check gathers step components from the whole
 * template, so a step that no slot refers to still has its name checked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/TutorialStepContext.h"
#include "game/startup/GameStartup.h"
#include "game/world/WorldObjectId.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

class TutorialContentTest : public ::testing::TestWithParam<const char*> {};

// A step's id must name its runner (it shares the runner's saved position), and a step's object
// name keys the offers' records, so two siblings of one name would share them.
TEST_P(TutorialContentTest, EachLevelHasOneRunnerWithAnIdWhoseStepsNameItAndHaveUniqueNames) {
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    Startup::GameStartup::RegisterContentTypes(components, assets);
    Engine::ContentDatabase content(SourceDir() / "content", components, assets, scenes);
    Engine::GameObject* root = content.LoadTemplate(GetParam());
    ASSERT_NE(root, nullptr);

    std::vector<Utils::Tutorial::TutorialFlow*> runners;
    root->GetComponentsInChildren(runners, true);
    // Must be fatal: the next line indexes the list.
    ASSERT_EQ(runners.size(), 1u);
    const auto* runner = runners[0];
    ASSERT_NE(runner->TryGetId(), nullptr) << runner->GetGameObject()->Path();
    EXPECT_EQ(runner->StartStep(), 0) << "a shipped level never rewrites the saved step";
    EXPECT_EQ(runner->GetGameObject()->GetTransform()->Parent()->GetGameObject()->Name(), "World");

    for (const auto* slot : runner->Steps()) {
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->Step(), nullptr) << slot->GetGameObject()->Path();
        const auto* id = slot->Step()->Id();
        // A step without an id is accepted; only an id that is set must match the runner's.
        if (id) {
            EXPECT_EQ(id->GetGuid(), runner->TryGetId()->GetGuid()) << slot->GetGameObject()->Path();
        }
    }
    std::vector<Gameplay::Tutorial::TutorialStepBase*> steps;
    root->GetComponentsInChildren(steps, true);
    for (const auto* step : steps) {
        const Engine::Transform* parent = step->GetTransform()->Parent();
        // Counts all siblings, whether or not they are steps, and the step itself is among them,
        // so a unique name counts 1 and one shared with a sibling counts 2.
        std::multiset<std::string> names;
        for (int i = 0; i < parent->ChildCount(); ++i)
            names.insert(parent->GetChild(i)->GetGameObject()->Name());
        EXPECT_EQ(names.count(step->GetGameObject()->Name()), 1u) << step->GetGameObject()->Path();
    }
}

// The level name becomes the test's suffix, where gtest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Levels, TutorialContentTest, ::testing::Values("Level_1", "Level_2", "Mines", "City"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace Tarnvale::Testing
