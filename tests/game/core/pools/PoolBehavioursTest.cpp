/*
 * Checks the pool components on a holder object that starts inactive: the component is added and
 * set up first, then the holder is injected, activated or both. Plain pools become usable on
 * activation, because they are made in the creation callback. Injecting ones need InjectTree to
 * give them the container, and until then their calls throw InvalidOperationException. Popped
 * objects land under the holder, and the journal shows in which order a copy was injected and
 * woken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/core/pools/InjectingKeyedTemplatePoolsStorageBehaviour.h"
#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"
#include "game/core/pools/SceneObjectPoolExtension.h"
#include "game/core/pools/level/OneTimeResourcePickupPool.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/core/pools/level/TextToastsPool.h"
#include "tests/game/core/pools/PoolTestSupport.h"

using Engine::GameObject;
using namespace Tarnvale::Pools;
using Tarnvale::Testing::JournalView;
using Tarnvale::Testing::MarkX;
using Tarnvale::Testing::MarkY;

namespace {

// PoolFixture supplies a new level, container and journal for each test. Protected inheritance
// keeps them reachable, since a TEST_F body is a member of a class derived from this one.
class PoolBehavioursTest : public testing::Test, protected Tarnvale::Testing::PoolFixture {};

} // namespace

TEST_F(PoolBehavioursTest, PlainPoolIsMadeInItsCreationCallbackAndKeepsObjectsUnderItself) {
    GameObject* holder = MakeHolder("TextToasts");
    auto* pool = holder->AddComponent<TextToastsPool>();
    pool->SetTemplate(MakeTemplate("Toast"));
    pool->SetPrewarmAmount(3);
    // The holder is still inactive, so its creation callback has not run and there is no pool to
    // pop from.
    EXPECT_THROW(pool->Pop(true), Engine::InvalidOperationException);

    holder->SetActive(true);
    GameObject* go = pool->Pop(true);
    EXPECT_EQ(go->Parent(), holder);
    pool->Push(go);
    EXPECT_EQ(pool->Pop(false), go);

    // What the level's pool registry sees.
    auto prewarm = holder->GetComponentsInChildren<IPrewarmPool>();
    ASSERT_EQ(prewarm.size(), 1u);
    EXPECT_EQ(prewarm[0]->PrewarmAmount(), 3);
    // The one object made so far is handed out again and does not count as waiting, so asking for
    // 2 creates two more: 1 + 2 = 3 children.
    prewarm[0]->EnsurePooledObjectCount(2);
    EXPECT_EQ(holder->ChildCount(), 3u);
}

TEST_F(PoolBehavioursTest, InjectingPoolHandsOutObjectsThatReceivedTheirDependencies) {
    GameObject* holder = MakeHolder("Pickups");
    auto* pool = holder->AddComponent<OneTimeResourcePickupPool>();
    pool->SetTemplate(MakeViewTemplate("Pickup"));
    holder->InjectTree(&container);
    holder->SetActive(true);

    auto* view = SceneObjectPoolExtension::PopWithComponent<JournalView>(*pool, true);
    EXPECT_EQ(view->Service()->name, "level");
    // The template and its copies write to the same journal, so exactly two entries show that only
    // the popped copy was injected and woken, injection first.
    EXPECT_EQ(*journal, (std::vector<std::string>{"construct Pickup", "awake Pickup"}));
}

TEST_F(PoolBehavioursTest, InjectingPoolWithoutInjectionFailsItsCalls) {
    GameObject* holder = MakeHolder("Pickups");
    auto* pool = holder->AddComponent<OneTimeResourcePickupPool>();
    pool->SetTemplate(MakeViewTemplate("Pickup"));
    // Activation alone gives this pool no container, so popping and prewarming both still throw.
    holder->SetActive(true);
    EXPECT_THROW(pool->Pop(true), Engine::InvalidOperationException);
    EXPECT_THROW(pool->EnsurePooledObjectCount(1), Engine::InvalidOperationException);
}

TEST_F(PoolBehavioursTest, ScreensPoolFindsViewsByTypeAndInjectsThem) {
    GameObject* menu = MakeViewTemplate("MenuScreen");
    menu->AddComponent<MarkX>();
    GameObject* shop = MakeViewTemplate("ShopScreen");
    shop->AddComponent<MarkY>();
    GameObject* holder = MakeHolder("Screens");
    auto* pool = holder->AddComponent<ScreensPool>();
    pool->SetBindings({menu, shop});
    pool->SetPrewarmAmount(1);
    EXPECT_THROW(pool->Get<MarkX>(), Engine::InvalidOperationException);

    // The holder is never activated in this test: injection alone makes the pool usable, and
    // objects can be popped under an inactive parent.
    holder->InjectTree(&container);
    GameObject* screen = pool->Get<MarkY>().Pop(false);
    EXPECT_EQ(screen->Name(), "ShopScreen");
    EXPECT_EQ(screen->Parent(), holder);
    // Pop(false) leaves the copy inactive, so its injection is logged but no awake entry follows.
    EXPECT_EQ(*journal, std::vector<std::string>{"construct ShopScreen"});
    EXPECT_THROW(pool->Get<Tarnvale::Testing::MarkZ>(), Engine::InvalidOperationException);
}

TEST_F(PoolBehavioursTest, KeyedPoolServesBoundKeysAndListsThemInOrder) {
    GameObject* holder = MakeHolder("Pickupables");
    auto* pool = holder->AddComponent<KeyedTemplatePoolsStorageBehaviour<std::string>>();
    pool->SetBindings({{"wood", MakeTemplate("Wood")}, {"stone", MakeTemplate("Stone")}});
    pool->SetPrewarmAmount(4);
    EXPECT_THROW(pool->Get("wood"), Engine::InvalidOperationException);
    holder->SetActive(true);

    IKeyedPrewarmPool<std::string>& prewarm = *pool;
    EXPECT_EQ(prewarm.GetKeys(), (std::vector<std::string>{"wood", "stone"}));
    EXPECT_EQ(prewarm.PrewarmAmount(), 4);
    GameObject* stone = prewarm.Get("stone").Pop(true);
    EXPECT_EQ(stone->Name(), "Stone");
    EXPECT_EQ(stone->Parent(), holder);
    // Addresses are compared because the interface and the class must reach the same pool; two
    // pools for one key would split its waiting objects.
    EXPECT_EQ(&prewarm.Get("stone"), &pool->Get("stone"));
    try {
        pool->Get("gold");
        // Without this line a Get that returned normally would skip the catch block and let the
        // test pass.
        FAIL() << "an unbound key made a pool";
    } catch (const Engine::KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Can't find gold binding");
    }
}

TEST_F(PoolBehavioursTest, InjectingKeyedPoolIsMadeInConstructAndInjectsItsObjects) {
    GameObject* holder = MakeHolder("Weapons");
    auto* pool = holder->AddComponent<InjectingKeyedTemplatePoolsStorageBehaviour<int>>();
    pool->SetBindings({{1, MakeViewTemplate("Bow")}});
    EXPECT_THROW(pool->Get(1), Engine::InvalidOperationException);
    // The keyed pools are made during injection, so Get(1) works from here on although the holder
    // stays inactive.
    holder->InjectTree(&container);
    GameObject* bow = pool->Get(1).Pop(false);
    EXPECT_EQ(bow->GetComponent<JournalView>()->Service()->name, "level");
    EXPECT_EQ(pool->GetKeys(), std::vector<int>{1});
}

TEST_F(PoolBehavioursTest, ACopiedLevelTreeGetsItsOwnPoolsOverItsOwnTemplates) {
    // A level template whose pool copies a template kept inside the level tree.
    GameObject* levelTemplate = manager.TemplateStore().CreateGameObject("LevelRoot");
    GameObject* toast = levelTemplate->CreateChild("ToastTemplate");
    toast->SetActive(false);
    GameObject* poolObject = levelTemplate->CreateChild("TextToasts");
    auto* original = poolObject->AddComponent<TextToastsPool>();
    original->SetTemplate(toast);
    original->SetPrewarmAmount(2);

    GameObject* levelRoot = GameObject::Instantiate(*levelTemplate, *level);
    auto* copy = levelRoot->GetComponentInChildren<TextToastsPool>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->PrewarmAmount(), 2);
    // The copy keeps the order of the children: index 0 is the copied toast template and index 1
    // the copied pool object. The template reference must follow the copy to its own child instead
    // of still pointing into the store.
    EXPECT_EQ(copy->Template(), levelRoot->ChildAt(0));
    GameObject* go = copy->Pop(true);
    EXPECT_EQ(go->Parent(), levelRoot->ChildAt(1));
    EXPECT_THROW(original->Pop(true), Engine::InvalidOperationException); // the store's pool never woke
}
