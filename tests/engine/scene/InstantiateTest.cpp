/*
 * Checks how GameObject::Instantiate copies a template tree, injects its components and then wakes
 * it. Templates are built in the manager's template store, where hooks do not run, and the copies
 * write to the journal of the same SceneFixture, so one list shows the order of Install, Inject,
 * Awake and OnEnable. Small local components cover pointer remapping, failed injection and types
 * that cannot be copied. NamedResolver and ObjectContext supply strings that reveal which resolver
 * served a component.
 */
#include <map>
#include <typeindex>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/IInjectionContext.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/SceneTestSupport.h"

using namespace Engine;
using Tarnvale::Testing::Recorder;
using Tarnvale::Testing::SceneFixture;

namespace {

// A resolver with one named value; journals every Inject that reaches it.
struct NamedResolver : IResolver {
    explicit NamedResolver(std::string n) : name(std::make_shared<std::string>(std::move(n))) {}
    std::shared_ptr<std::string> name;
    std::shared_ptr<void> ResolveUntyped(std::type_index type) override {
        if (type == typeid(std::string))
            return name;
        // Asking for another type throws, which FailingInjectLeavesNothingBehind relies on by
        // resolving an int.
        throw KeyNotFoundException("nothing bound");
    }
    std::shared_ptr<void> TryResolveUntyped(std::type_index type) override {
        // The same lookup with null in place of an exception for an unbound type.
        return type == typeid(std::string) ? name : nullptr;
    }
};

class Injected : public Recorder {
public:
    using Recorder::Recorder;
    std::string seen;
    void Inject(IResolver& resolver) override {
        // Keeps the resolved text, so a test can tell the outer resolver from a context's. The
        // journal entry comes after it, so a failed resolve writes none.
        seen = *resolver.Resolve<std::string>();
        Write("Inject");
    }
};

// An object context: installs a child resolver named after its parent's value.
class ObjectContext : public Component, public IInjectionContext {
public:
    explicit ObjectContext(std::vector<std::string>* j) : journal(j) {}
    // Not owned. A copied component carries the same pointer, so copies write to the journal the
    // template was given.
    std::vector<std::string>* journal;
    std::shared_ptr<NamedResolver> own;
    void Install(IResolver* parent) override {
        // The new name shows the chain: a parent with "scene" gives "scene/ctx", and no parent
        // gives "none/ctx".
        own = std::make_shared<NamedResolver>((parent ? *parent->Resolve<std::string>() : "none") + "/ctx");
        journal->push_back(GetGameObject()->Name() + ".Install");
    }
    // Null until Install has run; own keeps the resolver alive for as long as this component holds
    // it.
    IResolver* ContextResolver() override { return own.get(); }
};

// Builds T, Sub and Leaf, one below the other, with an Injected on each and the context on Sub. T
// is thus served by the outer resolver, Sub and Leaf by the context. The flag is set before the
// components are added, and the store owns the result.
GameObject* BuildTemplate(SceneFixture& f, bool active) {
    GameObject* t = f.manager.TemplateStore().CreateGameObject("T");
    t->SetActive(active);
    t->AddComponent<Injected>(&f.journal);
    GameObject* sub = t->CreateChild("Sub");
    sub->AddComponent<ObjectContext>(&f.journal);
    sub->AddComponent<Injected>(&f.journal);
    sub->CreateChild("Leaf")->AddComponent<Injected>(&f.journal);
    return t;
}

TEST(Instantiate, ThroughAResolverInjectsEveryComponentParentsFirstBeforeAnyAwake) {
    SceneFixture f;
    GameObject* t = BuildTemplate(f, true);
    EXPECT_TRUE(f.journal.empty()) << "templates never run hooks";
    NamedResolver resolver("scene");
    GameObject* copy = GameObject::Instantiate(*t, f.Make("Parent")->GetTransform(), &resolver);
    // Sub.Install comes before T.Inject although T is the parent: contexts are installed first,
    // then injection runs from the top down, and hooks start once the whole tree is injected.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"Sub.Install", "T.Inject", "Sub.Inject", "Leaf.Inject", "T.Awake",
                                                   "T.OnEnable", "Sub.Awake", "Sub.OnEnable", "Leaf.Awake",
                                                   "Leaf.OnEnable"}));
    EXPECT_EQ(copy->GetComponent<Injected>()->seen, "scene");
    EXPECT_EQ(copy->GetComponentInChildren<ObjectContext>()->GetGameObject()->GetComponent<Injected>()->seen,
              "scene/ctx");
    // Leaf has no context of its own and takes the one on its parent Sub.
    EXPECT_EQ(copy->GetTransform()->Find("Sub/Leaf")->GetGameObject()->GetComponent<Injected>()->seen, "scene/ctx");
    EXPECT_EQ(copy->Path(), "Parent/T");
}

