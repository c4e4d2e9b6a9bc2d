/*
 * Tests the quests service over a real level storage: how it draws daily and weekly sets, keeps or
 * renews them as the clock moves, counts progress and tracks claims. `Start` builds the scene tree
 * once, then puts a new service over the current storage, so calling it again plays a restart of
 * the game. `Reopen` goes further and sends the data through the file on disk. Tests move the
 * stopped clock between starts and step the loop for work done in later frames. Time, storage and
 * quest objects all depend on that loop or the scene, which fixes the order of teardown.
 */
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/core/services/time/TimeService.h"
#include "game/core/utils/random/SystemRandom.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/PersistenceIdProvider.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/QuestPersistentComponents.h"
#include "game/quests/BaseQuest.h"
#include "game/quests/QuestsFlow.h"
#include "game/quests/QuestsService.h"
#include "game/quests/kinds/DestroyEnemyQuest.h"
#include "game/quests/kinds/DestroyQuest.h"
#include "game/quests/kinds/LoginQuest.h"
#include "game/quests/kinds/RvQuest.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/services/analytics/ads/IInterstitialService.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "engine/di/DiContainer.h"
#include "game/world/ConfigIdProvider.h"
#include "tests/game/GameSaves.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/game/services/ads/FakeAdsWrapper.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/SettleWrites.h"
#include "tests/support/SettleWrites.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Quests::Testing {
namespace {

constexpr double kNow = 1803891600.0; // 2027-03-01T09:00:00Z

using Combat::Testing::FakeConfigs;

/// The advert analytics, silent.
class SilentRewardedVideos final : public Services::Analytics::IRewardedVideoService {
public:
    // Every stream comes from a subject of its own that nothing here publishes to, so a subscriber
    // gets a valid observable and no events.
    Engine::Observable<Services::Analytics::RewardedVideoStartRequestedEventArgs> RewardedVideoStartRequestedAsObservable() const override { return _a.AsObservable(); }
    Engine::Observable<Services::Analytics::RewardedVideoHasRevealedEventArgs> RewardedVideoHasRevealedAsObservable() const override { return _b.AsObservable(); }
    Engine::Observable<Services::Analytics::RewardedVideoRevealFailedEventArgs> RewardedVideoRevealFailedAsObservable() const override { return _c.AsObservable(); }
    Engine::Observable<Services::Analytics::RewardedVideoClickedEventArgs> RewardedVideoClickedAsObservable() const override { return _d.AsObservable(); }
    Engine::Observable<Services::Analytics::RewardedVideoDismissedEventArgs> RewardedVideoDismissedAsObservable() const override { return _e.AsObservable(); }
    Engine::Observable<Services::Analytics::RewardedVideoLoadFailedEventArgs> RewardedVideoLoadFailedAsObservable() const override { return _f.AsObservable(); }
    bool IsAvailable() const override { return false; }
    Services::Analytics::RewardedVideoStartResult StartRewardedVideo(const std::optional<std::string>&) override { return {}; }

private:
    Engine::Subject<Services::Analytics::RewardedVideoStartRequestedEventArgs> _a;
    Engine::Subject<Services::Analytics::RewardedVideoHasRevealedEventArgs> _b;
    Engine::Subject<Services::Analytics::RewardedVideoRevealFailedEventArgs> _c;
    Engine::Subject<Services::Analytics::RewardedVideoClickedEventArgs> _d;
    Engine::Subject<Services::Analytics::RewardedVideoDismissedEventArgs> _e;
    Engine::Subject<Services::Analytics::RewardedVideoLoadFailedEventArgs> _f;
};

/// A quest kind that only records how the service drives it.
class RecordingQuest : public BaseQuest {
public:
    // Read by the service while it draws; a test has to change it between `Build` and `Start` for
    // it to affect the first set.
    bool canPerform = true;
    int runs = 0;
    void OnClickGo() override {}
    bool CanPerform() override { return canPerform; }

protected:
    // Counts how often the quest was started, so a quest passed over by the draw stays at 0.
    void OnRun(const QuestId&) override { ++runs; }
};

/// A level root "World" holding a QuestsFlow with six daily and six weekly recording quests
/// (orders 0,0,1,1,2,2; pools of 5), their config records (MaxProgress 2) and five milestones
/// per period, over a real level storage, a UTC clock stopped at kNow and a seeded draw.
class QuestsFixture : public ::testing::Test {
protected:
    QuestsFixture() {
        clock->SetUnixSeconds(kNow);
        // The pointer to the loop has an empty owner, so it never deletes the loop, which is a
        // member of the fixture. `time` is declared after `loop` and is therefore destroyed before
        // it.
        time = std::make_shared<Core::TimeService>(std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()), clock);
        storage = Tarnvale::Testing::OpenLevelStorage(dir.Path());
        level = std::make_shared<Persistence::LevelPersistenceService>(storage);
        level->SetLevelIndex(0);
        level->Init();
        nlohmann::json milestones = nlohmann::json::array();
        // Five milestones put the thresholds at 20, 40, 60, 80 and 100, since 100 / 5 is 20.
        for (int i = 0; i < 5; ++i)
            milestones.push_back({{"Rewards", nlohmann::json::array({{{"Name", "Coins"}, {"Amount", 10}}})}});
        configs->records["QuestsAllProgress"] = {{"WeaponLevel", 2}, {"DailyProgress", milestones}, {"WeeklyProgress", milestones}};
    }
    ~QuestsFixture() override {
        // The service goes first, while the level, the scene and the loop it works with still
        // exist.
        if (service)
            service->Dispose();
        service.reset();
        // A save running on the pool comes back to this loop: it must land before the loop goes.
        Tarnvale::Testing::SettleWrites(loop, [this] { return storage && storage->IsSaving(); });
        // The storage's queue loops end on the frame after it goes; the quests' objects hold it too.
        if (_refreshSub)
            _refreshSub->Dispose();
        manager.UnloadScene(scene);
        manager.TickEndOfFrame();
        level.reset();
        storage.reset();
        loop.Step(1);
    }

