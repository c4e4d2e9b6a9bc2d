/*
 * Checks one world object flow with gtest: the order of its hooks and its components' hooks, its
 * run state, which components it collects, its look-ups and the errors it raises. Tests build
 * objects through WorldFixture, call the flow by hand and then compare the shared journal, to
 * which flows and components append a line for each hook as it is called. Two suites run one body
 * over a table of cases. Components are collected in Init, so what hangs under the flow at that
 * moment decides what the later calls can reach.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/world/WorldTestSupport.h"

namespace Tarnvale::Testing {
namespace {

using World::WorldObjectFlow;
using World::WorldObjectId;

using Journal = std::vector<std::string>;

struct LifeCycleCase {
    const char* name;
    const char* operations; // I init, R run, S stop, C clear
    Journal expected;
};

class FlowLifeCycleTest : public ::testing::TestWithParam<LifeCycleCase> {};

TEST_P(FlowLifeCycleTest, HooksRunInOrderAndStopAndClearHooksRunOnce) {
    WorldFixture f;
    auto* flow = f.MakeFlow("F");
    f.MakeComponent("A", flow->GetGameObject());
    f.MakeComponent("B", flow->GetGameObject());

    // Applies the letters from left to right up to the terminating null. A letter outside the four
    // matches no case and makes no call.
    for (const char* op = GetParam().operations; *op; ++op) {
        switch (*op) {
        case 'I': flow->Init(f.container); break;
        // The task is dropped. With waitForStop false the hook never waits, so its journal line is
        // expected by the time RunAsync returns, without a step of the loop.
        case 'R': flow->RunAsync().Forget(); break;
        case 'S': flow->Stop(); break;
        case 'C': flow->Clear(); break;
        }
    }
    EXPECT_EQ(f.journal, GetParam().expected);
}

// The lines of one round of each hook. The flow comes before its components for init, stop and
// clear, but after them for run; A comes before B, as they were created.
const Journal kInit = {"F.OnInit", "A.OnInit", "B.OnInit"};
const Journal kRun = {"A.OnRun", "B.OnRun", "F.OnRunAsync"};
const Journal kStop = {"F.OnStop", "A.OnStop", "B.OnStop"};
const Journal kClear = {"F.OnClear", "A.OnClear", "B.OnClear"};

// Concatenates in the given order and keeps repeats, so a second run shows up as a second block:
// init, run, stop, run gives 3 + 3 + 3 + 3 = 12 lines.
Journal Join(std::initializer_list<Journal> parts) {
    Journal all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// "IRC" and "IRSC" expect the same journal: Clear stops a flow that has not been stopped yet, but
// does not stop it a second time. The lambda turns the case name into part of the test name, so it
// must be unique in the suite and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Flow, FlowLifeCycleTest,
    ::testing::Values(
        LifeCycleCase{"InitFlowFirst", "I", kInit},
        LifeCycleCase{"InitTwiceOnce", "II", kInit},
        LifeCycleCase{"RunComponentsFirst", "IR", Join({kInit, kRun})},
        LifeCycleCase{"RunTwiceOnce", "IRR", Join({kInit, kRun})},
        LifeCycleCase{"StopFlowFirst", "IRS", Join({kInit, kRun, kStop})},
        LifeCycleCase{"StopNeverRunStillStops", "IS", Join({kInit, kStop})},
        LifeCycleCase{"StopTwiceOnce", "IRSS", Join({kInit, kRun, kStop})},
        LifeCycleCase{"ClearStopsThenClears", "IRC", Join({kInit, kRun, kStop, kClear})},
        LifeCycleCase{"StopThenClearStopsOnce", "IRSC", Join({kInit, kRun, kStop, kClear})},
        LifeCycleCase{"ClearTwiceOnce", "IRCC", Join({kInit, kRun, kStop, kClear})},
        LifeCycleCase{"RunAgainAfterStop", "IRSR", Join({kInit, kRun, kStop, kRun})},
        LifeCycleCase{"ClearThenInitRunsAgain", "IRCIR", Join({kInit, kRun, kStop, kClear, kInit, kRun})},
        LifeCycleCase{"NeverInitedHasNothingToStopOrClear", "SC", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// waitForStop keeps the hook suspended until its token is cancelled, so the running state can be
// seen from outside. Two steps pass without ending the task; after Stop, one step lets the wait
// notice the cancelled token. The hook then returns normally, hence the status Succeeded.
TEST(WorldObjectFlow, RunStateFollowsRunAndStopAndCancelsTheRunToken) {
    WorldFixture f;
    auto* flow = f.MakeFlow("F");
    flow->waitForStop = true;
    flow->Init(f.container);
    auto run = flow->RunAsync();
    EXPECT_TRUE(flow->IsRunning());
    f.loop.Step(2);
    EXPECT_FALSE(run.IsCompleted());

    flow->Stop();
    f.loop.Step(1);
    EXPECT_FALSE(flow->IsRunning());
    // Stopping ends the run but does not undo Init; that takes the Clear below.
    EXPECT_TRUE(flow->IsInited());
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.Status(), Engine::TaskStatus::Succeeded);

    flow->Clear();
    EXPECT_FALSE(flow->IsInited());
}

struct NestedCase {
    const char* name;
    bool innerSharesId;
    std::vector<std::string> outerComponents;
};

class NestedFlowTest : public ::testing::TestWithParam<NestedCase> {};

// Keeps the order of the component list, so comparing the result checks order as well as
// membership.
std::vector<std::string> Names(const WorldObjectFlow& flow) {
    std::vector<std::string> names;
    for (auto* component : flow.Components())
        names.push_back(component->GetGameObject()->Name());
    return names;
}

// With different ids Outer collects just OuterPart. With one shared id it also takes InnerPart,
// after its own, while Inner lists InnerPart in both cases.
TEST_P(NestedFlowTest, NestedObjectKeepsItsComponentsUnlessItSharesTheId) {
    WorldFixture f;
    auto* outer = f.MakeFlow("Outer");
    f.MakeComponent("OuterPart", outer->GetGameObject());
    auto* inner = f.MakeFlow("Inner", 0, GetParam().innerSharesId ? outer->Id() : WorldFixture::NewId(),
                             outer->GetGameObject());
    f.MakeComponent("InnerPart", inner->GetGameObject());

    outer->Init(f.container);
    inner->Init(f.container);

    EXPECT_EQ(Names(*outer), GetParam().outerComponents);
    EXPECT_EQ(Names(*inner), std::vector<std::string>{"InnerPart"});
}

INSTANTIATE_TEST_SUITE_P(Flow, NestedFlowTest,
                         ::testing::Values(NestedCase{"DifferentId", false, {"OuterPart"}},
                                           NestedCase{"SameId", true, {"OuterPart", "InnerPart"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// What counts is the state at Init: the hidden object is switched on before the run, yet its
// component must stay without an owner and write no line.
TEST(WorldObjectFlow, ComponentOnAnInactiveChildIsNeverCollected) {
    WorldFixture f;
    auto* flow = f.MakeFlow("F");
    f.MakeComponent("Active", flow->GetGameObject());
    auto* hidden = f.MakeComponent("Hidden", flow->GetGameObject(), false);

    flow->Init(f.container);
    hidden->GetGameObject()->SetActive(true);
    flow->RunAsync().Forget();
    flow->Stop();

    EXPECT_EQ(Names(*flow), std::vector<std::string>{"Active"});
    EXPECT_FALSE(hidden->HasOwner());
    EXPECT_EQ(hidden->GetFlow(), nullptr);
    // rfind from position 0 can match at the very start alone, so this is a prefix test:
    // "Hidden.OnRun" would give 0, while "Active.OnRun" gives npos.
    for (const auto& line : f.journal)
        EXPECT_EQ(line.rfind("Hidden.", 0), std::string::npos) << line;
}

// Before Init, TryGet returns false and nulls its argument, which is why found starts out
// non-null, while Get throws. After Clear, Get returns null instead of throwing.
TEST(WorldObjectFlow, GetAndTryGetFollowTheComponentList) {
    WorldFixture f;
    auto* flow = f.MakeFlow("F");
    auto* part = f.MakeComponent("Part", flow->GetGameObject());

    JournalComponent* found = part;
    EXPECT_FALSE(flow->TryGet(found));
    EXPECT_EQ(found, nullptr);
    EXPECT_THROW(flow->Get<JournalComponent>(), Engine::InvalidOperationException);

    flow->Init(f.container);
    EXPECT_EQ(flow->Get<JournalComponent>(), part);
    EXPECT_TRUE(flow->TryGet(found));
    EXPECT_EQ(part->GetFlow(), flow);
    EXPECT_EQ(part->GetFlow<JournalFlow>(), flow);
    EXPECT_THROW(part->GetFlow<OtherFlow>(), Engine::InvalidOperationException);

    flow->Clear();
    EXPECT_EQ(flow->Get<JournalComponent>(), nullptr);
    EXPECT_EQ(part->GetFlow(), nullptr);
}

struct Service {
    int value = 7;
};

TEST(WorldObjectFlow, ResolveWorksOnlyBetweenInitAndClear) {
    WorldFixture f;
    f.container.Bind<Service>().FromInstance(std::make_shared<Service>());
    auto* flow = f.MakeFlow("F");

    EXPECT_THROW(flow->Resolve<Service>(), Engine::InvalidOperationException);
    flow->Init(f.container);
    EXPECT_EQ(flow->Resolve<Service>()->value, 7);
    flow->Clear();
    EXPECT_THROW(flow->Resolve<Service>(), Engine::InvalidOperationException);
}

// The nested flow gets a null id, so Outer's Init throws a message naming both flows, outer one
// first. Outer's own OnInit has run by then and Outer counts as inited, but no component hook may
// have run.
TEST(WorldObjectFlow, AuthoringErrorsFailInitBeforeAnyComponentInits) {
    WorldFixture f;
    auto* outer = f.MakeFlow("Outer");
    auto* inner = f.MakeFlow("Inner", 0, nullptr, outer->GetGameObject());
    f.MakeComponent("Part", inner->GetGameObject());

    try {
        outer->Init(f.container);
        FAIL() << "Init accepted a nested flow without an id";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Outer Inner");
    }
    EXPECT_TRUE(outer->IsInited());
    EXPECT_EQ(f.journal, Journal{"Outer.OnInit"});
}

// Built by hand because MakeFlow would add an id provider. Without one, Id throws and TryGetId
// returns null.
TEST(WorldObjectFlow, FlowWithoutProviderFailsOnId) {
    WorldFixture f;
    auto* object = f.root->CreateChild("Bare");
    auto* flow = object->AddComponent<JournalFlow>(&f.journal);
    EXPECT_THROW(flow->Id(), Engine::InvalidOperationException);
    EXPECT_EQ(flow->TryGetId(), nullptr);
}

// Equals looks at the GUID alone, so it accepts an id of a derived class. EqualsObject also wants
// the same class and rejects null. The hash codes must match across classes because Equals treats
// such ids as equal.
TEST(WorldObjectId, EqualityByGuidAndByClass) {
    struct CreatureLikeId : WorldObjectId {};
    const auto guid = Core::Guid::NewGuid();
    auto plain = WorldObjectId::CreateWorldObjectWithGuid(guid);
    CreatureLikeId typed;
    typed.SetGuid(guid);

    EXPECT_EQ(plain->PersistenceType(), Persistence::PersistenceType::WorldObject);
    EXPECT_EQ(plain->ToString(), guid.ToString());
    EXPECT_TRUE(plain->Equals(typed));
    EXPECT_FALSE(plain->EqualsObject(&typed));
    EXPECT_TRUE(plain->EqualsObject(WorldObjectId::CreateWorldObjectWithGuid(guid).get()));
    EXPECT_FALSE(plain->EqualsObject(nullptr));
    EXPECT_EQ(plain->GetHashCode(), typed.GetHashCode());
}

} // namespace
} // namespace Tarnvale::Testing