TEST(Instantiate, CopyOfAnInactiveTemplateStaysQuietUntilActivated) {
    SceneFixture f;
    GameObject* t = BuildTemplate(f, false);
    NamedResolver resolver("scene");
    GameObject* copy = GameObject::Instantiate(*t, nullptr, &resolver);
    EXPECT_FALSE(copy->ActiveSelf());
    // Install and Inject do not wait for activation; the hooks do, and follow at SetActive below.
    // Take empties the journal, so the second list holds the hooks alone.
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"Sub.Install", "T.Inject", "Sub.Inject", "Leaf.Inject"}));
    EXPECT_FALSE(t->ActiveSelf()) << "the template keeps its flag";
    copy->SetActive(true);
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"T.Awake", "T.OnEnable", "Sub.Awake", "Sub.OnEnable", "Leaf.Awake",
                                                  "Leaf.OnEnable"}));
}

TEST(Instantiate, WithoutResolverNothingIsInjected) {
    SceneFixture f;
    GameObject* t = BuildTemplate(f, true);
    GameObject* copy = GameObject::Instantiate(*t);
    EXPECT_EQ(copy->GetScene(), f.scene);
    EXPECT_EQ(copy->GetComponent<Injected>()->seen, "");
    // Awake heads the journal, so neither Install nor Inject ran ahead of it.
    EXPECT_EQ(f.journal.front(), "T.Awake");
}

TEST(Instantiate, ReferencesIntoTheTreeArePointedAtTheCopy) {
    SceneFixture f;
    struct Pointer : Component {
        GameObject* inside = nullptr;
        GameObject* outside = nullptr;
        // A fresh copy still holds the template's pointers. MapAs swaps one that leads into the
        // copied tree for its counterpart and returns one that leads elsewhere unchanged.
        void OnCopied(const CopyMap& map) override {
            inside = map.MapAs(inside);
            outside = map.MapAs(outside);
        }
    };
    GameObject* elsewhere = f.Make("Elsewhere");
    GameObject* t = f.manager.TemplateStore().CreateGameObject("T");
    auto* p = t->AddComponent<Pointer>();
    p->inside = t->CreateChild("Child");
    p->outside = elsewhere;
    GameObject* copy = GameObject::Instantiate(*t);
    auto* cp = copy->GetComponent<Pointer>();
    EXPECT_EQ(cp->inside, copy->ChildAt(0));
    EXPECT_EQ(cp->outside, elsewhere);
}

TEST(Instantiate, FailingInjectLeavesNothingBehind) {
    SceneFixture f;
    struct NeedsInt : Component {
        void Inject(IResolver& r) override { r.Resolve<int>(); }
    };
    GameObject* t = f.manager.TemplateStore().CreateGameObject("T");
    t->AddComponent<NeedsInt>();
    NamedResolver resolver("scene");
    EXPECT_THROW(GameObject::Instantiate(*t, nullptr, &resolver), KeyNotFoundException);
    // The exception reaches the caller, and the half-made copy must not stay behind as a root of
    // the scene.
    EXPECT_TRUE(f.scene->GetRootGameObjects().empty());
}

TEST(Instantiate, DestroyImmediateIsOnlyForObjectsThatNeverRan) {
    SceneFixture f;
    GameObject* t = f.manager.TemplateStore().CreateGameObject("T");
    GameObject* child = t->CreateChild("C");
    GameObject::Destroy(child); // queued for the end of the frame ...
    GameObject::DestroyImmediate(t); // ... and dropped from the queue when its parent goes now
    EXPECT_EQ(f.manager.TemplateStore().RootCount(), 0u);
    // Ends a frame after the child was freed with its parent; an entry left in the queue would now
    // lead to freed memory.
    f.Frame();
    // This object was made in the live scene and not in the template store, so it must go through
    // the deferred Destroy.
    EXPECT_THROW(GameObject::DestroyImmediate(f.Make("Live")), InvalidOperationException);
}

TEST(Instantiate, ComponentWithoutCopyIsRefusedByName) {
    SceneFixture f;
    struct Unique : Component {
        // A unique_ptr member removes the implicit copy constructor, so the component cannot be
        // cloned.
        std::unique_ptr<int> value;
    };
    GameObject* t = f.manager.TemplateStore().CreateGameObject("T");
    t->AddComponent<Unique>();
    try {
        GameObject::Instantiate(*t);
        FAIL();
    } catch (const InvalidOperationException& e) {
        // Caught by hand and not with EXPECT_THROW, because the message has to name the object
        // that was refused.
        EXPECT_NE(std::string(e.what()).find("Cannot instantiate 'T'"), std::string::npos);
    }
}

} // namespace