    // Makes one object with a quest component for each order and registers it under its name, such
    // as "d3", in `ids`, in the config records and, for recording quests, in `kinds`. Tests reach
    // a quest by that name.
    QuestsInfos Pool(Engine::GameObject* parent, const std::string& prefix, const std::vector<int>& orders) {
        QuestsInfos pool;
        // Five places for the six orders that `Build` passes, so one quest of each period is left
        // out of a draw.
        pool.SetMaxQuestsAmount(5);
        for (std::size_t i = 0; i < orders.size(); ++i) {
            const std::string name = prefix + std::to_string(i);
            Engine::GameObject* object = scene->CreateGameObject(name);
            object->GetTransform()->SetParent(parent->GetTransform(), false);
            BaseQuest* quest = nullptr;
            // Only the first daily quest can be the login quest. It then has no entry in `kinds`,
            // and `kinds["d0"]` would insert a null pointer.
            if (name == "d0" && useLogin) {
                login = object->AddComponent<LoginQuest>();
                quest = login;
            } else {
                auto* recording = object->AddComponent<RecordingQuest>();
                kinds[name] = recording;
                quest = recording;
            }
            auto idAsset = std::make_shared<QuestIdAsset>();
            // The ending keeps the ids apart and the same in every run: d3 ends in 13 and w3 in
            // 23. The index has to stay a single digit, or the text grows longer than a guid.
            idAsset->SetGuid("9b0000000000000000000000000000" + std::string(prefix == "d" ? "1" : "2") + std::to_string(i));
            assets.push_back(idAsset);
            ids[name] = std::static_pointer_cast<QuestId>(idAsset->Id());
            QuestInfo info;
            info.Set(ids[name], "Quest_" + name, quest, orders[i]);
            pool.QuestInfos().push_back(info);
            // The key must match the config name given to `info.Set` above. MaxProgress 2 means
            // that two steps of progress make a quest claimable.
            configs->records["Quest_" + name] = {{"Title", name}, {"MaxProgress", 2}};
        }
        return pool;
    }

