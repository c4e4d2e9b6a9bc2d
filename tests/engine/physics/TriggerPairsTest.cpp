/*
 * Checks how PhysicsWorld turns overlaps with trigger colliders into enter, stay and exit events,
 * using bare collider ids and no scene objects. The fixture registers a journal as the receiver of
 * those events, and the journal writes each one as a line of text. Tests change colliders, call
 * UpdateTriggers and compare the lines gathered since the last look. A pair gives enter on the
 * first update that finds it overlapping and stay on later ones. Its exit comes at the next update
 * after a move or reshape, but at once when a collider is disabled or removed.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

namespace {

// Records trigger events as "enter v a" style lines, naming colliders through a table.
struct Journal : ITriggerEvents {
    // Entries stay after a collider is removed, so the exit reported during its removal can still
    // be written with its name.
    std::vector<std::pair<ColliderId, std::string>> names;
    std::vector<std::string> lines;
    // Optional hook, empty by default. It runs inside the world's callback and after the line is
    // stored, so events it sets off are written below the one that caused them.
    std::function<void(const std::string&, ColliderId, ColliderId)> onEvent;

    std::string Name(ColliderId id) const {
        for (const auto& [key, name] : names)
            if (key == id)
                return name;
        return "?";
    }
    void Write(const char* kind, ColliderId t, ColliderId o) {
        lines.push_back(std::string(kind) + " " + Name(t) + " " + Name(o));
        if (onEvent)
            onEvent(kind, t, o);
    }
    void OnTriggerEnter(ColliderId t, ColliderId o) override { Write("enter", t, o); }
    void OnTriggerExit(ColliderId t, ColliderId o) override { Write("exit", t, o); }
    void OnTriggerStay(ColliderId t, ColliderId o) override { Write("stay", t, o); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

struct TriggerFixture : testing::Test {
    PhysicsWorld world;
    Journal journal;

    TriggerFixture() { world.SetTriggerEvents(&journal); }

    // Box sizes are full edge lengths: Box(1) at x = 1.5 spans 1 to 2. The name is recorded only
    // once the world has returned the id.
    ColliderId Add(const std::string& name, ShapeDesc shape, glm::vec3 at, bool trigger) {
        ColliderDesc desc;
        desc.shape = shape;
        desc.pose.position = at;
        desc.isTrigger = trigger;
        const ColliderId id = world.AddCollider(desc);
        journal.names.emplace_back(id, name);
        return id;
    }
    void MoveTo(ColliderId id, glm::vec3 at) {
        // Starts from the current pose so that a move keeps the collider's rotation.
        Pose pose = world.GetPose(id);
        pose.position = at;
        world.SetPose(id, pose);
    }
};

using Lines = std::vector<std::string>;

TEST_F(TriggerFixture, VolumeSweptThroughCollidersEntersAndExitsEachOnce) {
    const ColliderId volume = Add("v", ShapeDesc::Box(glm::vec3(1)), glm::vec3(-5, 0, 0), true);
    Add("a", ShapeDesc::Sphere(0.5f), glm::vec3(0, 0, 0), false);
    Add("b", ShapeDesc::Sphere(0.5f), glm::vec3(3, 0, 0), false);
    struct Step {
        float x;
        Lines expected;
    };
    // The volume reaches 0.5 to each side of x, while a spans -0.5 to 0.5 and b 2.5 to 3.5. At 1.5
    // it spans 1 to 2 and touches neither, so a exits before b enters. The repeated 10 checks that
    // an exit is not reported again.
    const std::vector<Step> steps = {
        {-5.0f, {}},
        {-0.5f, {"enter v a"}},
        {0.0f, {"stay v a"}},
        {1.5f, {"exit v a"}},
        {2.5f, {"enter v b"}},
        {2.6f, {"stay v b"}},
        {10.0f, {"exit v b"}},
        {10.0f, {}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        MoveTo(volume, glm::vec3(steps[i].x, 0, 0));
        world.UpdateTriggers();
        EXPECT_EQ(journal.Take(), steps[i].expected) << "step " << i << " at x = " << steps[i].x;
    }
}

struct LeaveCase {
    std::string name;
    std::function<void(PhysicsWorld&, ColliderId)> leave;
};

class LeaveInside : public TriggerFixture, public testing::WithParamInterface<LeaveCase> {};

// The exit must appear right after the change, with no update in between. Two further updates then
// stay silent, and the world no longer counts the pair as entered.
TEST_P(LeaveInside, ReportsOneExitAtOnceAndNothingAfter) {
    Add("v", ShapeDesc::Box(glm::vec3(4)), glm::vec3(0), true);
    const ColliderId a = Add("a", ShapeDesc::Sphere(0.5f), glm::vec3(0), false);
    world.UpdateTriggers();
    ASSERT_EQ(journal.Take(), Lines{"enter v a"});
    GetParam().leave(world, a);
    EXPECT_EQ(journal.Take(), Lines{"exit v a"});
    world.UpdateTriggers();
    world.UpdateTriggers();
    EXPECT_EQ(journal.Take(), Lines{});
    EXPECT_EQ(world.EnteredPairCount(), 0);
}

// The last argument turns the case name into the test's suffix, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Triggers, LeaveInside,
    testing::Values(LeaveCase{"disabled", [](PhysicsWorld& w, ColliderId id) { w.SetEnabled(id, false); }},
                    LeaveCase{"removed", [](PhysicsWorld& w, ColliderId id) { w.RemoveCollider(id); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(TriggerFixture, DisabledVolumeReportsExitsForEverythingInsideAndReentersWhenEnabled) {
    const ColliderId volume = Add("v", ShapeDesc::Box(glm::vec3(4)), glm::vec3(0), true);
    Add("a", ShapeDesc::Sphere(0.5f), glm::vec3(-1, 0, 0), false);
    Add("b", ShapeDesc::Sphere(0.5f), glm::vec3(1, 0, 0), false);
    world.UpdateTriggers();
    EXPECT_EQ(journal.Take().size(), 2u);
    world.SetEnabled(volume, false);
    Lines exits = journal.Take();
    // Sorted so that the test does not depend on the order in which the pairs are left.
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ(exits, (Lines{"exit v a", "exit v b"}));
    world.SetEnabled(volume, true);
    world.UpdateTriggers();
    // Disabling forgot both pairs, so overlapping again counts as two fresh enters and not as
    // stays.
    EXPECT_EQ(journal.Take().size(), 2u);
}

struct StandStillCase {
    std::string name;
    std::function<void(PhysicsWorld&, ColliderId)> change;
};

class StandingPair : public TriggerFixture, public testing::WithParamInterface<StandStillCase> {};

// Colliders that stand still keep their overlap from one update to the next; any change to either
// one's place or shape is tested anew.
TEST_P(StandingPair, StaysWhileBothStandStillAndExitsOnceOneChanges) {
    // The box ends at x = 1. The sphere a starts at 1.2 - 0.5 = 0.7 and overlaps it, while far
    // starts at 1.5 and must never show up in the journal.
    Add("v", ShapeDesc::Box(glm::vec3(2)), glm::vec3(0), true);
    const ColliderId a = Add("a", ShapeDesc::Sphere(0.5f), glm::vec3(1.2f, 0, 0), false);
    Add("far", ShapeDesc::Sphere(0.5f), glm::vec3(2.0f, 0, 0), false);
    for (int i = 0; i < 3; ++i)
        world.UpdateTriggers();
    ASSERT_EQ(journal.Take(), (Lines{"enter v a", "stay v a", "stay v a"}));
    // Either change just breaks the overlap: moved to x = 3 the sphere starts at 2.5, and shrunk
    // to radius 0.1 it starts at 1.1, past the box's edge at 1.
    GetParam().change(world, a);
    world.UpdateTriggers();
    // A second update with nothing changed shows that the exit comes once.
    world.UpdateTriggers();
    EXPECT_EQ(journal.Take(), Lines{"exit v a"});
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, StandingPair,
    testing::Values(StandStillCase{"moved", [](PhysicsWorld& w, ColliderId id) {
                                       Pose pose = w.GetPose(id);
                                       pose.position.x = 3;
                                       w.SetPose(id, pose);
                                   }},
                    StandStillCase{"shrunk", [](PhysicsWorld& w, ColliderId id) { w.SetShape(id, ShapeDesc::Sphere(0.1f)); }}),
    [](const auto& info) { return info.param.name; });

// The two flags choose whether the walker is itself a trigger and whether it is added before the
// volume, which decides the slots they take.
struct WalkerCase {
    std::string name;
    bool trigger;
    bool addedFirst;
};

class WalkerIntoAStillVolume : public TriggerFixture, public testing::WithParamInterface<WalkerCase> {};

// The volume never moves: the walker's own moves must find it, whichever slot either holds.
TEST_P(WalkerIntoAStillVolume, EntersStaysAndExits) {
    ColliderId walker;
    if (GetParam().addedFirst)
        walker = Add("w", ShapeDesc::Sphere(0.5f), glm::vec3(5, 0, 0), GetParam().trigger);
    Add("v", ShapeDesc::Box(glm::vec3(2)), glm::vec3(0), true);
    if (!GetParam().addedFirst)
        walker = Add("w", ShapeDesc::Sphere(0.5f), glm::vec3(5, 0, 0), GetParam().trigger);
    world.UpdateTriggers();
    // Lets both colliders stand still for an update before the walk, so that the walker's move
    // alone has to bring the pair up.
    world.UpdateTriggers();
    // The walker now spans x 0 to 1, inside the volume's -1 to 1. The update after the move gives
    // the enter and the one after that the stay.
    MoveTo(walker, glm::vec3(0.5f, 0, 0));
    world.UpdateTriggers();
    world.UpdateTriggers();
    MoveTo(walker, glm::vec3(5, 0, 0));
    world.UpdateTriggers();
    world.UpdateTriggers();
    // The trigger is named first. When both are triggers, the one added first leads, so "w v" is
    // expected only for a trigger walker added ahead of the volume.
    const std::string pair = GetParam().trigger && GetParam().addedFirst ? "w v" : "v w";
    EXPECT_EQ(journal.Take(), (Lines{"enter " + pair, "stay " + pair, "exit " + pair}));
}

INSTANTIATE_TEST_SUITE_P(Triggers, WalkerIntoAStillVolume,
                         testing::Values(WalkerCase{"collider", false, false}, WalkerCase{"lowerTrigger", true, true},
                                         WalkerCase{"higherTrigger", true, false}),
                         [](const auto& info) { return info.param.name; });

// Each collider could report the other, but the overlap is one pair and gives one line per update,
// with the first added in front.
TEST_F(TriggerFixture, TwoTriggersMakeOnePairAndStaysComeEveryUpdate) {
    Add("v", ShapeDesc::Box(glm::vec3(2)), glm::vec3(0), true);
    Add("w", ShapeDesc::Sphere(0.5f), glm::vec3(0.5f, 0, 0), true);
    world.UpdateTriggers();
    EXPECT_EQ(journal.Take(), Lines{"enter v w"});
    world.UpdateTriggers();
    world.UpdateTriggers();
    EXPECT_EQ(journal.Take(), (Lines{"stay v w", "stay v w"}));
}

TEST_F(TriggerFixture, CallbackThatRemovesTheOtherColliderGetsItsExitOnceAndNoStay) {
    Add("v", ShapeDesc::Box(glm::vec3(4)), glm::vec3(0), true);
    const ColliderId a = Add("a", ShapeDesc::Sphere(0.5f), glm::vec3(-1, 0, 0), false);
    const ColliderId b = Add("b", ShapeDesc::Sphere(0.5f), glm::vec3(1, 0, 0), false);
    // Reacts only to the enter of a, and removes b while the world is still handing out the events
    // of that update.
    journal.onEvent = [&](const std::string& kind, ColliderId, ColliderId other) {
        if (kind == "enter" && other == a)
            world.RemoveCollider(b);
    };
    world.UpdateTriggers();
    // A leftover pair for b would show up here as a stay, while the untouched pair with a gives
    // its one stay.
    world.UpdateTriggers();
    // b's enter was either reported before a's (then it exits) or never: never an exit without an enter.
    Lines lines = journal.Take();
    const bool bEntered = std::find(lines.begin(), lines.end(), "enter v b") != lines.end();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "exit v b"), bEntered ? 1 : 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "stay v b"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "stay v a"), 1);
}

TEST_F(TriggerFixture, UpdatingFromInsideACallbackIsRefused) {
    Add("v", ShapeDesc::Box(glm::vec3(4)), glm::vec3(0), true);
    Add("a", ShapeDesc::Sphere(0.5f), glm::vec3(0), false);
    // The nested call throws inside the callback. The world does not swallow the exception, so it
    // travels out through the outer update, where the test expects it.
    journal.onEvent = [&](const std::string&, ColliderId, ColliderId) { world.UpdateTriggers(); };
    EXPECT_THROW(world.UpdateTriggers(), InvalidOperationException);
}

} // namespace
