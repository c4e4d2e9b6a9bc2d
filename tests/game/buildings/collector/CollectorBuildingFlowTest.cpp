/*
 * Drives a Quarry collector through work, payout and reload, and checks its state, the time left,
 * the Stone paid and what gets saved. Work time counts down from 20 s while an agent ticks the
 * zone, paying at each stage mark; once it is below zero the flow's own loop moves to Done and
 * waits out the reload. The cycle tests call Start() first, then either tick or write into Saved()
 * to jump to a point in the cycle, and step the loop so the flow notices. The bad-record and view
 * tests call Init themselves, because they expect a refusal.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "game/buildings/collector/CollectorBuildingFlow.h"
#include "game/buildings/collector/CollectorBuildingInteractable.h"
#include "game/buildings/collector/CollectorBuildingView.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "tests/game/buildings/collector/CollectorFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

using CollectorState = Persistence::CollectorBuildingState;

// `workTime` is the time left, not the time used, so a smaller value means a higher stage.
struct StageCase {
    std::string name;
    float workTime;
    int stage;
};

class CollectorStages : public ::testing::TestWithParam<StageCase> {};

TEST_P(CollectorStages, EachSliceOfTheWorkTimeUsedRaisesTheStage) {
    EXPECT_EQ(CollectorBuildingFlow::Stage(GetParam().workTime, 20.0f, 4), GetParam().stage);
}

// With 20 s in 4 stages a slice is 5 s: 15.01 left has used 4.99 s and is still stage 0, while 15
// left has used exactly one slice and is stage 1. Time below zero must stay at 4, since a tick can
// overshoot the end.
INSTANTIATE_TEST_SUITE_P(Quarry, CollectorStages,
                         ::testing::Values(StageCase{"full_time", 20.0f, 0}, StageCase{"just_above_15", 15.01f, 0},
                                           StageCase{"at_15", 15.0f, 1}, StageCase{"at_10", 10.0f, 2},
                                           StageCase{"at_5", 5.0f, 3}, StageCase{"just_above_0", 0.01f, 3},
                                           StageCase{"at_0", 0.0f, 4}, StageCase{"below_0", -4.9f, 4}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CollectorFixture, ANewBuildingWorksItsFourStagesAtFifteenTenFiveAndZeroThenReloads) {
    Start();
    EXPECT_EQ(flow->GetState(), CollectorState::Work);
    EXPECT_FLOAT_EQ(flow->CurrentWorkTime(), 20.0f);
    // -1 stands for "no reload running", both in the saved start and in the time left.
    EXPECT_EQ(Saved().StartTime, -1.0);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
    std::vector<int> stages;
    auto sub = flow->OnCollectAsObservable().Subscribe([&](const int& s) { stages.push_back(s); });

    const float expected[] = {15.0f, 10.0f, 5.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        const float at = TickUntilPaid();
        // A tick works 0.1 s, so a stage marked at 15 pays somewhere between 14.9 and 15; the
        // extra 0.001 absorbs float error from repeated subtraction.
        EXPECT_LE(at, expected[i] + 1e-3f) << "stage " << i + 1;
        EXPECT_GT(at, expected[i] - 0.1f - 1e-3f) << "stage " << i + 1 << " pays on the first tick past its mark";
        EXPECT_EQ(Amount("Stone"), 2 * (i + 1));
    }
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(flow->IsWorking());

    // The last stage can land on 0 exactly: the cycle ends once the time is below it.
    while (flow->CurrentWorkTime() >= 0.0f)
        Tick();
    // The ticks only lower the work time; the change to Done comes from the flow's loop, which
    // needs frames of its own.
    loop.Step(2);
    EXPECT_EQ(flow->GetState(), CollectorState::Done);
    // The two frames just stepped may already have taken 0.2 s off the 120, hence the 0.25
    // tolerance.
    EXPECT_NEAR(flow->TimeLeft().Value(), 120.0, 0.25);
    EXPECT_EQ(Amount("Stone"), 8) << "no stage pays twice";

    Tick(); // a tick in Done works nothing
    EXPECT_LT(flow->CurrentWorkTime(), 0.0f);
    EXPECT_EQ(Amount("Stone"), 8);

    // 1210 frames of 0.1 s are 121 s, one second more than the reload.
    loop.Step(1210);
    EXPECT_EQ(flow->GetState(), CollectorState::Work) << "120 s of frames end the reload";
    EXPECT_FLOAT_EQ(flow->CurrentWorkTime(), 20.0f);
    EXPECT_EQ(Saved().StartTime, -1.0);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
    // The callback writes into the local vector, and the fixture clears the flow only after this
    // body has ended.
    sub->Dispose();
}

// The paid stage is not read from a counter but worked out again from the saved time: 12 s left
// means 8 s used, one full slice of 5 s, so OldStage is 1. The next payment is due at 10 s, and
// the 2 Stone are that payment alone.
TEST_F(CollectorFixture, ABuildingLoadedPartWayPaysNoStageTwice) {
    Start();
    Saved().SetCurrentWorkTime(12.0f);
    RestartLevel();
    EXPECT_EQ(flow->OldStage(), 1);
    const float at = TickUntilPaid();
    EXPECT_LE(at, 10.0f + 1e-3f);
    EXPECT_GT(at, 9.9f - 1e-3f);
    EXPECT_EQ(Amount("Stone"), 2);
}

TEST_F(CollectorFixture, LeavingTheZoneStopsTheWorkWhereItStands) {
    Start();
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_TRUE(flow->IsWorking());
    const float left = flow->CurrentWorkTime();
    zone->ExitInteract(*agent);
    EXPECT_FALSE(flow->IsWorking());
    // Five seconds of frames without a tick; the work time must not move by itself.
    loop.Step(50);
    EXPECT_FLOAT_EQ(flow->CurrentWorkTime(), left);
}

TEST_F(CollectorFixture, AReloadThatEndedWhileTheGameWasClosedIsBackInWorkAfterTheLoad) {
    Start();
    Saved().SetState(CollectorState::Done);
    Saved().SetCurrentWorkTime(-0.05f);
    // The reload began 100 s ago. Against the usual 120 s it would have 20 s left, so the record
    // is cut to 60 s before the restart, which puts its end 40 s in the past.
    Saved().StartTime = time->GetUtcTime() - 100.0;
    configs->records["Quarry"]["ReloadDuration"] = 60;
    RestartLevel();
    loop.Step(1);
    EXPECT_EQ(flow->GetState(), CollectorState::Work);
    EXPECT_FLOAT_EQ(flow->CurrentWorkTime(), 20.0f);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
}

TEST_F(CollectorFixture, ASpeedUpPastTheTimeLeftEndsTheReloadOnTheNextFrame) {
    Start();
    // A work time just under zero ends the cycle without ticking through 20 s of work.
    Saved().SetCurrentWorkTime(-0.05f);
    loop.Step(2);
    ASSERT_EQ(flow->GetState(), CollectorState::Done);
    // 500 s is more than the 120 s left. The time left drops to -1 at once, but the state stays
    // Done until the loop runs its next frame.
    flow->SpeedUp(500.0f);
    EXPECT_EQ(flow->TimeLeft().Value(), -1.0);
    EXPECT_EQ(flow->GetState(), CollectorState::Done);
    loop.Step(1);
    EXPECT_EQ(flow->GetState(), CollectorState::Work);
}

TEST_F(CollectorFixture, APartialSpeedUpIsKeptByTheNextLevelLoad) {
    Start();
    Saved().SetCurrentWorkTime(-0.05f);
    loop.Step(2);
    ASSERT_EQ(flow->GetState(), CollectorState::Done);
    const double start = Saved().StartTime;
    flow->SpeedUp(30.0f);
    EXPECT_NEAR(flow->TimeLeft().Value(), 90.0, 0.3);
    // The skip is stored by moving the start 30 s into the past, so a load that computes the time
    // left from the start gets 90 s again.
    EXPECT_DOUBLE_EQ(Saved().StartTime, start - 30.0);
    RestartLevel();
    EXPECT_NEAR(flow->TimeLeft().Value(), 90.0, 0.3) << "the skipped time is not given back";
}

TEST_F(CollectorFixture, APaidStageAndEveryStateChangeReachTheFileWithoutAnotherWrite) {
    Start();
    TickUntilPaid();
    // SavedInFile() waits for pending writes and parses the file, so these checks see what reached
    // storage and not the component in memory.
    const auto paid = SavedInFile();
    ASSERT_TRUE(paid.is_object());
    // A saved time above 15 would load as stage 0 and earn stage 1 a second time.
    EXPECT_LE(paid["CurrentWorkTime"].get<double>(), 15.0 + 1e-3) << "a restart would not pay stage 1 again";

    Saved().SetCurrentWorkTime(-0.05f);
    loop.Step(2);
    ASSERT_EQ(flow->GetState(), CollectorState::Done);
    const auto done = SavedInFile();
    // The file holds the state as a number: 1 is Done and 0 is Work.
    EXPECT_EQ(done["State"].get<int>(), 1);
    EXPECT_GT(done["StartTime"].get<double>(), 0.0) << "the reload's start is kept";

    flow->SpeedUp(1000.0f);
    loop.Step(2);
    ASSERT_EQ(flow->GetState(), CollectorState::Work);
    const auto back = SavedInFile();
    EXPECT_EQ(back["State"].get<int>(), 0);
    EXPECT_EQ(back["StartTime"].get<double>(), -1.0);
}

// `message` is the text the error must contain: the field's name, or the unknown consumable's.
struct BadCollectorCase {
    std::string name;
    std::string record;
    std::string message;
};

class BadCollectorConfigs : public CollectorFixture, public ::testing::WithParamInterface<BadCollectorCase> {};

TEST_P(BadCollectorConfigs, InitRefusesThemNamingTheBuilding) {
    // The record has to be replaced before Init, which is where it is checked; the flow is never
    // run here.
    configs->records["Quarry"] = nlohmann::json::parse(GetParam().record);
    try {
        flow->Init(*container);
        FAIL() << "no error";
    } catch (const Engine::ArgumentException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("'Quarry'"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, BadCollectorConfigs,
    ::testing::Values(BadCollectorCase{"no_stages", R"({"WorkDuration": 20, "Stages": 0, "ReloadDuration": 120})", "Stages"},
                      BadCollectorCase{"no_work_time", R"({"WorkDuration": 0, "Stages": 4, "ReloadDuration": 120})",
                                       "WorkDuration"},
                      BadCollectorCase{"no_reload", R"({"WorkDuration": 20, "Stages": 4, "ReloadDuration": -1})",
                                       "ReloadDuration"},
                      BadCollectorCase{"unknown_reward",
                                       R"({"WorkDuration": 20, "Stages": 4, "ReloadDuration": 120,
                                           "Reward": [{"Name": "Gold", "Amount": 1}]})",
                                       "Gold"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

// The Quarry has 4 stages but the view gets 2 points. Init accepts this, and the error surfaces
// through the run's task instead.
TEST_F(CollectorFixture, AViewWithFewerStagePointsThanStagesRefusesToRun) {
    auto* points = object->CreateChild("Stages");
    points->CreateChild("Stage_1");
    points->CreateChild("Stage_2");
    auto* view = object->AddComponent<CollectorBuildingView>();
    view->SetParts(nullptr, nullptr, points->GetTransform());
    flow->Init(*container);
    auto failed = flow->RunAsync();
    loop.Step(1);
    // The task must have finished before GetResult() is called, which then rethrows the run's
    // exception.
    ASSERT_TRUE(failed.IsCompleted());
    try {
        failed.GetResult();
        FAIL() << "the run went on";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "There are not enough children");
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing
