/*
 * Pins down which components the hierarchy queries return, and in what order, on one small tree
 * with inactive branches. QueryTree puts a named component on every object, and Names turns a
 * result into strings so that content and order are compared together. Unless a query is told to
 * include inactive objects, it finds only those active through their whole parent chain.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/SceneTestSupport.h"

using namespace Engine;
using Tarnvale::Testing::SceneFixture;

namespace {

// Not a Component itself, so finding it shows that a query can go by an interface which only the
// concrete class ties to a component.
struct IMarker {
    virtual ~IMarker() = default;
};
struct Tagged : Component, IMarker {
    explicit Tagged(std::string n) : name(std::move(n)) {}
    std::string name;
};

std::vector<std::string> Names(const std::vector<Tagged*>& list) {
    std::vector<std::string> out;
    for (auto* t : list)
        out.push_back(t->name);
    return out;
}

// Root(r) -> A(a, inactive) -> A1(a1);  Root -> B(b) -> B1(b1, inactive)
struct QueryTree : SceneFixture {
    // Members are built in declaration order, so a parent must stand above the children that name
    // it.
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* a1 = Make("A1", a);
    GameObject* b = Make("B", root);
    GameObject* b1 = Make("B1", b);
    QueryTree() {
        root->AddComponent<Tagged>("r");
        a->AddComponent<Tagged>("a");
        a1->AddComponent<Tagged>("a1");
        b->AddComponent<Tagged>("b");
        b1->AddComponent<Tagged>("b1");
        // A1 keeps its own flag and is hidden only through A, while B1 is switched off itself, so
        // both ways of being inactive are covered.
        a->SetActive(false);
        b1->SetActive(false);
    }
};

struct ChildrenCase {
    std::string name;
    bool includeInactive;
    std::vector<std::string> expected;
};

class ComponentsInChildren : public ::testing::TestWithParam<ChildrenCase> {};

TEST_P(ComponentsInChildren, WalkDepthFirstSelfIncluded) {
    QueryTree t;
    EXPECT_EQ(Names(t.root->GetComponentsInChildren<Tagged>(GetParam().includeInactive)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ComponentsInChildren,
                         ::testing::Values(ChildrenCase{"active_only", false, {"r", "b"}},
                                           ChildrenCase{"including_inactive", true, {"r", "a", "a1", "b", "b1"}}),
                         [](const auto& info) { return info.param.name; });

TEST(Queries, OnInactiveTrees) {
    QueryTree t;
    EXPECT_EQ(t.a1->GetComponentInChildren<Tagged>(), nullptr) << "inactive through its parent";
    EXPECT_EQ(t.a1->GetComponentInChildren<Tagged>(true)->name, "a1");
    // The walk up starts at A1, passes it and A because both are inactive, and stops at Root.
    EXPECT_EQ(t.a1->GetComponentInParent<Tagged>()->name, "r") << "only active objects count";
    EXPECT_EQ(t.a1->GetComponentInParent<Tagged>(true)->name, "a1");
    std::vector<Tagged*> up;
    t.a1->GetComponentsInParent(up, true);
    EXPECT_EQ(Names(up), (std::vector<std::string>{"a1", "a", "r"}));
    EXPECT_EQ(t.b1->GetComponentInParent<Tagged>()->name, "b") << "inactive objects are passed over";
}

TEST(Queries, ByInterfaceAndAllOfAType) {
    QueryTree t;
    EXPECT_NE(t.root->GetComponent<IMarker>(), nullptr);
    EXPECT_EQ(t.root->GetComponent<Transform>(), t.root->GetTransform());
    EXPECT_EQ(Names(t.manager.FindObjectsOfType<Tagged>()), (std::vector<std::string>{"r", "b"}));
    // One Tagged sits on each of the five objects, and inactive ones are included.
    EXPECT_EQ(t.manager.FindObjectsOfType<IMarker>(true).size(), 5u);
}

TEST(Queries, FindByPathAndLayers) {
    QueryTree t;
    EXPECT_EQ(t.scene->Find("Root/B/B1"), t.b1);
    EXPECT_EQ(t.scene->Find("Root/C"), nullptr);
    EXPECT_EQ(t.b1->Path(), "Root/B/B1");
}

} // namespace