    /// The flow, once: its first daily entry a LoginQuest when `login` is set.
    void Build() {
        // Restarts reuse the scene and the same quest objects; only the service is new.
        if (flow)
            return;
        Engine::GameObject* questsObject = scene->CreateGameObject("Quests");
        questsObject->GetTransform()->SetParent(root->GetTransform(), false);
        auto* configId = questsObject->AddComponent<World::ConfigIdProvider>();
        configId->SetId("QuestsAllProgress");
        auto* idProvider = questsObject->AddComponent<Persistence::PersistenceIdProvider>();
        auto idAsset = std::make_shared<Persistence::PersistenceIdAsset>();
        // A fixed guid lets a later start find the saved period times again, and lets a test write
        // them before the first start.
        idAsset->SetGuid("9a000000000000000000000000000001");
        idProvider->SetId(idAsset);
        QuestsInfos daily = Pool(questsObject, "d", {0, 0, 1, 1, 2, 2});
        QuestsInfos weekly = Pool(questsObject, "w", {0, 0, 1, 1, 2, 2});
        flow = questsObject->AddComponent<QuestsFlow>();
        flow->Set(configId, idProvider, daily, weekly);
    }

    /// A new service over the current storage, seeded, Init called.
    void Start(unsigned seed = 1) {
        // The service is handed only the root's transform, so the flow has to be in the tree
        // before the service is made.
        Build();
        if (service)
            service->Dispose();
        service = std::make_shared<QuestsService>(configs, level, time, root->GetTransform());
        // The login quest needs the new service before `Init`, because a draw there runs the quest
        // and its progress goes to that service.
        if (login)
            login->Construct(service);
        // The generator is set before `Init` draws with it; the same seed and the same saved data
        // then repeat a draw.
        service->SetRandom(std::make_shared<Utils::Random::SystemRandom>(seed));
        // Cleared and subscribed before `Init`, so `refreshes` holds what this start publishes,
        // including events sent during `Init` itself.
        refreshes.clear();
        _refreshSub = service->OnQuestsRefreshAsObservable().Subscribe([this](const QuestsType& type) { refreshes.push_back(type); });
        service->Init();
    }

    /// Saves the level storage and reads it anew (an app restart); `damage` edits the Quest file
    /// while the game is closed. The service is gone until the next Start.
    void Reopen(const std::function<void(std::string&)>& damage) {
        service->Dispose();
        service.reset();
        auto save = level->SaveAsync();
        // The save finishes through the loop, so waiting without stepping it would never end.
        Tarnvale::Testing::StepWhile(loop, [&save] { return !save.IsCompleted(); });
        Tarnvale::Testing::SettleWrites(loop, [this] { return storage->IsSaving(); });
        // The path is taken while the storage still exists, as the next lines drop it.
        const auto path = storage->MainFilePath(Persistence::PersistenceType::Quest);
        level.reset();
        storage.reset();
        // One frame lets the old storage's queue loops end before the file is edited and a second
        // storage opens the same directory.
        loop.Step(1);
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        std::string file = text.str();
        damage(file);
        // The temporary stream closes at the end of this statement, so the whole text is written
        // before the storage below reads it. Truncating keeps no tail of a longer old file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
        storage = Tarnvale::Testing::OpenLevelStorage(dir.Path());
        level = std::make_shared<Persistence::LevelPersistenceService>(storage);
        level->SetLevelIndex(0);
        level->Init();
    }

    // Turns the service's active ids into short names, in the order the service lists them. Ids
    // are compared by value, because the service may hold other objects for the same guid. An id
    // missing from `ids` would be left out of the result.
    std::vector<std::string> Drawn(QuestsType type) const {
        std::vector<std::string> names;
        for (const auto& id : service->GetActiveQuestsList(type))
            for (const auto& [name, known] : ids)
                if (known->Equals(*id))
                    names.push_back(name);
        return names;
    }

