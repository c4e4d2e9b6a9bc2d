/*
 * Starts the level twice on one data directory and one fake clock, to check which quest periods
 * are renewed when the second start comes a day and a second after the first. The first run, in
 * its own block, draws both sets, fills the weekly progress and goes through a pause before it is
 * destroyed. The clock then moves on, and a fresh harness has to find the weekly state again from
 * what the first one left on disk.
 */
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/FakeUtcClock.h"
#include "game/persistence/catalogue/QuestPersistentComponents.h"
#include "game/quests/QuestsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Quests::QuestsService;
using Gameplay::Quests::QuestsType;

constexpr double kMonday = 1803891600.0; // 2027-03-01T09:00:00Z

/// The ids of a period's drawn quests.
std::vector<std::string> Drawn(const QuestsService& quests, QuestsType type) {
    std::vector<std::string> ids;
    for (const auto& id : quests.GetActiveQuestsList(type))
        ids.push_back(id->ToString());
    return ids;
}

// Matches the whole text, not a part of it, and adds the bool result as 0 or 1.
int InfoLines(const LogCapture& log, const std::string& text) {
    int count = 0;
    for (const auto& line : log.Lines())
        count += line.level == Engine::LogLevel::Info && line.text == text;
    return count;
}

TEST(LevelQuests, ASecondStartADayAndASecondLaterRenewsTheDailySetOnly) {
    TempDir data;
    auto clock = std::make_shared<Engine::FakeUtcClock>();
    clock->SetUnixSeconds(kMonday);
    std::vector<std::string> weekly;
    std::int64_t weeklyStart = 0;
    {
        LogCapture log;
        StartupHarness run(data.Path());
        run.Start({}, nullptr, clock);
        ASSERT_TRUE(run.RunUntilStarted());
        auto quests = run.LevelContainer()->Resolve<QuestsService>();
        ASSERT_TRUE(quests->IsInitialized());
        EXPECT_EQ(InfoLines(log, "restartDaily"), 1);
        EXPECT_EQ(InfoLines(log, "restartWeekly"), 1);
        EXPECT_EQ(quests->GetActiveQuestsList(QuestsType::Daily).size(), 5u);
        weekly = Drawn(*quests, QuestsType::Weekly);
        EXPECT_EQ(weekly.size(), 5u);
        weeklyStart = quests->QuestsTime().WeeklyStartTime;
        // Filled before the pause, so the 20 read after the second start has to be progress
        // carried over.
        quests->GiveQuestsAllProgress(QuestsType::Weekly);
        run.Application().RaisePause(true);
        run.Step(2);
    }
    // Monday 09:00:00 becomes Tuesday 09:00:01: past one day but well short of seven, so just the
    // daily period has run out.
    clock->Advance(std::chrono::seconds(86401));
    LogCapture log;
    StartupHarness again(data.Path());
    again.Start({}, nullptr, clock);
    ASSERT_TRUE(again.RunUntilStarted());
    auto quests = again.LevelContainer()->Resolve<QuestsService>();
    ASSERT_TRUE(quests->IsInitialized());
    ASSERT_TRUE(again.RunUntil([&] { return InfoLines(log, "restartDaily") == 1; }, 100));
    // Thirty more steps give an unwanted second renewal time to show up; the count must stay at 1.
    again.Step(30);
    EXPECT_EQ(InfoLines(log, "restartDaily"), 1);
    EXPECT_EQ(InfoLines(log, "restartWeekly"), 0);
    EXPECT_EQ(Drawn(*quests, QuestsType::Weekly), weekly);
    EXPECT_EQ(quests->QuestsTime().WeeklyStartTime, weeklyStart);
    EXPECT_EQ(quests->QuestsAllProgress().WeeklyProgress, 20);
    EXPECT_GE(quests->QuestsTime().DailyStartTime, static_cast<std::int64_t>(kMonday) + 86401);
}

} // namespace
} // namespace Tarnvale::Testing
