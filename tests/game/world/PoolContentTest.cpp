/*
 * Loads pools from JSON templates in a temporary content folder, to check that authored fields
 * reach the pool components and that bad ones stop the load. Each test passes a JSON fragment for
 * the children of the Pools object, which the fixture pastes into a level template beside fixed
 * crate and barrel templates. The good case instantiates the level and pops objects from three
 * kinds of pool. The bad cases stop at LoadTemplate and check the text of the error.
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
#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/core/pools/level/TextToastsPool.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldRegistration.h"
#include "game/world/pools/PickupablesPool.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

constexpr const char* kCrateGuid = "5b1e7a30c2d94f60a8b3c4d5e6f70812";

/// A content folder with a crate and a barrel template, a crate id, and a level template whose
/// `Pools` object holds the pools given to it.
struct PoolContent {
    // Members are destroyed in reverse order, so the database goes before the registries, scene
    // manager and folder it was built with.
    TempDir dir;
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    std::unique_ptr<Engine::ContentDatabase> content;

    // The argument is raw JSON: objects separated by commas, without the brackets around them.
    explicit PoolContent(const std::string& poolsChildren) {
        World::RegisterWorldTypes(components, assets);
        Write("data/Crate.asset.json", std::string(R"({"type": "WorldObjectId", "guid": ")") + kCrateGuid + R"("})");
        // A real asset that is not an id; a bad case below uses its guid as a key to get an error
        // about the kind of asset rather than a missing one.
        Write("data/Catalogue.asset.json", R"({"type": "WorldObjectsData", "guid": "00000000000000000000000000000abd", "_data": []})");
        Write("templates/Crate.template.json", std::string(R"({"components": [
            {"type": "WorldObjectIdProvider", "_id": ")") + kCrateGuid + R"("}, {"type": "WorldObjectFlow"}]})");
        // Has no WorldObjectIdProvider, unlike the crate, so the screen lookup can tell the two
        // templates apart.
        Write("templates/Barrel.template.json", R"({"components": [{"type": "WorldObjectFlow"}]})");
        Write("templates/Level.template.json", R"({"children": [{"name": "Pools", "children": [)" + poolsChildren + "]}]}");
        content = std::make_unique<Engine::ContentDatabase>(dir.Path(), components, assets, scenes);
    }

    // Creates the folders first, because ofstream does not. The stream is a temporary, so the file
    // is flushed and closed before the method returns.
    void Write(const std::string& relativePath, const std::string& text) {
        const auto path = dir.Path() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
};

std::shared_ptr<World::WorldObjectId> CrateId() {
    return World::WorldObjectId::CreateWorldObjectWithGuid(*Core::Guid::TryParse(kCrateGuid));
}

TEST(PoolContent, ALevelTemplateAuthorsPlainTypedAndKeyedPoolsByTemplateName) {
    PoolContent level(std::string(R"(
        {"name": "Toasts", "components": [{"type": "TextToastsPool", "_template": "Crate", "_prewarmAmount": 2}]},
        {"name": "Screens", "components": [{"type": "ScreensPool", "_bindings": ["Barrel", "Crate"], "_prewarmAmount": 1}]},
        {"name": "Pickups", "components": [{"type": "PickupablesPool", "_prewarmAmount": 3,
            "_bindings": [{"_key": ")") + kCrateGuid + R"(", "_template": "Crate"}]}]})");
    Engine::Scene* scene = level.scenes.CreateScene("Level");
    Engine::GameObject* root = Engine::GameObject::Instantiate(*level.content->LoadTemplate("Level"), *scene);
    Engine::Transform* pools = root->GetTransform()->Find("Pools");
    ASSERT_NE(pools, nullptr);
    Engine::GameObject* crate = level.content->LoadTemplate("Crate");

    auto* toasts = pools->Find("Toasts")->GetGameObject()->GetComponent<Pools::TextToastsPool>();
    ASSERT_NE(toasts, nullptr);
    // Compares addresses: the pool and a later LoadTemplate call must get the same template
    // object.
    EXPECT_EQ(toasts->Template(), crate);
    EXPECT_EQ(toasts->PrewarmAmount(), 2);
    Engine::GameObject* toast = toasts->Pop(true);
    ASSERT_NE(toast, nullptr);
    EXPECT_NE(toast->GetComponent<World::WorldObjectFlow>(), nullptr);
    EXPECT_TRUE(crate->ActiveSelf()) << "the template keeps its own flag";

    auto* screens = pools->Find("Screens")->GetGameObject()->GetComponent<Pools::ScreensPool>();
    ASSERT_NE(screens, nullptr);
    Engine::DiContainer container;
    screens->Construct(container);
    EXPECT_EQ(screens->PrewarmAmount(), 1);
    // Picks the template by component type. Barrel comes first in the bindings but has no id
    // provider, so taking the first entry would give a view that fails the check below.
    Engine::GameObject* view = screens->Get<World::WorldObjectIdProvider>().Pop(false);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetComponent<World::WorldObjectIdProvider>(), nullptr) << "the crate, second in the list, carries the id";

    auto* pickups = pools->Find("Pickups")->GetGameObject()->GetComponent<World::PickupablesPool>();
    ASSERT_NE(pickups, nullptr);
    ASSERT_EQ(pickups->GetKeys().size(), 1u);
    // Uses Equals on the ids, since CrateId makes its id from the guid and not from the loaded
    // asset.
    EXPECT_TRUE(pickups->GetKeys()[0].Equals(*CrateId()));
    EXPECT_EQ(pickups->PrewarmAmount(), 3);
    Engine::GameObject* pickup = pickups->Get(*CrateId()).Pop(false);
    ASSERT_NE(pickup, nullptr);
    // The crate template is active, so this shows that Pop(false) sets the flag on the copy.
    EXPECT_FALSE(pickup->ActiveSelf());
    EXPECT_NE(pickup->GetComponent<World::WorldObjectIdProvider>(), nullptr);
}

struct BadPoolCase {
    std::string name;
    std::string poolsChildren;
    // Each of these must occur somewhere in the message, beside the file name that the test looks
    // for in every case.
    std::vector<std::string> messageParts;
};

class BadPoolContent : public ::testing::TestWithParam<BadPoolCase> {};

TEST_P(BadPoolContent, FailsAtLoadNamingTheFileAndWhatIsWrong) {
    PoolContent level(GetParam().poolsChildren);
    try {
        // The error must come here, before anything is instantiated. Another exception type would
        // pass the handler by and fail the test.
        level.content->LoadTemplate("Level");
        FAIL() << "the level template must not load";
    } catch (const Engine::FormatException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Level.template.json"), std::string::npos) << message;
        for (const auto& part : GetParam().messageParts)
            EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

// Indices in the expected paths count from 0: _bindings/1 is NoSuchView, the second entry after
// Barrel. Test names may hold just letters, digits and underscores, hence the spelling of the case
// names.
INSTANTIATE_TEST_SUITE_P(
    Pools, BadPoolContent,
    ::testing::Values(
        BadPoolCase{"unknown_view_template",
                    R"({"name": "Screens", "components": [{"type": "ScreensPool", "_bindings": ["Barrel", "NoSuchView"]}]})",
                    {"_bindings/1", "NoSuchView"}},
        BadPoolCase{"unknown_pool_type", R"({"name": "Arrows", "components": [{"type": "NoSuchArrowsPool"}]})",
                    {"NoSuchArrowsPool"}},
        BadPoolCase{"unknown_plain_template",
                    R"({"name": "Toasts", "components": [{"type": "TextToastsPool", "_template": "NoSuchToast"}]})",
                    {"_template", "NoSuchToast"}},
        BadPoolCase{"keyed_binding_without_key",
                    R"({"name": "Pickups", "components": [{"type": "PickupablesPool", "_bindings": [{"_key": null, "_template": "Crate"}]}]})",
                    {"_bindings/0/_key", "may not be null"}},
        BadPoolCase{"keyed_binding_key_of_another_asset",
                    R"({"name": "Pickups", "components": [{"type": "PickupablesPool",
                        "_bindings": [{"_key": "00000000000000000000000000000abd", "_template": "Crate"}]}]})",
                    {"_bindings/0/_key", "not a world object id"}},
        BadPoolCase{"keyed_binding_with_a_stray_field",
                    R"({"name": "Pickups", "components": [{"type": "PickupablesPool",
                        "_bindings": [{"_key": null, "_templat": "Crate"}]}]})",
                    {"_templat"}}),
    [](const ::testing::TestParamInfo<BadPoolCase>& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Testing