    // Members are destroyed in reverse order, so the directory and the loop, declared first,
    // outlast the storage, level and service that use them.
    Tarnvale::Testing::TempDir dir;
    Tarnvale::Testing::LoopStepper loop;
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::GameObject* root = scene->CreateGameObject("World");
    std::shared_ptr<Engine::FakeUtcClock> clock = std::make_shared<Engine::FakeUtcClock>();
    std::shared_ptr<Core::TimeService> time;
    std::shared_ptr<FakeConfigs> configs = std::make_shared<FakeConfigs>();
    std::shared_ptr<Persistence::LocalPersistenceStorageService> storage;
    std::shared_ptr<Persistence::LevelPersistenceService> level;
    // The scene owns the flow and the quests, so this pointer, `login` and those in `kinds` are
    // valid only until the destructor unloads it.
    QuestsFlow* flow = nullptr;
    // Must be set before the first `Build` or `Start`; later changes have no effect, since the
    // quests are built once.
    bool useLogin = false;
    LoginQuest* login = nullptr;
    std::map<std::string, RecordingQuest*> kinds;
    std::map<std::string, std::shared_ptr<QuestId>> ids;
    std::vector<std::shared_ptr<QuestIdAsset>> assets;
    std::shared_ptr<QuestsService> service;
    // Refresh events since the latest `Start`, in the order they were published.
    std::vector<QuestsType> refreshes;

private:
    Engine::DisposablePtr _refreshSub;
};

// --- Milestones -------------------------------------------------------------------------------

struct ThresholdCase {
    std::string name;
    int count;
    std::vector<int> thresholds;
};
// Lets the test framework print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const ThresholdCase& c) { return out << c.name; }

class MilestoneThresholds : public ::testing::TestWithParam<ThresholdCase> {};

// The share of one milestone is cut to a whole number before it is multiplied. For three that is
// 100 / 3 = 33, then 33, 66, 99; multiplying first would end at 100. For six the share is 16, so
// the last threshold is 96.
TEST_P(MilestoneThresholds, DivideInIntegersFirst) {
    const auto& c = GetParam();
    std::vector<int> thresholds;
    for (int i = 0; i < c.count; ++i)
        thresholds.push_back(QuestsService::MilestoneThreshold(c.count, i));
    EXPECT_EQ(thresholds, c.thresholds);
}

INSTANTIATE_TEST_SUITE_P(Quests, MilestoneThresholds,
                         ::testing::Values(ThresholdCase{"three", 3, {33, 66, 99}}, ThresholdCase{"four", 4, {25, 50, 75, 100}},
                                           ThresholdCase{"six", 6, {16, 32, 48, 64, 80, 96}}),
                         [](const auto& info) { return info.param.name; });

// --- Periods ----------------------------------------------------------------------------------

using QuestsPeriods = QuestsFixture;

TEST_F(QuestsPeriods, AFirstStartDrawsBothSetsAndStampsTheCurrentSecond) {
    // The extra 0.75 s must be dropped from the stamp, not rounded up. The countdowns below allow
    // one second of difference for it.
    clock->SetUnixSeconds(kNow + 0.75);
    Start();
    ASSERT_TRUE(service->IsInitialized());
    EXPECT_EQ(refreshes, (std::vector<QuestsType>{QuestsType::Daily, QuestsType::Weekly}));
    EXPECT_EQ(service->QuestsTime().DailyStartTime, static_cast<std::int64_t>(kNow));
    EXPECT_EQ(service->QuestsTime().WeeklyStartTime, static_cast<std::int64_t>(kNow));
    EXPECT_NEAR(service->DailyTimeLeft().Value(), 86400.0, 1.0);
    EXPECT_NEAR(service->WeeklyTimeLeft().Value(), 604800.0, 1.0);
    EXPECT_EQ(Drawn(QuestsType::Daily).size(), 5u);
    EXPECT_EQ(Drawn(QuestsType::Weekly).size(), 5u);
}

TEST_F(QuestsPeriods, ARestartInsideBothPeriodsKeepsTheQuestsAndPublishesNothing) {
    Start();
    const auto daily = Drawn(QuestsType::Daily);
    // Progress on one quest tells a kept record from one drawn anew with the same seed, which
    // would stand at 0.
    service->GiveQuestProgress(*ids[daily[0]]);
    clock->SetUnixSeconds(kNow + 3600);
    Start();
    EXPECT_TRUE(refreshes.empty());
    EXPECT_EQ(Drawn(QuestsType::Daily), daily);
    EXPECT_EQ(service->GetQuestProgress(*ids[daily[0]]), 1);
    EXPECT_NEAR(service->DailyTimeLeft().Value(), 86400.0 - 3600.0, 1.0);
}

