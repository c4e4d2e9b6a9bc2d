/*
 * Loads every shipped template and checks that each spawner in it has an active child to spawn at.
 * The test registers the game's types, walks the templates folder, turns each file name into a
 * template name and hands every spawner it finds to one helper. A failure names the file and the
 * spawner, and the walk goes on, so one run can report several.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/interaction/spawners/WorldObjectsSpawnerBase.h"
#include "game/startup/GameStartup.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

namespace fs = std::filesystem;

/// True when some descendant of `object` is active: a spawn point the spawner can use.
bool HasActiveDescendant(const Engine::GameObject& object) {
    const Engine::Transform* transform = object.GetTransform();
    for (int i = 0; i < transform->ChildCount(); ++i) {
        const Engine::GameObject* child = transform->GetChild(i)->GetGameObject();
        if (child->ActiveSelf())
            return true;
    }
    return false;
}

// Without a spawn point every frame's spawn attempt fails and is logged.
TEST(SpawnerContent, EveryShippedSpawnerHasASpawnPoint) {
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    Startup::GameStartup::RegisterContentTypes(components, assets);
    Engine::ContentDatabase content(SourceDir() / "content", components, assets, scenes);

    int templates = 0;
    for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "content" / "templates")) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".template.json";
        // The size test also drops a file named only ".template.json", which would leave an empty
        // template name. "Mines.template.json" has 19 characters, less 14 for the suffix, so
        // "Mines" is loaded.
        if (!entry.is_regular_file() || file.size() <= suffix.size() || !file.ends_with(suffix))
            continue;
        ++templates;
        Engine::GameObject* root = content.LoadTemplate(file.substr(0, file.size() - suffix.size()));
        std::vector<Gameplay::Interaction::WorldObjectsSpawnerBase*> spawners;
        root->GetComponentsInChildren(spawners, true);
        for (const auto* spawner : spawners)
            EXPECT_TRUE(HasActiveDescendant(*spawner->GetGameObject()))
                << file << ": spawner '" << spawner->GetGameObject()->Name() << "' has no spawn point";
    }
    // With zero templates the loop would pass without checking anything. This counts templates,
    // not spawners.
    EXPECT_GT(templates, 0);
}

} // namespace
} // namespace Tarnvale::Testing
