/*
 * Tests the storages that choose a SceneObjectPool by component type or by key, and the helpers
 * over them and over lists of template bindings. The typed storage receives its templates up
 * front, while the keyed one asks a template function on the first request for a key and reuses
 * that pool afterwards. Both put their objects under `_parent`, so its children show what was
 * made. Failed look-ups throw, and the tests fix the exception type or message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/core/ids/ScriptableId.h"
#include "game/core/pools/DefaultInstantiator.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorage.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorageExtension.h"
#include "game/core/pools/KeyedTemplateBinding.h"
#include "game/core/pools/SceneObjectPoolExtension.h"
#include "game/core/pools/TypedSceneObjectPoolsStorage.h"
#include "tests/game/core/pools/PoolTestSupport.h"

using Engine::GameObject;
using namespace Tarnvale::Pools;
using Tarnvale::Testing::MarkX;
using Tarnvale::Testing::MarkY;
using Tarnvale::Testing::MarkZ;

namespace {

class PoolStoragesTest : public testing::Test, protected Tarnvale::Testing::PoolFixture {
protected:
    // This initializer can use `level` because the PoolFixture base is constructed before the
    // members of this class.
    GameObject* _parent = level->CreateGameObject("Pools");
};

} // namespace

TEST_F(PoolStoragesTest, TypedStorageFindsThePoolOfTheFirstTemplateCarryingTheType) {
    GameObject* a = MakeTemplate("A");
    a->AddComponent<MarkX>();
    GameObject* b = MakeTemplate("B");
    b->AddComponent<MarkX>();
    b->AddComponent<MarkY>();
    // List order decides the look-up. Both templates carry MarkX, so MarkX gives A; A lacks MarkY,
    // so MarkY passes it over and gives B.
    TypedSceneObjectPoolsStorage storage(DefaultInstantiator::Instance(), _parent->GetTransform(), {a, b}, false);

    EXPECT_EQ(storage.Get<MarkX>().Template(), a);
    EXPECT_EQ(storage.Get<MarkY>().Template(), b);
    EXPECT_EQ(&storage.Get<MarkX>(), &storage.Get<MarkX>());
    EXPECT_THROW(storage.Get<MarkZ>(), Engine::InvalidOperationException);
}

TEST_F(PoolStoragesTest, TypedStorageTopsUpEveryPool) {
    GameObject* a = MakeTemplate("A");
    a->AddComponent<MarkX>();
    GameObject* b = MakeTemplate("B");
    b->AddComponent<MarkY>();
    TypedSceneObjectPoolsStorage storage(DefaultInstantiator::Instance(), _parent->GetTransform(), {a, b}, false);
    storage.EnsurePooledObjectCount(2);
    EXPECT_EQ(storage.Get<MarkX>().PooledCount(), 2u);
    EXPECT_EQ(storage.Get<MarkY>().PooledCount(), 2u);
    // Two pools with two objects each make four children, filled pool by pool in template order,
    // so the first B stands at index 2.
    ASSERT_EQ(_parent->ChildCount(), 4u);
    EXPECT_EQ(_parent->ChildAt(0)->Name(), "A");
    EXPECT_EQ(_parent->ChildAt(2)->Name(), "B");
}

TEST_F(PoolStoragesTest, KeyedStorageMakesOnePoolPerKeyOnFirstRequest) {
    GameObject* red = MakeTemplate("Red");
    GameObject* blue = MakeTemplate("Blue");
    // Records each call of the template function: a repeated request that asked again would add a
    // second "red".
    std::vector<std::string> asked;
    // The function captures locals by reference, so they must outlive the storage. They are
    // declared before it and therefore destroyed after it.
    KeyedSceneObjectPoolsStorage<std::string> storage(
        DefaultInstantiator::Instance(), _parent->GetTransform(),
        [&](const std::string& key) {
            asked.push_back(key);
            return key == "red" ? red : blue;
        },
        false);

    SceneObjectPool& first = storage.Get("red");
    EXPECT_EQ(&storage.Get("red"), &first);
    EXPECT_EQ(storage.Get("blue").Template(), blue);
    EXPECT_EQ(first.Template(), red);
    EXPECT_EQ(asked, (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(storage.PoolCount(), 2u);
}

TEST_F(PoolStoragesTest, KeyedStorageComparesIdsByTheirGuid) {
    Tarnvale::Core::ScriptableId id;
    id.GenerateNewGuid();
    // A separate id object with the same guid. Only comparison by value finds the pool of the
    // first one; comparison by object would run the template function twice.
    Tarnvale::Core::ScriptableId sameGuid(id.GetGuid());
    int made = 0;
    KeyedSceneObjectPoolsStorage<Tarnvale::Core::ScriptableId> storage(
        DefaultInstantiator::Instance(), _parent->GetTransform(),
        [&](const Tarnvale::Core::ScriptableId&) {
            ++made;
            return MakeTemplate("Pickup");
        },
        false);
    EXPECT_EQ(&storage.Get(id), &storage.Get(sameGuid));
    EXPECT_EQ(made, 1);
}

TEST_F(PoolStoragesTest, AFailingTemplateFunctionAddsNoPool) {
    // The lambda spells out its return type because a body that only throws would be deduced to
    // return void instead of a GameObject pointer.
    KeyedSceneObjectPoolsStorage<int> storage(
        DefaultInstantiator::Instance(), _parent->GetTransform(),
        [](const int& key) -> GameObject* { throw Engine::KeyNotFoundException("no " + std::to_string(key)); }, false);
    // The function's exception leaves Get with its own type, and the storage must not keep a
    // half-made entry for key 3.
    EXPECT_THROW(storage.Get(3), Engine::KeyNotFoundException);
    EXPECT_EQ(storage.PoolCount(), 0u);
}

TEST_F(PoolStoragesTest, KeyedExtensionsGoThroughThePoolOfTheKey) {
    GameObject* coin = MakeTemplate("Coin");
    KeyedSceneObjectPoolsStorage<int> storage(DefaultInstantiator::Instance(), _parent->GetTransform(),
                                              [&](const int&) { return coin; }, false);
    // Key 1 goes from 2 waiting objects to 1 on the pop and back to 2 on the push. Key 2 uses the
    // same coin template but has a pool of its own, which holds nothing.
    KeyedSceneObjectPoolsStorageExtension::EnsurePooledObjectCount<int>(storage, 1, 2);
    GameObject* go = KeyedSceneObjectPoolsStorageExtension::Pop<int>(storage, 1, true);
    EXPECT_TRUE(go->ActiveSelf());
    KeyedSceneObjectPoolsStorageExtension::Push<int>(storage, 1, go);
    EXPECT_EQ(storage.Get(1).PooledCount(), 2u);
    EXPECT_EQ(storage.Get(2).PooledCount(), 0u);
}

namespace {

/// The message of the failure a look-up of `key` in `bindings` raises.
template <typename TKey>
std::string MissingBindingMessage(const std::vector<KeyedTemplateBinding<TKey>>& bindings, const TKey& key) {
    // A look-up that succeeds falls through to "no error". An exception of another type is not
    // caught here and fails the calling test.
    try {
        FindBindingTemplate(bindings, key);
    } catch (const Engine::KeyNotFoundException& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(KeyedTemplateBinding, AMissingKeyIsNamedInItsTextForm) {
    // Null templates are enough, because the look-up compares keys and the bound key does not
    // match.
    EXPECT_EQ(MissingBindingMessage<int>({{1, nullptr}}, 7), "Can't find 7 binding");
    EXPECT_EQ(MissingBindingMessage<std::string>({{"sword", nullptr}}, "axe"), "Can't find axe binding");
    Tarnvale::Core::ScriptableId id;
    id.SetStringValue("0b7f5c56-0a4f-4a5e-9a71-3c2c3f1de0a1");
    id.OnAfterDeserialize();
    // An empty list fails in the same way as a list that lacks the key.
    EXPECT_EQ(MissingBindingMessage<Tarnvale::Core::ScriptableId>({}, id),
              "Can't find 0b7f5c56-0a4f-4a5e-9a71-3c2c3f1de0a1 binding");
}

TEST_F(PoolStoragesTest, BindingsFindTheFirstMatchingKey) {
    GameObject* first = MakeTemplate("First");
    GameObject* second = MakeTemplate("Second");
    // Key 4 is bound twice. The look-up stops at its first entry, while BindingKeys returns the
    // keys as they stand, duplicates included.
    std::vector<KeyedTemplateBinding<int>> bindings{{4, first}, {4, second}, {2, second}};
    EXPECT_EQ(FindBindingTemplate(bindings, 4), first);
    EXPECT_EQ(BindingKeys(bindings), (std::vector<int>{4, 4, 2}));
}

TEST_F(PoolStoragesTest, PopWithComponentReturnsTheObjectsOwnComponent) {
    GameObject* withX = MakeTemplate("WithX");
    withX->AddComponent<MarkX>();
    // MarkY sits on a child only, so asking for it below must throw: the component has to be on
    // the popped object itself.
    withX->CreateChild("Child")->AddComponent<MarkY>();
    SceneObjectPool pool(DefaultInstantiator::Instance(), withX, _parent->GetTransform(), false);

    MarkX* x = SceneObjectPoolExtension::PopWithComponent<MarkX>(pool, true);
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->GetGameObject()->ActiveSelf());
    EXPECT_THROW(SceneObjectPoolExtension::PopWithComponent<MarkY>(pool, false), Engine::InvalidOperationException);
    EXPECT_EQ(pool.PooledCount(), 0u); // the failed pop is not taken back
}