TEST_F(QuestsPeriods, ADailyPeriodRunOutWhileClosedIsRenewedOnTheFirstPass) {
    Start();
    const auto weekly = Drawn(QuestsType::Weekly);
    service->GiveQuestProgress(*ids[weekly[0]]);
    // One second past the day's 86400. The start itself only finds a negative time left; the
    // renewal is left to the loop, which is why `refreshes` is still empty before the steps.
    clock->SetUnixSeconds(kNow + 86401);
    Start();
    EXPECT_TRUE(refreshes.empty());
    EXPECT_LT(service->DailyTimeLeft().Value(), 0.0);
    // A pass spends a frame per quest on the claim check before it counts down.
    loop.Step(20);
    EXPECT_EQ(refreshes, std::vector<QuestsType>{QuestsType::Daily});
    EXPECT_EQ(service->QuestsTime().DailyStartTime, static_cast<std::int64_t>(kNow + 86401));
    EXPECT_EQ(service->QuestsTime().WeeklyStartTime, static_cast<std::int64_t>(kNow));
    // The weekly set keeps both its quests and the progress given before the restart, so the daily
    // renewal touched only its own period.
    EXPECT_EQ(Drawn(QuestsType::Weekly), weekly);
    EXPECT_EQ(service->GetQuestProgress(*ids[weekly[0]]), 1);
}

TEST_F(QuestsPeriods, TheWeeklyCountdownAtZeroRenewsBothPeriods) {
    Start();
    // Exactly seven days, 7 x 86400, so the weekly time left is 0 and not below it: zero already
    // counts as run out. Each period is published once, daily first.
    clock->SetUnixSeconds(kNow + 604800);
    Start();
    loop.Step(20);
    EXPECT_EQ(refreshes, (std::vector<QuestsType>{QuestsType::Daily, QuestsType::Weekly}));
}

TEST_F(QuestsPeriods, TimeFrozenByTheScaleIsCountedAtALaterPass) {
    Start();
    loop->SetTimeScale(0.0f);
    const double before = service->DailyTimeLeft().Value();
    // Scaled time stands still here, so the countdown must not move however many frames pass.
    loop.Step(100);
    EXPECT_DOUBLE_EQ(service->DailyTimeLeft().Value(), before);
    loop->SetTimeScale(1.0f);
    loop.Step(30);
    const double counted = before - service->DailyTimeLeft().Value();
    // The bounds fit a step of 0.1 s: 100 frozen steps and 30 running ones make 13 s. The 30 alone
    // would give 3 s, so reaching 10 shows that the frozen stretch was made up.
    EXPECT_GE(counted, 10.0);
    EXPECT_LE(counted, 13.1);
}

TEST_F(QuestsPeriods, AStartLaterThanNowIsStampedAnewAndKeepsTheSet) {
    Start();
    const auto daily = Drawn(QuestsType::Daily);
    // The saved start now lies 5000 s in the future. Left as it was, it would give a day of 91400
    // s; stamped anew, the countdown is a full 86400 and the quests stay.
    clock->SetUnixSeconds(kNow - 5000);
    Start();
    EXPECT_TRUE(refreshes.empty());
    EXPECT_EQ(service->QuestsTime().DailyStartTime, static_cast<std::int64_t>(kNow - 5000));
    EXPECT_EQ(Drawn(QuestsType::Daily), daily);
    EXPECT_NEAR(service->DailyTimeLeft().Value(), 86400.0, 1.0);
}

TEST_F(QuestsPeriods, AMissingConfigRecordLeavesTheServiceUninitialised) {
    configs->records.erase("QuestsAllProgress");
    // The capture has to exist before `Start`, as the error is logged while the service
    // initialises.
    Tarnvale::Testing::LogCapture log;
    Start();
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can not resolve ID = QuestsAllProgress"));
    // With no periods set up, asking for the time left throws instead of returning a number.
    EXPECT_THROW(service->GetTimeLeft(QuestsType::Daily), Engine::InvalidOperationException);
}

