/*
 * Loads the shipped creature templates from the source tree's content folder and checks how they
 * are wired together. The parameterised test takes one kind at a time: it inspects the creature
 * template in place, then instantiates the matching skin into a scene and checks its animator,
 * weapon slots and body. The second test walks the creatures folder itself, so a newly added enemy
 * is covered without being listed here. Both need the component and asset types registered before
 * the first template is loaded.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/creatures/EnemyAnimations.h"
#include "game/combat/enemies/ExpeditionsBoss.h"
#include "game/combat/creatures/EnemyAnimatorProvider.h"
#include "game/combat/creatures/CreatureId.h"
#include "game/combat/creatures/CreaturesData.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/EnemySkinView.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/startup/GameStartup.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using namespace Gameplay::Combat;
using Gameplay::Interaction::CreatureAnimations;
using Gameplay::Interaction::CreatureAnimatorProvider;

/// The colour of "#RRGGBB".
Engine::Color Hex(const std::string& text) {
    // Each channel is two hex digits read in base 16 and scaled to 0..1; the offsets 1, 3 and 5
    // step over the '#'. "#4FA83D" gives 4F = 79, so r is 79 / 255, about 0.31. std::stoi throws
    // if the text at an offset does not start with a number.
    auto channel = [&](int at) { return static_cast<float>(std::stoi(text.substr(static_cast<size_t>(at), 2), nullptr, 16)) / 255.0f; };
    return {channel(1), channel(3), channel(5), 1.0f};
}

// One row of the parameterised test. The name serves as the template name, the stem of the skin
// template's name, the expected config id and the test's own suffix, so it must be unique and hold
// only characters that GoogleTest accepts in test names.
struct CreatureLook {
    std::string name;
    std::string colour;
};

class CreatureTemplates : public ::testing::TestWithParam<CreatureLook> {
protected:
    // The body runs after the member initialisers, so _content is constructed while both
    // registries are still empty. They are filled here, before a test body loads its first
    // template.
    CreatureTemplates() { Startup::GameStartup::RegisterContentTypes(_components, _assets); }

    // Declaration order matters: _content is built from the other three, so it must stay last,
    // which also makes it the first to be destroyed.
    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    Engine::SceneManager _scenes;
    Engine::ContentDatabase _content{SourceDir() / "content", _components, _assets, _scenes};
};

TEST_P(CreatureTemplates, AnEnemyKindWalksWithItsCreatureIdAndWearsACapsuleSkinWithItsView) {
    const CreatureLook& look = GetParam();
    Engine::GameObject* creature = _content.LoadTemplate(look.name);
    auto* flow = creature->GetComponent<EnemyFlow>();
    ASSERT_NE(flow, nullptr);
    const auto& id = creature->GetComponent<World::WorldObjectIdProvider>()->Id();
    ASSERT_NE(std::dynamic_pointer_cast<CreatureId>(id), nullptr) << "keyed by its creature id";
    EXPECT_EQ(id->PersistenceType(), Persistence::PersistenceType::Creature);
    // Goes from id back to name: the id on the Crawler template must find the catalogue entry
    // whose config id is "Crawler". A template carrying another kind's id would pass the type
    // check above but fail here.
    auto catalogue = _content.FindAsset<CreaturesData>("566f9aa855ff45ceb7d62f9ed3283c4f");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->GetData(*std::dynamic_pointer_cast<CreatureId>(id)).ConfigId(), look.name);
    ASSERT_NE(flow->Motion(), nullptr);
    ASSERT_NE(flow->NavMeshAgent(), nullptr);
    EXPECT_EQ(flow->NavMeshAgent()->StoppingDistance(), 0.0f);
    auto* view = creature->GetComponent<EnemyView>();
    ASSERT_NE(view, nullptr);
    // Compares pointers, so the view has to refer to the animations component on this same object,
    // not merely to one of the right type.
    EXPECT_EQ(view->Animations(), creature->GetComponent<CreatureAnimations>());
    ASSERT_NE(view->OffscreenIndicatorId(), nullptr) << "an enemy off screen shows the enemy indicator";
    EXPECT_EQ(view->OffscreenIndicatorId()->Id().ToString(), "c7a1e3f5092b4d6e8c7a1e3f5092b4d3");

    // The skin is dressed in a live scene, where its animator takes its controller.
    Engine::Scene* scene = _scenes.CreateScene("Skins");
    Engine::GameObject* skin = Engine::GameObject::Instantiate(*_content.LoadTemplate(look.name + "Skin"), *scene);
    auto* skinView = skin->GetComponentInChildren<EnemySkinView>(true);
    ASSERT_NE(skinView, nullptr);
    // The cast gives null both for a missing provider and for one of another type, so the single
    // assertion below covers the two cases.
    auto* provider = dynamic_cast<EnemyAnimatorProvider*>(skinView->AnimatorProvider());
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->Animator(), nullptr);
    ASSERT_NE(provider->Animator()->Controller(), nullptr);
    EXPECT_TRUE(provider->Animator()->HasParameter(CreatureAnimations::WeaponHitFullBody));
    // Only the boss kind needs the derived animations class; the comparison above proves no more
    // than the base type. Its extra states must also exist as parameters in the controller that
    // its skin uses.
    if (look.name == "Brute") {
        EXPECT_NE(dynamic_cast<ExpeditionsBossAnimations*>(view->Animations()), nullptr) << "the boss's animations";
        for (int state : {ExpeditionsBossAnimations::Intro, ExpeditionsBossAnimations::Attack, ExpeditionsBossAnimations::AttackHeavy})
            EXPECT_TRUE(provider->Animator()->HasParameter(state)) << "a state of the boss's";
    }
    EXPECT_NE(provider->DeathAnchor(), nullptr);
    EXPECT_EQ(skinView->WeaponSlots().size(), 1u);
    auto* body = skin->GetComponentInChildren<Engine::MeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Shape(), Engine::PrimitiveType::Capsule);
    const Engine::Color expected = Hex(look.colour);
    // The tolerance is smaller than one 8-bit colour step (1 / 255, about 0.0039), so float
    // rounding passes while a channel that is off by one fails.
    EXPECT_NEAR(body->GetColor().r, expected.r, 1e-3f);
    EXPECT_NEAR(body->GetColor().g, expected.g, 1e-3f);
    EXPECT_NEAR(body->GetColor().b, expected.b, 1e-3f);
}

// The last argument names each case after its creature, so a failure reads as ".../RedCrawler"
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Content, CreatureTemplates,
                         ::testing::Values(CreatureLook{"Crawler", "#4FA83D"}, CreatureLook{"RedCrawler", "#C0392B"},
                                           CreatureLook{"Spitter", "#E3C133"}, CreatureLook{"Brute", "#7A7A7A"}),
                         [](const auto& info) { return info.param.name; });

/// Every shipped template with an enemy flow is keyed by a creature id: the creatures pool and the
/// spawners find enemy kinds by it, and a spawned enemy goes back to its pool under it.
TEST(CreatureTemplateIds, EveryEnemyTemplateIsKeyedByACreatureId) {
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Startup::GameStartup::RegisterContentTypes(components, assets);
    Engine::SceneManager scenes;
    Engine::ContentDatabase content{SourceDir() / "content", components, assets, scenes};
    int enemies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "content" / "templates" / "creatures")) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".template.json";
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // short file name. Using <= also drops a file named just ".template.json", which would
        // leave an empty template name.
        if (!entry.is_regular_file() || file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string name = file.substr(0, file.size() - suffix.size());
        // Templates that do not load or have no EnemyFlow are passed over, so other kinds of
        // template may share the folder.
        Engine::GameObject* object = content.LoadTemplate(name);
        if (!object || !object->GetComponent<EnemyFlow>())
            continue;
        ++enemies;
        auto* provider = object->GetComponent<World::WorldObjectIdProvider>();
        // A missing provider becomes a null id, so it is reported below with the file's path
        // instead of being dereferenced. EXPECT lets the loop go on and list every offending
        // template in one run.
        const auto id = provider ? provider->Id() : nullptr;
        EXPECT_NE(std::dynamic_pointer_cast<CreatureId>(id), nullptr)
            << entry.path().string() << ": an enemy template's id must be a creature id";
    }
    // Keeps the test from passing on nothing: if the folder held no matching files, or none had an
    // enemy flow, the loop would check no ids at all.
    EXPECT_GE(enemies, 4);
}

} // namespace
} // namespace Tarnvale::Testing
