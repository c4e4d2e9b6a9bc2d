/*
 * Exercises SceneObjectPool directly: popping, pushing back, prewarming, the instantiate-only mode
 * and creation through a container. A pop hands out a waiting object if there is one and otherwise
 * copies the template; a push deactivates the object and returns it to the pool's parent. The
 * journal tells whether a copy was injected or woken, and the child count of `_parent` tells how
 * many were made. Two parameterized suites cover the active flags and the prewarm amounts.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/core/pools/ContainerInstantiator.h"
#include "game/core/pools/DefaultInstantiator.h"
#include "game/core/pools/SceneObjectPool.h"
#include "tests/game/core/pools/PoolTestSupport.h"

using Engine::GameObject;
using Tarnvale::Pools::ContainerInstantiator;
using Tarnvale::Pools::DefaultInstantiator;
using Tarnvale::Pools::SceneObjectPool;

namespace {

// Members are initialized in declaration order and both pools take `_parent` and `_template`, so
// those two must stay above them. The pools differ only in the last argument: false keeps pushed
// objects for later pops, true destroys them.
class SceneObjectPoolTest : public testing::Test, protected Tarnvale::Testing::PoolFixture {
protected:
    GameObject* _parent = level->CreateGameObject("Pool");
    GameObject* _template = MakeViewTemplate("Toast");
    SceneObjectPool _pool{DefaultInstantiator::Instance(), _template, _parent->GetTransform(), false};
    SceneObjectPool _instantiateOnly{DefaultInstantiator::Instance(), _template, _parent->GetTransform(), true};
};

// Pairs the template's own active flag with the state asked of Pop, to show that the result
// depends on the second alone. `name` becomes part of the test name, so it must be unique in its
// suite and made of letters, digits and underscores.
struct PopCase {
    std::string name;
    bool templateActive;
    bool activateOnPop;
};

class PopFromEmptyPool : public SceneObjectPoolTest, public testing::WithParamInterface<PopCase> {};

} // namespace

TEST_P(PopFromEmptyPool, MakesANewObjectInTheAskedStateAndRestoresTheTemplate) {
    _template->SetActive(GetParam().templateActive);
    GameObject* go = _pool.Pop(GetParam().activateOnPop);
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go, _template);
    EXPECT_EQ(go->ActiveSelf(), GetParam().activateOnPop);
    EXPECT_EQ(go->Parent(), _parent);
    // Later copies are made from this same template, so a pop has to leave its flag as it found
    // it, whether that was active or inactive.
    EXPECT_EQ(_template->ActiveSelf(), GetParam().templateActive);
    // The copy is woken only when it is activated.
    EXPECT_EQ(*journal, GetParam().activateOnPop ? std::vector<std::string>{"awake Toast"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, PopFromEmptyPool,
                         testing::Values(PopCase{"inactive_from_active_template", true, false},
                                         PopCase{"active_from_active_template", true, true},
                                         PopCase{"inactive_from_inactive_template", false, false},
                                         PopCase{"active_from_inactive_template", false, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SceneObjectPoolTest, PushThenPopReturnsTheSameObjectUnderThePoolKeepingItsLocalValues) {
    GameObject* go = _pool.Pop(true);
    GameObject* elsewhere = level->CreateGameObject("Elsewhere");
    // The offset tells local from world values. Under this parent the object stands at world (11,
    // 2, 3), and a push that kept the world position would leave that as the local position under
    // a parent at the origin, not (1, 2, 3).
    elsewhere->GetTransform()->SetLocalPosition({10, 0, 0});
    go->GetTransform()->SetParent(elsewhere->GetTransform(), false);
    go->GetTransform()->SetLocalPosition({1, 2, 3});

    _pool.Push(go);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(go->Parent(), _parent);
    EXPECT_EQ(go->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(_pool.Pop(false), go);
}

TEST_F(SceneObjectPoolTest, PopsReturnTheMostRecentlyPushedFirst) {
    GameObject* a = _pool.Pop(true);
    GameObject* b = _pool.Pop(true);
    _pool.Push(a);
    _pool.Push(b);
    EXPECT_EQ(_pool.Pop(true), b);
    EXPECT_EQ(_pool.Pop(true), a);
}

TEST_F(SceneObjectPoolTest, InstantiateOnlyMakesEveryObjectAndDestroysWhatIsPushed) {
    GameObject* first = _instantiateOnly.Pop(true);
    // Taken before the push, because the handle can still be asked about the object after its
    // destruction, when the raw pointer must no longer be used.
    auto firstHandle = first->GetHandle();
    _instantiateOnly.Push(first);
    // The handle reports the destruction at once, before the end-of-frame tick has run.
    EXPECT_TRUE(firstHandle.IsDestroyed());
    manager.TickEndOfFrame();
    GameObject* second = _instantiateOnly.Pop(true);
    EXPECT_TRUE(firstHandle.IsDestroyed());
    EXPECT_NE(second->GetHandle().Get(), nullptr);
    EXPECT_EQ(_instantiateOnly.PooledCount(), 0u);
}

TEST_F(SceneObjectPoolTest, PushIgnoresNullAndDestroyedObjects) {
    GameObject* go = _pool.Pop(true);
    GameObject::Destroy(go);
    _pool.Push(nullptr);
    // No end-of-frame tick has run since Destroy, so this covers an object pushed in the same
    // frame in which it was destroyed.
    _pool.Push(go);
    EXPECT_EQ(_pool.PooledCount(), 0u);
}

TEST_F(SceneObjectPoolTest, AnObjectDestroyedWhileWaitingIsNeverHandedOut) {
    GameObject* kept = _pool.Pop(false);
    GameObject* lost = _pool.Pop(false);
    _pool.Push(kept);
    _pool.Push(lost);
    // Pushed last, `lost` would be the next object out, so the pop below has to pass over it to
    // reach `kept`.
    GameObject::Destroy(lost);
    manager.TickEndOfFrame();
    EXPECT_EQ(_pool.PooledCount(), 1u);
    EXPECT_EQ(_pool.Pop(false), kept);
}

namespace {

// One prewarm request: `waiting` objects lie in the pool, `handedOut` ones are in use, and `count`
// are asked for. The expected `created` is count minus waiting, but not below 0; objects in use do
// not enter into it.
struct EnsureCase {
    std::string name;
    int waiting;
    int handedOut;
    int count;
    int created;
};

class EnsureCount : public SceneObjectPoolTest, public testing::WithParamInterface<EnsureCase> {};

} // namespace

TEST_P(EnsureCount, CreatesOnlyWhatIsMissingFromTheWaitingObjects) {
    std::vector<GameObject*> out;
    // All objects are popped before any is pushed. Pushing inside this loop would let the next pop
    // return the same object, and only one would ever exist.
    for (int i = 0; i < GetParam().waiting + GetParam().handedOut; ++i)
        out.push_back(_pool.Pop(false));
    for (int i = 0; i < GetParam().waiting; ++i)
        _pool.Push(out[static_cast<size_t>(i)]);
    // Handed-out objects also stay under the parent, so the children from the setup are subtracted
    // to leave just those the call creates.
    const size_t before = _parent->ChildCount();

    _pool.EnsurePooledObjectCount(GetParam().count);

    EXPECT_EQ(_parent->ChildCount() - before, static_cast<size_t>(GetParam().created));
    EXPECT_EQ(_pool.PooledCount(), static_cast<size_t>(GetParam().waiting + GetParam().created));
    for (size_t i = 0; i < _parent->ChildCount(); ++i)
        EXPECT_FALSE(_parent->ChildAt(i)->ActiveSelf());
    EXPECT_TRUE(_template->ActiveSelf());
    EXPECT_TRUE(journal->empty()); // prewarmed copies stay asleep
}

// With 2 waiting and 5 asked for, 3 are created; with 3 handed out and none waiting, all 5 are.
// Asking for 3 with 4 waiting, or for -2 with 1 waiting, creates nothing and removes nothing.
INSTANTIATE_TEST_SUITE_P(Rows, EnsureCount,
                         testing::Values(EnsureCase{"two_waiting_of_five", 2, 0, 5, 3},
                                         EnsureCase{"three_handed_out_none_waiting", 0, 3, 5, 5},
                                         EnsureCase{"already_enough", 4, 0, 3, 0}, EnsureCase{"zero", 0, 0, 0, 0},
                                         EnsureCase{"negative", 1, 0, -2, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SceneObjectPoolTest, HasObjectOfTypeLooksAtTheTemplatesOwnObjectOnly) {
    _template->CreateChild("Icon")->AddComponent<Tarnvale::Testing::MarkX>();
    EXPECT_TRUE(_pool.HasObjectOfType<Tarnvale::Testing::JournalView>());
    EXPECT_FALSE(_pool.HasObjectOfType<Tarnvale::Testing::MarkX>());
}

TEST_F(SceneObjectPoolTest, AMissingTemplateFailsInTheInstantiationAndLeavesThePoolAsItWas) {
    // The constructor accepts the null template; the error comes only when a copy has to be made.
    SceneObjectPool broken(DefaultInstantiator::Instance(), nullptr, _parent->GetTransform(), false);
    EXPECT_THROW(broken.Pop(true), Engine::ArgumentNullException);
    EXPECT_THROW(broken.EnsurePooledObjectCount(2), Engine::ArgumentNullException);
    EXPECT_EQ(broken.PooledCount(), 0u);
    EXPECT_EQ(_parent->ChildCount(), 0u);
}

TEST_F(SceneObjectPoolTest, AContainerMadeCopyIsInjectedBeforeItsCreationCallback) {
    ContainerInstantiator instantiator(container);
    SceneObjectPool pool(instantiator, _template, _parent->GetTransform(), false);
    // Popping inactive separates the two steps: the container injects while the copy is made, and
    // the creation callback waits for SetActive, so it can already use the injected service.
    GameObject* go = pool.Pop(false);
    EXPECT_EQ(*journal, std::vector<std::string>{"construct Toast"});
    go->SetActive(true);
    EXPECT_EQ(*journal, (std::vector<std::string>{"construct Toast", "awake Toast"}));
    EXPECT_EQ(go->GetComponent<Tarnvale::Testing::JournalView>()->Service()->name, "level");
}