TEST_F(QuestsPeriods, ADamagedQuestRecordIsSkippedAndItsQuestStartsAfresh) {
    Start();
    const auto daily = Drawn(QuestsType::Daily);
    // Gives exactly one record a progress of 1, which the pattern below can then find in the file.
    service->GiveQuestProgress(*ids[daily[0]]);
    bool damaged = false;
    Reopen([&damaged](std::string& file) {
        const std::string before = file;
        // Replaces the number with text, a value of the wrong type in otherwise valid JSON. Only
        // the first match changes, so the other records stay readable.
        file = std::regex_replace(file, std::regex(R"("Progress"\s*:\s*1)"), R"("Progress":"one")",
                                  std::regex_constants::format_first_only);
        damaged = file != before;
    });
    ASSERT_TRUE(damaged) << "the saved progress was found";
    Start();
    ASSERT_TRUE(service->IsInitialized());
    // The set is complete again without a refresh event: one unreadable record does not restart
    // the period.
    EXPECT_TRUE(refreshes.empty());
    EXPECT_EQ(Drawn(QuestsType::Daily).size(), 5u);
    for (const auto& name : Drawn(QuestsType::Daily))
        EXPECT_EQ(service->GetQuestProgress(*ids[name]), 0) << name;
}

// --- The draw ---------------------------------------------------------------------------------

using QuestsDraw = QuestsFixture;

TEST_F(QuestsDraw, LowerOrdersComeFirstAndUnperformableQuestsArePassedOver) {
    // Built ahead of `Start` because `kinds` is filled there and the flag must be set before the
    // draw.
    Build();
    kinds["d0"]->canPerform = false;
    Start();
    const auto daily = Drawn(QuestsType::Daily);
    // Without d0 five quests remain for five places, so d4 and d5, the highest orders, both get
    // in.
    EXPECT_EQ(daily, (std::vector<std::string>{"d1", "d2", "d3", "d4", "d5"}));
    EXPECT_EQ(kinds["d0"]->runs, 0);
    EXPECT_EQ(kinds["d1"]->runs, 1);
}

TEST_F(QuestsDraw, EqualOrdersAreDrawnInTheGeneratorsOrder) {
    std::set<std::vector<std::string>> seen;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        service.reset();
        // Removes the records of the previous round, since a start inside a running period keeps
        // saved quests instead of drawing.
        for (const auto& [name, id] : ids)
            if (Persistence::PersistenceServiceExtension::Has(*level, *id))
                level->Remove(*id);
        Start(seed);
        seen.insert(Drawn(QuestsType::Daily));
    }
    // Two different lists among the six seeds are enough; some seeds may well agree.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(QuestsDraw, SavedRecordsBeyondThePoolSizeAllStay) {
    Build();
    // Writes a progress record for all six daily quests, one more than the pool's maximum of 5,
    // before any service exists.
    for (const auto& [name, id] : ids)
        if (name[0] == 'd')
            Persistence::PersistenceServiceExtension::GetOrCreate(*level, *id)->Add<Persistence::QuestProgressPersistentComponent>();
    // The same guid that `Build` gives the flow's id provider, so the service reads these times as
    // its own.
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*level, Persistence::PersistenceId::CreateWithGuidString("9a000000000000000000000000000001", Persistence::PersistenceType::Default));
    auto times = object->Add<Persistence::QuestsTimePersistentComponent>();
    // A daily start of now puts the saved records inside a running period, the case in which a
    // start keeps its quests. The limit of 5 applies to drawing and does not trim them.
    times->DailyStartTime = static_cast<std::int64_t>(kNow);
    times->WeeklyStartTime = -1;
    Start();
    EXPECT_EQ(Drawn(QuestsType::Daily).size(), 6u);
}

// --- Kinds -----------------------------------------------------------------------------------

using QuestKinds = QuestsFixture;

// d0 has order 0, so it is in every daily set: orders 0 and 1 fill four places and order 2 the
// fifth.
TEST_F(QuestKinds, TheLoginQuestCountsADailyRestartOnly) {
    useLogin = true;
    Start();
    EXPECT_EQ(service->GetQuestProgress(*ids["d0"]), 1) << "drawn at a daily restart";
    clock->SetUnixSeconds(kNow + 3600);
    Start();
    EXPECT_EQ(service->GetQuestProgress(*ids["d0"]), 1) << "a restart inside the period";
    // Ten seconds into the next day. The renewal starts d0 from an empty record and counts the
    // login once, so the result is 1 again and not 2.
    clock->SetUnixSeconds(kNow + 86400 + 10);
    Start();
    loop.Step(20);
    EXPECT_EQ(service->GetQuestProgress(*ids["d0"]), 1) << "drawn anew at the next day, counted once";
}

