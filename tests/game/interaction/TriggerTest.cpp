/*
 * Checks how a trigger volume counts the colliders of each interactable inside it and turns the
 * counts into enter, exit and stay events. A test moves an object by setting its position and then
 * steps the loop, so that physics updates the counts. Enters and exits go to the shared journal,
 * which is emptied between phases, while stays go to a list of their own, so the journal can be
 * compared exactly. Filters, manual removal, deactivation and destruction are tried on objects
 * both outside and already inside the volume.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/rx/IDisposable.h"
#include "game/interaction/triggers/TriggerFilterBehaviour.h"
#include "tests/game/interaction/InteractionTestSupport.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::IInteractable;
using Gameplay::Interaction::InteractableTrigger;
using Gameplay::Interaction::ITriggerFilter;
using Gameplay::Interaction::TriggerFilterBehaviour;

/// A trigger whose authored filters a test can set.
class FilteredTrigger : public InteractableTrigger {
public:
    // Gives tests a way into the filter list inherited from the trigger, which is separate from
    // the filters passed to AddFilter.
    void AddAuthoredFilter(TriggerFilterBehaviour<IInteractable>* filter) { _filterBehaviours.push_back(filter); }
};

// The base is a parameter so that one refusal serves both kinds of filter: a plain ITriggerFilter
// for AddFilter, or a component for the authored list.
template <typename Base>
class RejectAll : public Base {
public:
    bool ShouldPassObject(IInteractable&) override { return false; }
};

// Casts across from the interface to the component, which works because the interactables made
// here are components.
std::string NameOf(IInteractable* obj) { return dynamic_cast<Engine::Component*>(obj)->GetGameObject()->Name(); }

/// Objects of two or three 1-unit colliders along x move through a 4-unit volume at the origin.
struct TriggerFixture : testing::Test, InteractionFixture {
    InteractableTrigger* volume = nullptr;
    std::vector<Engine::DisposablePtr> subscriptions;
    std::vector<std::pair<std::string, float>> stays;

    void Listen(InteractableTrigger* trigger) {
        volume = trigger;
        subscriptions.push_back(volume->OnEnterAsObservable().Subscribe([this](IInteractable* const& o) {
            journal.push_back("enter " + NameOf(o));
        }));
        subscriptions.push_back(volume->OnExitAsObservable().Subscribe([this](IInteractable* const& o) {
            journal.push_back("exit " + NameOf(o));
        }));
        subscriptions.push_back(volume->OnStayAsObservable().Subscribe([this](const InteractableTrigger::StayArgs& s) {
            stays.emplace_back(NameOf(s.DetectedObject), s.DeltaTime);
        }));
    }
    // The volume is made here and not in a constructor, so that a derived fixture can listen to
    // another kind of trigger.
    void SetUp() override { Listen(MakeVolume()); }
    void TearDown() override {
        // The callbacks capture this fixture, so they are ended before its members go.
        for (auto& s : subscriptions)
            s->Dispose();
    }
    /// An object at `x` with colliders at the given offsets; `withInteractable` puts a T on it.
    TestInteractable* MakeCrate(const std::string& name, float x, std::vector<float> offsets, bool withInteractable = true) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        MoveTo(object->GetTransform(), x);
        for (float offset : offsets)
            AddBox(object, 1.0f, offset);
        // JournalStreams is not called, so the object's own streams stay out of the journal and
        // only the volume's events are compared.
        return withInteractable ? object->AddComponent<TestInteractable>(&journal) : nullptr;
    }
};

TEST_F(TriggerFixture, AnObjectOfTwoCollidersEntersWithItsFirstAndLeavesWithItsLast) {
    TestInteractable* crate = MakeCrate("Crate", -8, {0, 2});
    // The volume spans -2..2. At x -3 the colliders are centred on -3 and -1, so only the second
    // one overlaps it.
    MoveTo(crate, -3);
    Step();
    EXPECT_EQ(Take(), Lines{"enter Crate"});
    EXPECT_EQ(volume->EnteredCount(crate), 1);
    MoveTo(crate, -1);
    Step();
    EXPECT_EQ(volume->EnteredCount(crate), 2);
    // The colliders now sit at 1 and 3, and the second, spanning 2.5..3.5, is out. The count went
    // 1, 2, 1 without a new event.
    MoveTo(crate, 1);
    Step();
    EXPECT_EQ(volume->EnteredCount(crate), 1);
    EXPECT_EQ(Take(), Lines{});
    MoveTo(crate, 8);
    Step();
    EXPECT_EQ(Take(), Lines{"exit Crate"});
    EXPECT_FALSE(volume->HasEnteredObjects());
}

TEST_F(TriggerFixture, AnObjectDeactivatedInsideLeavesAtOnceAndItsLaterCollidersChangeNothing) {
    TestInteractable* crate = MakeCrate("Crate", -1, {0, 2});
    Step();
    ASSERT_EQ(volume->EnteredCount(crate), 2);
    Take();
    // The exit is expected before any step. The two steps after it give physics time to report the
    // colliders as gone, which must not publish a second exit.
    crate->GetGameObject()->SetActive(false);
    EXPECT_EQ(Take(), Lines{"exit Crate"});
    Step(2);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_FALSE(volume->IsObjectEntered(crate));
    crate->GetGameObject()->SetActive(true);
    Step();
    EXPECT_EQ(Take(), Lines{"enter Crate"}) << "back with a fresh enter";
    // Two and not more: the count starts again from zero after the deactivation.
    EXPECT_EQ(volume->EnteredCount(crate), 2);
}

TEST_F(TriggerFixture, AnObjectDestroyedInsideLeavesOnce) {
    TestInteractable* crate = MakeCrate("Crate", -1, {0, 2});
    Step();
    Take();
    // Both colliders vanish with the object, yet only one exit may be published for it.
    Engine::GameObject::Destroy(crate->GetGameObject());
    Step(2);
    EXPECT_EQ(Take(), Lines{"exit Crate"});
    EXPECT_FALSE(volume->HasEnteredObjects());
}

TEST_F(TriggerFixture, AColliderWithoutAnInteractableIsIgnoredOnEnterAndExit) {
    TestInteractable* rock = MakeCrate("Rock", 0, {0}, false);
    (void)rock;
    Step();
    EXPECT_FALSE(volume->HasEnteredObjects());
    // MakeCrate returns null when it adds no interactable, so the object is looked up by name.
    Engine::GameObject* object = scene->Find("Rock");
    MoveTo(object->GetTransform(), 8);
    Step();
    EXPECT_EQ(Take(), Lines{});
}

// One way of filtering: through the authored list or through AddFilter, and set either before the
// crate arrives or once it is inside.
struct FilterCase {
    std::string name;
    bool authored;
    bool addedWhileInside;
};

class TriggerFilterTest : public TriggerFixture, public testing::WithParamInterface<FilterCase> {
public:
    void SetUp() override { Listen(MakeVolume<FilteredTrigger>()); }

    // Hides the fixture's MakeVolume, which builds a plain trigger; the volume here must be a
    // FilteredTrigger for the static_cast in the test to be valid.
    template <typename Trigger>
    Trigger* MakeVolume() {
        Engine::GameObject* object = scene->CreateGameObject("Volume");
        AddBox(object, 4.0f);
        return object->AddComponent<Trigger>();
    }
};

TEST_P(TriggerFilterTest, ARejectedObjectIsNeverCountedAndOneAlreadyInsideIsNotRemoved) {
    const FilterCase& c = GetParam();
    auto* trigger = static_cast<FilteredTrigger*>(volume);
    RejectAll<ITriggerFilter<IInteractable>> dynamicFilter;
    auto reject = [&] {
        if (c.authored)
            trigger->AddAuthoredFilter(trigger->GetGameObject()->AddComponent<RejectAll<TriggerFilterBehaviour<IInteractable>>>());
        else
            trigger->AddFilter(&dynamicFilter);
    };
    TestInteractable* crate = MakeCrate("Crate", -8, {0, 2});
    if (!c.addedWhileInside) {
        reject();
        // Both colliders are inside at x -1 but are refused. Since nothing was counted, moving
        // away must not publish an exit either.
        MoveTo(crate, -1);
        Step();
        EXPECT_FALSE(volume->IsObjectEntered(crate));
        MoveTo(crate, 8);
        Step();
        EXPECT_EQ(Take(), Lines{});
        return;
    }
    MoveTo(crate, -1);
    Step();
    ASSERT_EQ(volume->EnteredCount(crate), 2);
    reject();
    // The filter is asked on entering only: the collider now at 3 leaves, and the count drops from
    // 2 to 1.
    MoveTo(crate, 1);
    Step();
    EXPECT_EQ(volume->EnteredCount(crate), 1) << "its exits still count";
    MoveTo(crate, -1);
    Step();
    EXPECT_EQ(volume->EnteredCount(crate), 1) << "its enters no longer do";
    // Both colliders leave although just one is still counted; the journal must nevertheless hold
    // a single exit.
    MoveTo(crate, 8);
    Step();
    EXPECT_EQ(Take(), (Lines{"enter Crate", "exit Crate"}));
}

INSTANTIATE_TEST_SUITE_P(Filters, TriggerFilterTest,
                         testing::Values(FilterCase{"authored", true, false}, FilterCase{"dynamic", false, false},
                                         FilterCase{"authored_added_while_inside", true, true},
                                         FilterCase{"dynamic_added_while_inside", false, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TriggerFixture, RemovedFilterCountsAgain) {
    RejectAll<ITriggerFilter<IInteractable>> filter;
    volume->AddFilter(&filter);
    // Added twice on purpose: each RemoveFilter takes away one addition, so the filter still
    // rejects after the first removal.
    volume->AddFilter(&filter);
    volume->RemoveFilter(&filter);
    TestInteractable* crate = MakeCrate("Crate", 0, {0});
    Step();
    EXPECT_FALSE(volume->IsObjectEntered(crate)) << "one of the two additions is left";
    volume->RemoveFilter(&filter);
    // Dropping the filter does not bring in an object that is already inside, so the crate goes
    // out and enters anew.
    MoveTo(crate, 8);
    Step();
    MoveTo(crate, 0);
    Step();
    EXPECT_TRUE(volume->IsObjectEntered(crate));
}

TEST_F(TriggerFixture, TryRemoveCountsOneLeaveAndARemovedObjectComesBackOnlyWithANewEnter) {
    // Three overlapping colliders, all within the volume, give a count of 3 in a single step.
    TestInteractable* crate = MakeCrate("Crate", 0, {-0.5f, 0, 0.5f});
    TestInteractable* outside = MakeCrate("Outside", 8, {0});
    Step();
    ASSERT_EQ(volume->EnteredCount(crate), 3);
    Take();
    volume->TryRemove(crate);
    EXPECT_EQ(volume->EnteredCount(crate), 2);
    // An object that never entered is ignored: no exit is published for it.
    volume->TryRemove(outside);
    EXPECT_EQ(Take(), Lines{});
    // These two calls take the count from 2 to 0, and the exit comes with the last of them.
    volume->TryRemove(crate);
    volume->TryRemove(crate);
    EXPECT_EQ(Take(), Lines{"exit Crate"});
    Step(3);
    EXPECT_FALSE(volume->IsObjectEntered(crate)) << "still inside, but not seen until a new enter";
    // The colliders now really leave, but the object is no longer counted, so the journal gets no
    // second exit before the new enter.
    MoveTo(crate, 8);
    Step();
    MoveTo(crate, 0);
    Step();
    EXPECT_EQ(Take(), Lines{"enter Crate"});
}

struct StayCase {
    std::string name;
    float timeScale;
    float deltaTime;
};

class TriggerStayTest : public TriggerFixture, public testing::WithParamInterface<StayCase> {};

TEST_P(TriggerStayTest, EachFixedStepPublishesOneStayPerEnteredObjectInArrivalOrder) {
    // B enters a step before A, so arrival order differs from both the order of names and the
    // order along x.
    MakeCrate("B", 0.5f, {0});
    Step();
    MakeCrate("A", -0.5f, {0});
    Step();
    stays.clear();
    loop->SetTimeScale(GetParam().timeScale);
    const int fixedSteps = 4;
    // At half speed a frame adds only 0.01 s of game time, so 4 fixed steps of 0.02 s take 4 / 0.5
    // = 8 frames.
    const int frames = static_cast<int>(std::lround(fixedSteps / GetParam().timeScale));
    Step(frames);
    // Two objects over four steps give 8 stays, which alternate B, A, B, A.
    ASSERT_EQ(stays.size(), size_t(2 * fixedSteps));
    for (size_t i = 0; i < stays.size(); ++i) {
        EXPECT_EQ(stays[i].first, i % 2 == 0 ? "B" : "A");
        EXPECT_FLOAT_EQ(stays[i].second, GetParam().deltaTime);
    }
    // The buffer starts with a stale null entry to show that filling replaces the old contents
    // instead of adding to them.
    std::vector<IInteractable*> buffer{nullptr};
    volume->FillEnteredObjectsBuffer(buffer);
    EXPECT_EQ(buffer, volume->EnumerateEnteredObjects());
}

// The time scale changes the published delta, 0.01 at half speed, but not the number of stays per
// fixed step.
INSTANTIATE_TEST_SUITE_P(Stays, TriggerStayTest,
                         testing::Values(StayCase{"full_speed", 1.0f, 0.02f}, StayCase{"half_speed", 0.5f, 0.01f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TriggerFixture, AStaySubscriberThatRemovesObjectsLeavesTheWalkConsistent) {
    TestInteractable* a = MakeCrate("A", -1, {0});
    // One step after each object fixes the arrival order as A, B, C.
    Step();
    TestInteractable* b = MakeCrate("B", 0, {0});
    Step();
    TestInteractable* c = MakeCrate("C", 1, {0});
    Step();
    Take();
    stays.clear();
    // During A's stay this removes B, which the walk has not reached, and A, which it is visiting.
    // Each has one collider, so a single TryRemove is enough to publish its exit.
    auto remover = volume->OnStayAsObservable().Subscribe([&](const InteractableTrigger::StayArgs& s) {
        if (s.DetectedObject == a) {
            volume->TryRemove(b);
            volume->TryRemove(a);
        }
    });
    Step();
    remover->Dispose();
    EXPECT_EQ(Take(), (Lines{"exit B", "exit A"}));
    ASSERT_EQ(stays.size(), 2u);
    EXPECT_EQ(stays[0].first, "A");
    EXPECT_EQ(stays[1].first, "C") << "B left during the walk";
    EXPECT_EQ(volume->EnumerateEnteredObjects(), std::vector<IInteractable*>{c});
    stays.clear();
    // A and B still stand in the volume, but without a new enter they get no more stays; only C
    // does.
    Step();
    EXPECT_EQ(stays.size(), 1u);
}

} // namespace
} // namespace Tarnvale::Testing
