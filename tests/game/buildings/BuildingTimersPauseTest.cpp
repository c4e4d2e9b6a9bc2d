#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/Task.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "tests/game/buildings/BuildingsFixture.h"
#include "tests/game/buildings/collector/CollectorFixture.h"
#include "tests/game/buildings/craft/CraftFixture.h"
#include "tests/game/buildings/trade/TradeFixture.h"
#include "tests/game/buildings/upgrade/UpgradeBuildingFixture.h"

namespace Tarnvale::Gameplay::Buildings::Testing {
namespace {

/// One building's timer as the pause table drives it. Each rig is the building's own fixture,
/// built inside the table's test rather than run by the framework.
class TimerRig {
public:
    virtual ~TimerRig() = default;
    /// Puts the building into its counting state and lets the countdown take its first frame.
    virtual void StartCountdown() = 0;
    virtual double TimeLeft() = 0;
    /// The app closed and opened again: storages saved and read anew, the building run again.
    virtual void RestartGame() = 0;
    /// Frames of 0.1 s with the UTC clock moving as the real time does, as on a device.
    virtual void Frames(int count) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

template <typename Fixture>
class Rig : public Fixture, public TimerRig {
public:
    void Frames(int count) override {
        for (int i = 0; i < count; ++i) {
            this->clock->Advance(std::chrono::milliseconds(100));
            this->loop.Step(1);
        }
    }
    void Pause() override { this->time->Pause(); }
    void Resume() override { this->time->Resume(); }
    void TestBody() override {}
};

class UnlockRig final : public Rig<BuildingsFixture> {
public:
    UnlockRig() {
        configs->records["Timed"] = nlohmann::json::parse(R"({"UnlockDuration": 60, "UnlockPrice": [{"Name": "Wood", "Amount": 8}]})");
        _flow = MakeBuilding("TimedPlot", "Timed");
    }
    ~UnlockRig() override { _flow->Clear(); }
    void StartCountdown() override {
        Run();
        _flow->SetState(UnlockBuildingStates::Progress);
        loop.Step(1);
    }
    double TimeLeft() override { return _flow->TimeLeft().Value(); }
    void RestartGame() override {
        _flow->Clear();
        Restart();
        Run();
        loop.Step(1);
    }

private:
    void Run() {
        _flow->Init(*container);
        _runs.push_back(_flow->RunAsync());
    }
    UnlockBuildingFlow* _flow = nullptr;
    std::vector<Engine::Task<>> _runs;
};

class CraftRig final : public Rig<CraftFixture> {
public:
    CraftRig() { _flow = MakeCraftBuilding("Sawmill", "Saw"); }
    void StartCountdown() override {
        Run(*_flow);
        Give("Wood", 4);
        Give("Stone", 6);
        ASSERT_TRUE(_flow->TryStartCraft());
        loop.Step(1);
    }
    double TimeLeft() override { return _flow->TimeLeft().Value(); }
    void RestartGame() override {
        RestartWith(*_flow);
        loop.Step(1);
    }

private:
    CraftBuildingFlow* _flow = nullptr;
};

class CollectorRig final : public Rig<CollectorFixture> {
public:
    // The reload starts when the work time runs out.
    void StartCountdown() override {
        Start();
        Saved().SetCurrentWorkTime(-0.05f);
        loop.Step(1);
    }
    double TimeLeft() override { return flow->TimeLeft().Value(); }
    void RestartGame() override { RestartLevel(); }
};

class TradeRig final : public Rig<TradeFixture> {
public:
    void StartCountdown() override {
        Start();
        Entry("Stone").SetState(Persistence::TradeBuildingState::Work);
        loop.Step(1);
    }
    double TimeLeft() override { return Entry("Stone").TimeLeft.Value(); }
    void RestartGame() override { RestartLevel(); }
};

class UpgradeRig final : public Rig<UpgradeBuildingFixture> {
public:
    void StartCountdown() override {
        Start();
        Give("Wood", 20);
        Give("Coins", 10);
        ASSERT_TRUE(bench->StartUpgrade());
        loop.Step(1);
    }
    double TimeLeft() override { return bench->TimeLeft().Value(); }
    void RestartGame() override {
        RestartAll();
        loop.Step(1);
    }
};

struct TimerCase {
    std::string name;
    std::function<std::unique_ptr<TimerRig>()> make;
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class BuildingTimersPause : public ::testing::TestWithParam<TimerCase> {};

// A pause (the pause screen, a rewarded advert) holds every timer; when time runs again the paused
// span is counted in one frame, so the time shown is what a restart computes from the saved start.
TEST_P(BuildingTimersPause, APauseHoldsTheTimerThenCountsInOneFrameAndARestartShowsTheSameTime) {
    std::unique_ptr<TimerRig> rig = GetParam().make();
    rig->StartCountdown();
    rig->Frames(5);
    const double held = rig->TimeLeft();
    ASSERT_GT(held, 10.0);

    rig->Pause();
    rig->Frames(50);
    EXPECT_DOUBLE_EQ(rig->TimeLeft(), held) << "held while paused";
    rig->Resume();
    rig->Frames(1);
    EXPECT_NEAR(rig->TimeLeft(), held - 5.1, 0.02) << "the 5 s paused and the frame after";

    rig->Frames(10);
    const double beforeRestart = rig->TimeLeft();
    rig->RestartGame();
    EXPECT_NEAR(rig->TimeLeft(), beforeRestart, 0.25) << "the restart neither drops nor adds the paused span";
}

INSTANTIATE_TEST_SUITE_P(
    FiveTimers, BuildingTimersPause,
    ::testing::Values(TimerCase{"unlock", [] { return std::unique_ptr<TimerRig>(new UnlockRig()); }},
                      TimerCase{"craft", [] { return std::unique_ptr<TimerRig>(new CraftRig()); }},
                      TimerCase{"collector", [] { return std::unique_ptr<TimerRig>(new CollectorRig()); }},
                      TimerCase{"trade", [] { return std::unique_ptr<TimerRig>(new TradeRig()); }},
                      TimerCase{"upgrade", [] { return std::unique_ptr<TimerRig>(new UpgradeRig()); }}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing
