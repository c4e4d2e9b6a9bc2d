/*
 * Checks how tutorial steps become analytics events, which steps activate a live-ops pack, and
 * what the tracker adds to the common event payload. A test raises steps on the scripted flow; the
 * tracker reads the level, stores the started mission and reports through the recorder into a log,
 * which Take compares and empties. Storage outlives a tracker, so disposing one and making another
 * plays a restart. The scripted level and live-ops are read at the time of each call, so a test
 * can change them midway, but the presence of a flow must be decided before Make.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/rx/Subject.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/services/analytics/CommonPayloadProvidersStorage.h"
#include "game/services/analytics/GameplayPayloadAnalytics.h"
#include "game/services/analytics/TutorialAnalyticsTracker.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/game/services/analytics/AnalyticsDoubles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using namespace AnalyticsDoubles;
using Services::Analytics::TutorialAnalyticsStep;

// Serves both as the flow and as the lookup that finds it, so one object controls the steps and
// whether the level has a flow at all.
class ScriptedFlow final : public Services::Analytics::ITutorialAnalyticsFlow,
                           public Services::Analytics::ITutorialAnalyticsFlows {
public:
    Engine::Observable<TutorialAnalyticsStep> OnStepStartAsObservable() const override { return Start.AsObservable(); }
    Engine::Observable<TutorialAnalyticsStep> OnStepEndAsObservable() const override { return End.AsObservable(); }
    std::string ContextTaskText() const override { return Task; }
    int CompletedStepsSaveCount() const override { return Completed; }
    std::shared_ptr<Services::Analytics::ITutorialAnalyticsFlow> FindFirstFlow() override {
        // The pointer has an empty owner: it is not null, yet it keeps nothing alive. The
        // fixture's own shared_ptr does that, so the flow must outlive the trackers, and a
        // weak_ptr taken from this one would count as expired.
        return Present ? std::shared_ptr<ITutorialAnalyticsFlow>(std::shared_ptr<ITutorialAnalyticsFlow>(), this) : nullptr;
    }

    Engine::Subject<TutorialAnalyticsStep> Start, End;
    // These defaults show up in the payload test as "Gather wood" and level number 5 without a
    // step being raised.
    std::string Task = "Gather wood";
    int Completed = 5;
    bool Present = true;
};

class ScriptedLevel final : public Services::Analytics::IAnalyticsLevel {
public:
    int GetActiveLevelIndex() const override { return Index; }
    std::string SceneName() const override { return Scene; }
    bool IsExpedition() const override { return Expedition; }
    int GetExpeditionIndex() const override {
        // Asking for the index on a main level throws, so a caller that forgets to check
        // IsExpedition first fails its test.
        if (!Expedition)
            throw std::logic_error("not in an expedition");
        return 1;
    }
    int Index = 2;
    std::string Scene = "Level_1";
    bool Expedition = false;
};

class ScriptedLiveops final : public Services::Analytics::IAnalyticsLiveops {
public:
    bool ActivatePack(const std::string& id) override {
        // The call is recorded before the answer, so a refused activation still leaves its
        // "activate" line.
        Calls.push_back("activate " + id);
        return Activates;
    }
    bool ShowPackOffer(const std::string& id) override {
        Calls.push_back("show " + id);
        return true;
    }
    std::vector<std::string> Calls;
    bool Activates = true;
};

class TutorialAnalyticsTest : public ::testing::Test {
protected:
    // The id is set once for the whole test, so every tracker, and Stored, use the same saved
    // record.
    TutorialAnalyticsTest() {
        args.TutorialAnalyticsId = std::make_shared<Persistence::PersistenceIdAsset>();
        args.TutorialAnalyticsId->SetGuid("54995e3931314e3099b6ad5866cf4321");
    }
    // Builds a new tracker over the same storage and runs it. Before a second call the test
    // disposes the first tracker, or both would react to the same step.
    std::shared_ptr<Services::Analytics::TutorialAnalyticsTracker> Make() {
        auto tracker = std::make_shared<Services::Analytics::TutorialAnalyticsTracker>(
            flow, storage, std::make_shared<RecordingAnalytics>(log), level, liveops, args);
        tracker->Run();
        return tracker;
    }
    // Returns a reference into the saved component itself, found by the same id that the tracker
    // is given.
    std::string& Stored() {
        return Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::TutorialAnalyticsPersistentComponent>(*storage, args.TutorialAnalyticsId->Id())
            ->MissionId;
    }
    // Empties the log as it returns it, so each expectation covers just the calls since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(log->Calls, {}); }

    // Declared before storage, so the directory exists when the storage is built and is removed
    // after the storage is gone.
    TempDir temp;
    std::shared_ptr<Persistence::LevelPersistenceService> storage = TempStorage<Persistence::LevelPersistenceService>(temp.Path(), "_0");
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<ScriptedFlow> flow = std::make_shared<ScriptedFlow>();
    std::shared_ptr<ScriptedLevel> level = std::make_shared<ScriptedLevel>();
    std::shared_ptr<ScriptedLiveops> liveops = std::make_shared<ScriptedLiveops>();
    Services::Analytics::TutorialAnalyticsArgs args;
};

TEST_F(TutorialAnalyticsTest, MissionsStartOnceAcrossRestartsAndEveryNamedEndFinishes) {
    auto tracker = Make();
    flow->End.OnNext({"Walk to the fire", 0, 0, ""});
    EXPECT_TRUE(Take().empty()) << "no start was stored yet";
    // The step has the pack flag and a pack id but no name, and the missing name alone is enough
    // to make the tracker ignore it.
    flow->Start.OnNext({"", 1, TutorialAnalyticsStep::LiveopsPack, "firsttimebonus"});
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(liveops->Calls.empty()) << "an unnamed step activates nothing";
    // The name comes from level index 2 plus one, giving "LVL 3"; the number 5 is the step's own.
    flow->Start.OnNext({"Gather wood", 5, 0, ""});
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          R"(event level_start {"level_name":"LVL 3: Gather wood","level_number":5,"amount":"Started"})"}));
    EXPECT_EQ(Stored(), "Gather wood");
    flow->End.OnNext({"Gather wood", 5, 0, ""});
    // The same mission name is already stored, so this second start is silent. Ends are not
    // filtered that way: steps 5 and 6 both report a finish.
    flow->Start.OnNext({"Gather wood", 6, 0, ""});
    flow->End.OnNext({"Gather wood", 6, 0, ""});
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          R"(event level_finish {"level_name":"LVL 3: Gather wood","level_number":5,"amount":"Completed"})",
                          R"(event level_finish {"level_name":"LVL 3: Gather wood","level_number":6,"amount":"Completed"})"}));
    tracker->Dispose();

    auto restarted = Make();
    // The new tracker finds "Gather wood" in storage and reports no second start after the
    // restart.
    flow->Start.OnNext({"Gather wood", 6, 0, ""});
    flow->End.OnNext({"Gather wood", 6, 0, ""});
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          R"(event level_finish {"level_name":"LVL 3: Gather wood","level_number":6,"amount":"Completed"})"}));
}

TEST_F(TutorialAnalyticsTest, AnExpeditionReportsStagesWithItsSceneName) {
    level->Expedition = true;
    level->Scene = "Mines";
    auto tracker = Make();
    // In an expedition the event and its keys change from level to stage, and the scene name joins
    // the number: index 2 in "Mines" gives "LVL 3_Mines".
    flow->Start.OnNext({"Break the crates", 1, 0, ""});
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          R"(event stage_start {"stage_name":"LVL 3_Mines: Break the crates","stage_number":1,"amount":"Started"})"}));
}

struct TriggerCase {
    const char* name;
    // Bit flags: 1 alone makes no live-ops call, 2 asks for the pack, and 3 sets both and gives
    // the same calls as 2.
    int trigger;
    const char* packId;
    bool activates;
    std::vector<std::string> calls;
    const char* logLine;
};

// The base is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TutorialTriggerTest : public TutorialAnalyticsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TutorialTriggerTest, TriggerFlagsActivateAndShowThePack) {
    const auto& row = GetParam();
    liveops->Activates = row.activates;
    LogCapture logs;
    auto tracker = Make();
    flow->Start.OnNext({"Fill the tank", 21, row.trigger, row.packId});
    EXPECT_EQ(liveops->Calls, row.calls);
    // An empty logLine means that the row makes no claim about the log, not that the log must be
    // empty.
    if (*row.logLine) {
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Info, row.logLine));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TutorialTriggerTest,
    ::testing::Values(TriggerCase{"rate_us_only", 1, "minepack", true, {}, ""},
                      TriggerCase{"pack", 2, "minepack", true, {"activate minepack", "show minepack"}, ""},
                      TriggerCase{"pack_and_rate_us", 3, "minepack", true, {"activate minepack", "show minepack"}, ""},
                      TriggerCase{"pack_without_id", 2, "", true, {}, ""},
                      TriggerCase{"already_active", 2, "minepack", false, {"activate minepack"},
                                  "[TutorialAnalyticsTracker] Liveops pack was not activated, skipping auto-show: minepack"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialAnalyticsTest, ThePayloadCarriesTheLevelKeysOrTheExpedition) {
    auto tracker = Make();
    auto providers = std::make_shared<Services::Analytics::CommonPayloadProvidersStorage>();
    auto payload = std::make_shared<Services::Analytics::GameplayPayloadAnalytics>(providers, level, tracker);
    // Run registers the payload with the providers and Dispose takes it out again, which the two
    // counts check.
    payload->Run();
    ASSERT_EQ(providers->Count(), 1u);
    Services::Analytics::AnalyticsMessage base;
    payload->AddPayload(base);
    EXPECT_EQ(Services::Analytics::AnalyticsJson::Encode(&base),
              R"({"level_type":"main","world":"Level_1","level_name":"LVL 3: Gather wood","level_number":5})");
    // The same payload object now gives the expedition keys, so it reads the level on each
    // AddPayload rather than once in Run. The mission's name and number are left out.
    level->Expedition = true;
    level->Scene = "Mines";
    Services::Analytics::AnalyticsMessage expedition;
    payload->AddPayload(expedition);
    EXPECT_EQ(Services::Analytics::AnalyticsJson::Encode(&expedition), R"({"level_type":"expedition","world":"Mines","expedition":1})");
    payload->Dispose();
    EXPECT_EQ(providers->Count(), 0u);
}

TEST_F(TutorialAnalyticsTest, ALevelWithoutARunnerLogsAndReportsNothing) {
    flow->Present = false;
    LogCapture logs;
    auto tracker = Make();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "[TutorialAnalyticsTracker] the level has no tutorial flow"));
    // Without a flow the mission part stays empty and the index is 0, while the level prefix is
    // still built from index 2.
    EXPECT_EQ(tracker->LastMission(), "LVL 3: ");
    EXPECT_EQ(tracker->LastIndex(), 0);
}

} // namespace
} // namespace Tarnvale::Testing
