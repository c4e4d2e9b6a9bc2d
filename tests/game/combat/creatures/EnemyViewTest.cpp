/*
 * Checks that an enemy puts on a pooled skin and shows an offscreen indicator when it is
 * initialised, and gives both back when it is cleared. A level built by code supplies the skin
 * pool, the configs and an indicator service that records its calls. Initialising the flow drives
 * the view, which takes the skin, passes the skin's animator provider to the animations and asks
 * for the indicator. The last suite gives one enemy a skin it can't wear and checks the logged
 * failure and what becomes of its neighbour.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/creatures/EnemyAnimations.h"
#include "game/combat/creatures/EnemyAnimatorProvider.h"
#include "game/combat/creatures/EnemySkinView.h"
#include "game/combat/creatures/EnemySkinsPool.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/combat/creatures/IEnemyIndicators.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

using Interaction::CreatureAnimations;
using Interaction::CreatureAnimatorProvider;
using Interaction::WeaponAttackAnimation;

/// Writes each indicator call as "AddEnemy <id>", "SetIcon <handle> <sprite>", "Remove <handle>".
class RecordingIndicators : public IEnemyIndicators {
public:
    std::vector<std::string> calls;
    Handle AddEnemy(const Core::ScriptableId& id, Engine::Transform* target) override {
        // The name of the target's object follows the id, so the recorded line also tells which
        // enemy asked.
        calls.push_back("AddEnemy " + id.ToString() + " " + target->GetGameObject()->Name());
        // Counts up before returning, so None itself is not handed out and the first indicator
        // gets handle 1, the number in the expected calls.
        return ++_last;
    }
    void SetIcon(Handle indicator, const std::string& sprite) override {
        calls.push_back("SetIcon " + std::to_string(indicator) + " " + sprite);
    }
    void Remove(Handle indicator) override { calls.push_back("Remove " + std::to_string(indicator)); }

private:
    Handle _last = None;
};

class EnemyIdAsset : public Core::ScriptableIdAsset {
public:
    explicit EnemyIdAsset(const std::string& guid) { SetGuid(guid); }
};

/// A level with a skin pool (a green Crawler skin, and a "Broken" one without its view), enemy
/// configs and recorded indicators, building enemies by code.
struct SkinnedLevel {
    Tarnvale::Testing::LoopStepper loop;
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager manager;
    // Members are initialised in the order they are declared, and these build on each other:
    // manager, scene, root, pools object, pools. Moving one above what it uses would read an unset
    // pointer.
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::DiContainer container;
    std::shared_ptr<FakeConfigs> configs = std::make_shared<FakeConfigs>();
    std::shared_ptr<RecordingIndicators> indicators = std::make_shared<RecordingIndicators>();
    Engine::GameObject* root = scene->CreateGameObject("Level");
    Engine::GameObject* templates = scene->CreateGameObject("Templates");
    Engine::GameObject* poolsObject = root->CreateChild("Pools");
    World::GameplayPoolsService* pools = poolsObject->AddComponent<World::GameplayPoolsService>();
    std::shared_ptr<EnemySkinId> crawlerSkin = std::make_shared<EnemySkinId>(Core::Guid::NewGuid());
    std::shared_ptr<EnemySkinId> brokenSkin = std::make_shared<EnemySkinId>(Core::Guid::NewGuid());
    // A fixed guid, unlike the skins' random ones, because the expected AddEnemy line spells it
    // out.
    std::shared_ptr<Core::ScriptableIdAsset> indicatorId =
        std::make_shared<EnemyIdAsset>("6d1f0c2ab3e44f0e9b7a5c3d2e1f0a9b");

    explicit SkinnedLevel(bool withSkinPool = true) {
        RegisterCombatTypes(components, assets);
        // Keeps the templates themselves inactive in the scene. A worn skin hangs under its enemy
        // instead, so it can be active there.
        templates->SetActive(false);
        Engine::GameObject* crawler = templates->CreateChild("CrawlerSkin");
        auto* provider = crawler->AddComponent<EnemyAnimatorProvider>();
        provider->SetAnimator(crawler->AddComponent<Engine::Animator>());
        crawler->AddComponent<EnemySkinView>()->SetAnimatorProvider(provider);
        // Left without an EnemySkinView, which is what makes this skin unusable for an enemy.
        templates->CreateChild("BrokenSkin");
        if (withSkinPool) {
            auto* skins = poolsObject->CreateChild("EnemySkins")->AddComponent<EnemySkinsPool>();
            // Child 1 is BrokenSkin because CrawlerSkin was created first. A template added ahead
            // of it would shift the index and bind the wrong object.
            skins->SetBindings({{*crawlerSkin, crawler}, {*brokenSkin, templates->GetTransform()->GetChild(1)->GetGameObject()}});
        }
        configs->records["Crawler"] = {{"Speed", 3}};
        container.Bind<Core::IConfigsService>().FromInstance(std::static_pointer_cast<Core::IConfigsService>(configs));
        container.Bind<IEnemyIndicators>().FromInstance(std::static_pointer_cast<IEnemyIndicators>(indicators));
        // The shared pointer is made with an empty owner, so the container never deletes the pools
        // component, which belongs to its game object.
        container.Bind<World::GameplayPoolsService>().FromInstance(
            std::shared_ptr<World::GameplayPoolsService>(std::shared_ptr<void>(), pools));
        container.Initialize();
    }

    struct Enemy {
        EnemyFlow* flow;
        EnemyView* view;
        EnemyAnimations* animations;
    };
    // Builds the enemy but does not initialise it, so a test can choose to call Init itself or to
    // let the world objects service do it.
    Enemy MakeEnemy(const std::string& name, std::shared_ptr<EnemySkinId> skin, bool withIndicator = true) {
        Engine::GameObject* object = root->CreateChild(name);
        auto* id = object->AddComponent<World::WorldObjectIdProvider>();
        id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<EnemyFlow>();
        flow->SetIdProvider(id);
        flow->SetConfigIdProvider(object->AddComponent<World::ConfigIdProvider>());
        // The config id comes from these arguments; the provider added above is given none of its
        // own. The skin must be one that the pool binds, or the init fails.
        flow->SetArgs({nullptr, std::move(skin), nullptr, "Crawler"});
        auto* animations = object->AddComponent<EnemyAnimations>();
        auto* view = object->AddComponent<EnemyView>();
        view->SetAnimations(animations);
        view->SetSkinRoot(object->CreateChild("SkinRoot")->GetTransform());
        if (withIndicator)
            view->SetOffscreenIndicator(indicatorId, "enemy_icon");
        return {flow, view, animations};
    }
};

TEST(EnemyView, WearsTheSpawnsSkinWithItsIndicatorUntilClearedThenGivesBoth) {
    SkinnedLevel level;
    SkinnedLevel::Enemy enemy = level.MakeEnemy("Crawler", level.crawlerSkin);
    enemy.flow->Init(level.container);

    // Kept past Clear so the test can check that this very object went back to the pool and is
    // worn again.
    Engine::GameObject* skin = enemy.view->Skin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetTransform()->Parent()->GetGameObject()->Name(), "SkinRoot");
    EXPECT_EQ(skin->GetTransform()->LocalPosition(), glm::vec3(0));
    EXPECT_TRUE(skin->ActiveInHierarchy());
    ASSERT_NE(enemy.view->SkinView(), nullptr);
    EXPECT_EQ(enemy.animations->GetAnimatorProvider<CreatureAnimatorProvider>(), enemy.view->SkinView()->AnimatorProvider());
    // The order matters: the icon can be set only with the handle that AddEnemy returned.
    EXPECT_EQ(level.indicators->calls,
              (std::vector<std::string>{"AddEnemy 6d1f0c2ab3e44f0e9b7a5c3d2e1f0a9b Crawler", "SetIcon 1 enemy_icon"}));

    skin->GetTransform()->SetLocalScale(glm::vec3(0.2f)); // a death shrank it
    enemy.view->UpdateOffscreenIndicator(true);
    EXPECT_EQ(level.indicators->calls.back(), "SetIcon 1 enemy_icon") << "one indicator, its icon set again";
    // Clearing the flow has to undo everything the init gave: indicator, skin and animator
    // provider. The scale must be reset too, or the next spawn would wear a shrunken skin.
    enemy.flow->Clear();
    EXPECT_EQ(level.indicators->calls.back(), "Remove 1");
    EXPECT_EQ(enemy.view->Skin(), nullptr);
    EXPECT_FALSE(skin->ActiveSelf()) << "back in its pool";
    EXPECT_EQ(skin->GetTransform()->LocalScale(), glm::vec3(1));
    EXPECT_EQ(enemy.animations->GetAnimatorProvider<Interaction::AnimatorProvider>(), nullptr);

    enemy.flow->Init(level.container);
    EXPECT_EQ(enemy.view->Skin(), skin) << "the next spawn wears the pooled skin again";
    // Two calls from the first init, one repeated SetIcon, one Remove and two from the second init
    // make 6.
    EXPECT_EQ(level.indicators->calls.size(), 6u);
}

TEST(EnemyView, AnEnemyWithoutAnIndicatorIdNeverGetsOne) {
    SkinnedLevel level;
    SkinnedLevel::Enemy enemy = level.MakeEnemy("Crawler", level.crawlerSkin, false);
    enemy.flow->Init(level.container);
    // Asks for the indicator outright, so the test covers this path as well as the one through
    // Init.
    enemy.view->UpdateOffscreenIndicator(true);
    enemy.flow->Clear();
    EXPECT_TRUE(level.indicators->calls.empty());
}

// One way for a skin to fail. The message stays empty for the unknown skin, whose text holds a
// random guid and is put together in the test.
struct BadSkinCase {
    std::string name;
    bool withPool;
    bool brokenSkin;
    bool unknownSkin;
    std::string message;
};

class BadSkin : public testing::TestWithParam<BadSkinCase> {};

TEST_P(BadSkin, FailsThatEnemysInitWithAMessageNamingWhatIsWrongAndTheLevelGoesOn) {
    const BadSkinCase& c = GetParam();
    SkinnedLevel level(c.withPool);
    std::shared_ptr<EnemySkinId> skin = c.brokenSkin ? level.brokenSkin : level.crawlerSkin;
    if (c.unknownSkin)
        skin = std::make_shared<EnemySkinId>(Core::Guid::NewGuid());
    SkinnedLevel::Enemy bad = level.MakeEnemy("Bad", skin);
    SkinnedLevel::Enemy good = level.MakeEnemy("Good", level.crawlerSkin);
    auto* args = level.root->AddComponent<World::WorldObjectsArgs>();
    args->SetRoot(level.root->GetTransform());
    auto registry = std::make_shared<World::WorldObjectsService>(args, level.container);
    // Created before the service's Init, because the failure reaches the test as log lines and not
    // as an exception.
    Tarnvale::Testing::LogCapture log;
    registry->Init();

    std::string text;
    for (const auto& line : log.Lines())
        text += line.text + "\n";
    // Built from the skin's own id, so the log must name the exact binding that was not found.
    const std::string expected = c.unknownSkin ? "Can't find " + skin->ToString() + " binding" : c.message;
    EXPECT_FALSE(bad.flow->IsInited());
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    // Without a skin pool the good enemy can't get its skin either, so it is expected to start
    // only when the pool exists.
    EXPECT_EQ(good.flow->IsInited(), c.withPool) << "the other enemies are left alone";
    // The good enemy accounts for two calls, AddEnemy and SetIcon; indicator calls from the bad
    // one would come on top of them.
    EXPECT_TRUE(level.indicators->calls.size() <= 2u) << "the failed enemy shows no indicator";
    registry->Dispose();
}

// The last message stops right after BrokenSkin, without a closing quote, so it still matches if
// the worn copy's name carries a suffix.
INSTANTIATE_TEST_SUITE_P(
    EnemyView, BadSkin,
    testing::Values(BadSkinCase{"unknown_skin_id", true, false, true, ""},
                    BadSkinCase{"no_skin_pool", false, false, false, "No pool with type"},
                    BadSkinCase{"skin_without_its_view", true, true, false, "Enemy 'Bad': skin 'BrokenSkin"}),
    [](const testing::TestParamInfo<BadSkinCase>& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
