/*
 * Pins the order in which the engine calls component hooks as objects are created, switched,
 * updated and destroyed. The table runs an action on a fresh SceneFixture and compares the whole
 * journal, so an extra hook fails a row just as a missing or misplaced one does. Recorder
 * components write entries such as "P.Awake", and some rows add a local component that acts from
 * inside a hook. The single tests after it cover shutdown, update lists, handles, changes to the
 * tree during a walk, and hooks that throw.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using Tarnvale::Testing::Recorder;
using Tarnvale::Testing::SceneFixture;

namespace {

struct LifeCycleCase {
    std::string name;
    // Gets a fixture with an empty journal. What it leaves there is the result, so setup entries
    // must be taken out with Take or listed as expected.
    std::function<void(SceneFixture&)> act;
    std::vector<std::string> expected;
};

// Lets the test framework print a failing row by its name; without it the parameter would be shown
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const LifeCycleCase& c) { return os << c.name; }

// Parent with two children, all recorded and active, already through their first frame.
GameObject* BuildStartedTree(SceneFixture& f) {
    GameObject* parent = f.MakeRecorded("P");
    f.MakeRecorded("A", parent);
    f.MakeRecorded("B", parent);
    // Uses up Awake, OnEnable, Start and the first Update, and Take then discards them. A row that
    // begins here sees just what its own calls cause.
    f.Frame();
    f.Take();
    return parent;
}

class LifeCycleOrder : public ::testing::TestWithParam<LifeCycleCase> {};

TEST_P(LifeCycleOrder, HooksRunInTheEngineOrder) {
    SceneFixture f;
    GetParam().act(f);
    EXPECT_EQ(f.journal, GetParam().expected);
}

// Entries that begin with -- are pushed by the rows themselves, to show which call caused the
// hooks after them. Row names become part of the test names, so they must be unique and use
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LifeCycleOrder,
    ::testing::Values(
        LifeCycleCase{"new_tree_awakes_top_down_and_starts_before_first_update",
                      [](SceneFixture& f) {
                          GameObject* p = f.MakeRecorded("P");
                          f.MakeRecorded("A", p);
                          // Awake and OnEnable were journalled at creation, object by object. The
                          // frame adds Start for both objects before the first Update of either.
                          f.Frame();
                      },
                      {"P.Awake", "P.OnEnable", "A.Awake", "A.OnEnable", "P.Start", "A.Start", "P.Update",
                       "A.Update", }},
        LifeCycleCase{"activating_a_parent_skips_its_inactive_children",
                      [](SceneFixture& f) {
                          // P and A are both switched off by their own flags, while B is on and
                          // merely held back by P. Activating P therefore wakes B and leaves A for
                          // its own SetActive.
                          GameObject* p = f.Make("P", nullptr, false);
                          p->AddComponent<Recorder>(&f.journal);
                          GameObject* a = f.Make("A", p, false);
                          a->AddComponent<Recorder>(&f.journal);
                          GameObject* b = f.Make("B", p);
                          b->AddComponent<Recorder>(&f.journal);
                          f.journal.push_back("-- activate P");
                          p->SetActive(true);
                          f.journal.push_back("-- activate A");
                          // A has not been awake before, so this brings Awake as well as OnEnable.
                          a->SetActive(true);
                      },
                      {"-- activate P", "P.Awake", "P.OnEnable", "B.Awake", "B.OnEnable", "-- activate A", "A.Awake",
                       "A.OnEnable"}},
        LifeCycleCase{"children_activated_with_a_parent_are_active_in_its_awake_and_on_enable",
                      [](SceneFixture& f) {
                          // Counts the recorders below it, as a widget collecting its parts in Awake does.
                          struct Probe : Component {
                              std::vector<std::string>* journal;
                              explicit Probe(std::vector<std::string>* j) : journal(j) {}
                              void Write(const char* hook) {
                                  // Finds A, A1 and B, which makes 3, although their own Awake has
                                  // not run yet. C is switched off by its own flag and is not
                                  // counted.
                                  const size_t found = GetGameObject()->GetComponentsInChildren<Recorder>().size();
                                  journal->push_back(std::string(hook) + " sees " + std::to_string(found));
                              }
                              void Awake() override { Write("Awake"); }
                              void OnEnable() override { Write("OnEnable"); }
                          };
                          GameObject* p = f.Make("P", nullptr, false);
                          p->AddComponent<Probe>(&f.journal);
                          GameObject* a = f.MakeRecorded("A", p);
                          f.MakeRecorded("A1", a);
                          f.MakeRecorded("B", p);
                          f.Make("C", p, false)->AddComponent<Recorder>(&f.journal);
                          p->SetActive(true);
                          f.journal.push_back("copy");
                          // P is active now, so its copy wakes at once and must give the same
                          // count and order as the original. The copied Probe writes through the
                          // same journal pointer.
                          GameObject::Instantiate(*p);
                      },
                      {"Awake sees 3", "OnEnable sees 3", "A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake",
                       "B.OnEnable", "copy", "Awake sees 3", "OnEnable sees 3", "A.Awake", "A.OnEnable", "A1.Awake",
                       "A1.OnEnable", "B.Awake", "B.OnEnable"}},
        LifeCycleCase{"a_child_its_parent_turns_off_during_activation_gets_no_hooks",
                      [](SceneFixture& f) {
                          struct Closer : Component {
                              // Runs before the children get their hooks, so A and A1 were due to
                              // wake when this turns A off. Both must be dropped from the walk,
                              // and B must still get its turn.
                              void Awake() override { GetGameObject()->ChildAt(0)->SetActive(false); }
                          };
                          GameObject* p = f.Make("P", nullptr, false);
                          p->AddComponent<Closer>();
                          GameObject* a = f.MakeRecorded("A", p);
                          f.MakeRecorded("A1", a);
                          f.MakeRecorded("B", p);
                          p->SetActive(true);
                          // Reads the flags too, because an absent hook alone would not show that
                          // A and A1 are really inactive.
                          f.journal.push_back(a->ActiveInHierarchy() || a->ChildAt(0)->ActiveInHierarchy() ? "A on" : "A off");
                      },
                      {"B.Awake", "B.OnEnable", "A off"}},
        LifeCycleCase{"deactivating_a_parent_disables_children_first",
                      [](SceneFixture& f) {
                          GameObject* p = BuildStartedTree(f);
                          // Added after the tree's first frame, so A1 has not started; it gets
                          // OnDisable all the same. Its own Awake and OnEnable are removed by the
                          // next Take.
                          p->ChildAt(0)->CreateChild("A1")->AddComponent<Recorder>(&f.journal);
                          f.Take();
                          // The walk finishes a branch from the bottom before its next sibling:
                          // A1, A, B and then P.
                          p->SetActive(false);
                      },
                      {"A1.OnDisable", "A.OnDisable", "B.OnDisable", "P.OnDisable"}},
        LifeCycleCase{"reactivating_runs_on_enable_only",
                      [](SceneFixture& f) {
                          GameObject* p = BuildStartedTree(f);
                          p->SetActive(false);
                          f.Take();
                          p->SetActive(true);
                          // The frame shows that Start is not repeated: after OnEnable the three
                          // go straight to Update.
                          f.Frame();
                      },
                      {"P.OnEnable", "A.OnEnable", "B.OnEnable", "P.Update", "A.Update", "B.Update"}},
        LifeCycleCase{"destroy_during_update_is_deferred_children_first",
                      [](SceneFixture& f) {
                          GameObject* p = BuildStartedTree(f);
                          struct Killer : Component {
                              // A handle and not a pointer, because the target is freed after the
                              // first frame while this component keeps updating. In the second
                              // frame Get returns null, so nothing more is journalled.
                              Handle<GameObject> target;
                              std::vector<std::string>* journal;
                              Killer(GameObject* t, std::vector<std::string>* j) : target(t->GetHandle()), journal(j) {
                                  // Updates are delivered on request; without this the override
                                  // below would not be called.
                                  RequestUpdates(UpdateKind::Update);
                              }
                              void Update() override {
                                  if (GameObject* t = target.Get()) {
                                      GameObject::Destroy(t);
                                      // Reading t after Destroy works because the memory is
                                      // released at the end of the frame. The flag changes at
                                      // once, while OnDisable and OnDestroy come later.
                                      journal->push_back(t->IsDestroyed() ? "destroyed at once" : "still alive");
                                  }
                              }
                          };
                          f.Make("K")->AddComponent<Killer>(p, &f.journal);
                          f.Frame();
                          // A second frame, to show that nothing of P's tree is updated after its
                          // destruction.
                          f.Frame();
                      },
                      // The killer starts after the tree's updates of that frame; then nothing of P updates again.
                      {"P.Update", "A.Update", "B.Update", "destroyed at once", "A.OnDisable", "B.OnDisable",
                       "P.OnDisable", "A.OnDestroy", "B.OnDestroy", "P.OnDestroy"}},
        LifeCycleCase{"disabled_before_start_starts_when_enabled_again",
                      [](SceneFixture& f) {
                          auto* r = f.Make("P")->AddComponent<Recorder>(&f.journal);
                          r->SetEnabled(false);
                          // Start is still due when the recorder is disabled, and this frame must
                          // not run it. It is kept for the first frame after enabling, which
                          // journals P.Start and then P.Update.
                          f.Frame();
                          f.journal.push_back("-- enable");
                          r->SetEnabled(true);
                          f.Frame();
                      },
                      {"P.Awake", "P.OnEnable", "P.OnDisable", "-- enable", "P.OnEnable", "P.Start", "P.Update"}},
        LifeCycleCase{"component_disabled_at_creation_awakes_but_is_not_enabled",
                      [](SceneFixture& f) {
                          GameObject* p = f.Make("P", nullptr, false);
                          // Disabled while P is inactive, so no hook has run yet. Awake depends on
                          // the object becoming active, while OnEnable, Start and Update also need
                          // the component to be enabled.
                          p->AddComponent<Recorder>(&f.journal)->SetEnabled(false);
                          p->SetActive(true);
                          f.Frame();
                      },
                      {"P.Awake"}},
        LifeCycleCase{"destroying_a_never_activated_object_calls_nothing",
                      [](SceneFixture& f) {
                          GameObject* p = f.Make("P", nullptr, false);
                          p->AddComponent<Recorder>(&f.journal);
                          // The recorder was not awake, so it gets neither OnDisable nor
                          // OnDestroy; those answer hooks that have run.
                          GameObject::Destroy(p);
                          f.Frame();
                      },
                      {}},
        LifeCycleCase{"fixed_and_late_updates_only_for_those_asking",
                      [](SceneFixture& f) {
                          f.Make("F")->AddComponent<Recorder>(&f.journal, UpdateKind::FixedUpdate);
                          f.Make("L")->AddComponent<Recorder>(&f.journal, UpdateKind::LateUpdate);
                          f.Take();
                          // Neither recorder asked for Update, so this tick adds no Update entry.
                          // The ticks are called one by one to show that a recorder answers just
                          // the kind it requested, though both still get Start.
                          f.manager.TickUpdate();
                          f.manager.TickFixedUpdate();
                          f.manager.TickLateUpdate();
                          f.manager.TickEndOfFrame();
                      },
                      {"F.Start", "L.Start", "F.FixedUpdate", "L.LateUpdate"}},
        LifeCycleCase{"destroying_a_component_alone",
                      [](SceneFixture& f) {
                          GameObject* p = BuildStartedTree(f);
                          auto* r = p->GetComponent<Recorder>();
                          Component::Destroy(r);
                          // The component disappears from lookups at once, but its OnDisable and
                          // OnDestroy wait until the frame ends. P itself stays, and so do A and
                          // B, which update as usual.
                          f.journal.push_back(p->GetComponent<Recorder>() ? "still found" : "gone from queries");
                          f.Frame();
                      },
                      {"gone from queries", "A.Update", "B.Update", "P.OnDisable", "P.OnDestroy"}}),
    [](const auto& info) { return info.param.name; });

TEST(LifeCycle, ShuttingTheManagerDownDestroysLiveObjectsWithTheirHooks) {
    // Declared outside the inner scope because the hooks write to it while the manager is being
    // destroyed.
    std::vector<std::string> journal;
    {
        SceneManager manager;
        Scene* scene = manager.CreateScene("S");
        GameObject* p = scene->CreateGameObject("P");
        p->AddComponent<Recorder>(&journal, UpdateKind::None);
        p->CreateChild("C")->AddComponent<Recorder>(&journal, UpdateKind::None);
        GameObject* kept = scene->CreateGameObject("Kept");
        kept->AddComponent<Recorder>(&journal, UpdateKind::None);
        manager.DontDestroyOnLoad(kept);
        // Does not appear in the expected list: a template has not run its hooks, so shutdown owes
        // it none.
        manager.TemplateStore().CreateGameObject("T")->AddComponent<Recorder>(&journal, UpdateKind::None);
        // Removes the entries made while building, so the list holds what the manager's destructor
        // causes.
        journal.clear();
    }
    // P's tree is first disabled and then destroyed, child before parent in both passes. The
    // object kept across loads follows after the scene's own.
    EXPECT_EQ(journal, (std::vector<std::string>{"C.OnDisable", "P.OnDisable", "C.OnDestroy", "P.OnDestroy",
                                                 "Kept.OnDisable", "Kept.OnDestroy"}));
}

TEST(LifeCycle, NoUpdateRequestedCostsNoListEntry) {
    SceneFixture f;
    f.Make("Quiet")->AddComponent<Recorder>(&f.journal, UpdateKind::None);
    f.Frame();
    // With UpdateKind::None the recorder is in none of the three lists, yet it still gets Awake,
    // OnEnable and Start.
    EXPECT_EQ(f.manager.UpdateListSize(0), 0u);
    EXPECT_EQ(f.manager.UpdateListSize(1), 0u);
    EXPECT_EQ(f.manager.UpdateListSize(2), 0u);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"Quiet.Awake", "Quiet.OnEnable", "Quiet.Start"}));
}

TEST(LifeCycle, HandlesReportDestroyAtOnceAndAfterFree) {
    SceneFixture f;
    GameObject* p = f.MakeRecorded("P");
    GameObject* child = f.MakeRecorded("C", p);
    Handle<GameObject> ph = p->GetHandle();
    Handle<Component> ch = child->GetComponent<Recorder>()->GetHandle();
    EXPECT_FALSE(ph.IsDestroyed());
    GameObject::Destroy(p);
    EXPECT_TRUE(ph.IsDestroyed());
    EXPECT_TRUE(ch.IsDestroyed());
    // The child was not destroyed directly; being below P is enough. Reading it through a plain
    // pointer is possible here because nothing is freed before the frame ends.
    EXPECT_TRUE(child->IsDestroyed());
    f.Frame();
    // The object is gone by now and p must not be used, but the handle can still be asked and
    // answers null.
    EXPECT_EQ(ph.Get(), nullptr);
    EXPECT_TRUE(f.scene->GetRootGameObjects().empty());
}

TEST(LifeCycle, ChangingChildrenDuringAnActivationWalkIsRefusedWithAdvice) {
    SceneFixture f;
    struct AddsSibling : Component {
        // Runs while P is going through its children to activate them, so adding one to P here
        // would change the list being walked.
        void OnEnable() override { GetGameObject()->Parent()->CreateChild("Late"); }
    };
    GameObject* p = f.Make("P", nullptr, false);
    p->CreateChild("A")->AddComponent<AddsSibling>();
    Tarnvale::Testing::LogCapture log;
    p->SetActive(true);
    // The refusal is thrown inside the hook and ends up in the log, not at the caller of
    // SetActive. The message names P, whose children are being walked, and gives the advice to
    // defer.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "while the engine walks the children of 'P'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "defer the change"));
    // The refused child was not added, so A is still alone.
    EXPECT_EQ(p->ChildCount(), 1u);
    // Outside a walk the same change is fine.
    p->CreateChild("Later");
    EXPECT_EQ(p->ChildCount(), 2u);
}

TEST(LifeCycle, HookFailuresAreLoggedAndTheFrameGoesOn) {
    SceneFixture f;
    struct Throws : Component {
        Throws() { RequestUpdates(UpdateKind::Update); }
        void Update() override { throw InvalidOperationException("boom"); }
    };
    f.Make("Bad")->AddComponent<Throws>();
    f.MakeRecorded("Good");
    // Gets Start and a first failing Update out of the way before the log is captured, so the next
    // frame contains plain updates.
    f.Frame();
    Tarnvale::Testing::LogCapture log;
    f.Take();
    f.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bad' threw: boom"));
    // Good still has its Update in the frame where Bad threw, so one failing hook does not end the
    // pass for the others.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"Good.Update"}));
}

} // namespace