TEST_F(QuestKinds, DeathsCountForTheirOwnKindOnlyWhileRunning) {
    Start();
    auto* args = root->AddComponent<World::WorldObjectsArgs>();
    args->SetRoot(root->GetTransform());
    Engine::DiContainer container;
    auto world = std::make_shared<World::WorldObjectsService>(args, container);
    // The two quests below borrow ids from the drawn set, because giving progress to an undrawn
    // quest throws.
    const auto drawn = Drawn(QuestsType::Daily);
    auto* objects = scene->CreateGameObject("Kinds")->AddComponent<DestroyQuest>();
    auto* enemies = objects->GetGameObject()->AddComponent<DestroyEnemyQuest>();
    // No screen is passed, as this test never clicks a go button.
    objects->Construct(world, service, nullptr);
    enemies->Construct(world, service, nullptr);
    objects->Run(*ids[drawn[0]]);
    enemies->Run(*ids[drawn[1]]);
    auto someone = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    // Two object deaths and one enemy death must give 2 and 1; if either quest heard the other's
    // event, its count would be higher.
    world->OnObjectDiedEvent(someone);
    world->OnObjectDiedEvent(someone);
    world->OnEnemyDiedEvent(someone);
    EXPECT_EQ(service->GetQuestProgress(*ids[drawn[0]]), 2);
    EXPECT_EQ(service->GetQuestProgress(*ids[drawn[1]]), 1);
    // `Clear` ends the counting. The enemy quest stands at 1 of 2, so a death that still got
    // through would show.
    objects->Clear();
    enemies->Clear();
    world->OnObjectDiedEvent(someone);
    world->OnEnemyDiedEvent(someone);
    EXPECT_EQ(service->GetQuestProgress(*ids[drawn[0]]), 2);
    EXPECT_EQ(service->GetQuestProgress(*ids[drawn[1]]), 1);
    world->Dispose();
}

TEST_F(QuestKinds, TheAdvertQuestCountsRewardedAndFailedAdvertsAlike) {
    Start();
    auto wrapper = std::make_shared<Tarnvale::Testing::Ads::FakeRewardedWrapper>();
    auto adverts = std::make_shared<Services::Ads::RewardedAdsService>(time, wrapper, std::make_shared<SilentRewardedVideos>());
    const auto quest = ids[Drawn(QuestsType::Daily)[0]];
    auto* rv = scene->CreateGameObject("Rv")->AddComponent<RvQuest>();
    rv->Construct(adverts, service);
    // Progress is counted from here on, for the given id, until `Clear`.
    rv->Run(*quest);
    const Core::ScriptableId placement;
    ASSERT_TRUE(adverts->ShowRewardedAd(placement, "test"));
    wrapper->Finish(true);
    EXPECT_EQ(service->GetQuestProgress(*quest), 1) << "a rewarded advert";
    wrapper->ready = false;
    // With no advert ready the call returns false at once, and the failure is reported without any
    // `Finish`.
    EXPECT_FALSE(adverts->ShowRewardedAd(placement, "test"));
    EXPECT_EQ(service->GetQuestProgress(*quest), 2) << "no advert ready: a failed one counts too";
    rv->Clear();
    wrapper->ready = true;
    adverts->ShowRewardedAd(placement, "test");
    wrapper->Finish(false);
    EXPECT_EQ(service->GetQuestProgress(*quest), 2) << "stopped";
}

// --- Claims -----------------------------------------------------------------------------------

using QuestsClaims = QuestsFixture;

TEST_F(QuestsClaims, ClaimsFillTheTrackByTwentyUpToOneHundred) {
    Start();
    std::vector<int> track;
    for (const auto& name : Drawn(QuestsType::Daily)) {
        // A claim adds 20 whatever the quest's own progress is; none was given here. Five daily
        // quests therefore bring the track to 100.
        service->CompleteQuest(*ids[name]);
        track.push_back(service->QuestsAllProgress().DailyProgress);
    }
    // Claims the first quest a second time: the track has to stay at 100 and not go on to 120.
    service->CompleteQuest(*ids[Drawn(QuestsType::Daily)[0]]);
    track.push_back(service->QuestsAllProgress().DailyProgress);
    EXPECT_EQ(track, (std::vector<int>{20, 40, 60, 80, 100, 100}));
    EXPECT_TRUE(service->QuestAllProgressIsLootedByIndex(QuestsType::Daily, 33));
    // The same call now gives false, so the first one recorded the claim; it is not a plain query.
    EXPECT_FALSE(service->QuestAllProgressIsLootedByIndex(QuestsType::Daily, 33));
}

TEST_F(QuestsClaims, TheClaimFlagFollowsClaimableQuestsAndMilestones) {
    Start();
    std::vector<bool> flags;
    auto sub = service->AnyQuestOrProgressIsCompleted().AsObservable().Subscribe([&flags](const bool& v) { flags.push_back(v); });
    loop.Step(20);
    const auto quest = *ids[Drawn(QuestsType::Daily)[0]];
    service->GiveQuestProgress(quest);
    // The second step reaches MaxProgress 2 and makes the quest claimable. The flag is worked out
    // in the loop, so it is read only after more frames.
    service->GiveQuestProgress(quest);
    loop.Step(20);
    EXPECT_TRUE(service->AnyQuestOrProgressIsCompleted().Value());
    service->CompleteQuest(quest);
    loop.Step(20);
    EXPECT_TRUE(service->AnyQuestOrProgressIsCompleted().Value()) << "the milestone at 20 waits";
    // Claiming the milestone at 20 takes away the last thing to collect, and the next pass can
    // lower the flag.
    service->QuestAllProgressIsLootedByIndex(QuestsType::Daily, 20);
    loop.Step(20);
    // Many passes ran, yet there are three entries: an unchanged value is not published again, and
    // the flag did not drop between the two claims.
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false}));
    // The subscriber writes to the local `flags`, which is gone before the fixture's destructor
    // disposes the service.
    sub->Dispose();
}

TEST_F(QuestsClaims, MissingRecordsThrowTheirMessages) {
    Start();
    // Six daily quests compete for five places, so one is always left over to be found here.
    const auto undrawn = std::find_if(ids.begin(), ids.end(), [this](const auto& pair) {
        const auto& list = service->GetActiveQuestsList(QuestsType::Daily);
        return pair.first[0] == 'd' && std::none_of(list.begin(), list.end(), [&pair](const auto& id) { return id->Equals(*pair.second); });
    });
    ASSERT_NE(undrawn, ids.end());
    try {
        service->GiveQuestProgress(*undrawn->second);
        // Reached only if nothing was thrown. It returns from the test and does not throw, so the
        // handler below cannot swallow it.
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_EQ(std::string(e.what()), undrawn->second->ToString() + ": persistence not found");
    }
    // `QuestsTime` gives access to the live record, so this write reaches the service. A start of
    // -1 means the period has none, and asking for its time left throws.
    service->QuestsTime().DailyStartTime = -1;
    EXPECT_THROW(service->GetTimeLeft(QuestsType::Daily), Engine::InvalidOperationException);
}

TEST_F(QuestsClaims, TheSettledLoopAllocatesNothingPerFrame) {
    Start();
    // Settled: a few whole passes, so the frame loop's lists have grown to what a pass needs.
    loop.Step(60);
    // The draw's save request writes on the thread pool: that write is not the loop's.
    Tarnvale::Testing::SettleWrites(loop, [this] { return storage->IsSaving(); });
    // Counting begins only after the lists have grown and the save has landed, so what it sees
    // belongs to the steady loop.
    Tarnvale::Testing::AllocationCounter counter;
    loop.Step(100);
    // The number is compared only in builds where allocations are counted; elsewhere the loop is
    // just run.
    if (Tarnvale::Testing::AllocationCounter::IsCounting()) {
        EXPECT_EQ(counter.Count(), 0u);
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Quests::Testing
