/*
 * Checks how a playable director's time moves and which callbacks it raises while it plays,
 * pauses, resumes and stops. A timeline system built on a hand-stepped loop advances the director
 * by 0.1 s a frame, so each expected time is the number of steps times 0.1, changed by time scale,
 * speed or wrap mode. The fixture collects played, paused and stopped in one list, which lets a
 * test compare their order and count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineSystem.h"
#include "tests/support/LoopStepper.h"

using namespace Engine;

namespace {

/// A three-second director on a loop stepped at 0.1 s frames, recording its callbacks.
struct DirectorFixture {
    // The timeline system is built on this loop, so the loop has to be declared first and is
    // destroyed after it.
    Tarnvale::Testing::LoopStepper loop{0.1f};
    TimelineSystem timeline{loop.Loop()};
    std::vector<std::string> events; // before the scenes: the director stops while they are torn down
    SceneManager scenes;
    PlayableDirector* director = nullptr;

    // The callbacks capture this, so a fixture must stay where it was built; copying or moving it
    // would leave them pointing at the old object.
    DirectorFixture() {
        director = scenes.CreateScene("Cutscene")->CreateGameObject("Intro")->AddComponent<PlayableDirector>();
        director->SetDuration(3.0);
        director->Played().Add([this](PlayableDirector&) { events.push_back("played"); });
        director->Paused().Add([this](PlayableDirector&) { events.push_back("paused"); });
        director->Stopped().Add([this](PlayableDirector&) { events.push_back("stopped"); });
    }
};

// expectedTime is the director's time after ten frames, one second of unscaled time.
struct TimingCase {
    const char* name;
    float timeScale;
    DirectorUpdateMode mode;
    double expectedTime;
};

class DirectorTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(DirectorTiming, TimeFollowsItsClock) {
    const TimingCase& c = GetParam();
    DirectorFixture f;
    f.loop->SetTimeScale(c.timeScale);
    f.director->SetTimeUpdateMode(c.mode);
    f.director->Play();
    // Ten frames of 0.1 s make 1 s, which at scale 0.5 gives 0.5 s of game time. The unscaled mode
    // ignores the scale, and the manual mode does not advance with the loop at all. The director
    // counts as playing in each case, even when its time stands still.
    f.loop.Step(10);
    EXPECT_NEAR(f.director->Time(), c.expectedTime, 1e-4);
    EXPECT_EQ(f.director->State(), PlayState::Playing);
}

INSTANTIATE_TEST_SUITE_P(Directors, DirectorTiming,
    ::testing::Values(
        TimingCase{"game_time_at_scale_1", 1.0f, DirectorUpdateMode::GameTime, 1.0},
        TimingCase{"game_time_at_scale_0", 0.0f, DirectorUpdateMode::GameTime, 0.0},
        TimingCase{"unscaled_at_scale_0", 0.0f, DirectorUpdateMode::UnscaledGameTime, 1.0},
        TimingCase{"game_time_at_half_scale", 0.5f, DirectorUpdateMode::GameTime, 0.5},
        TimingCase{"manual_does_not_move", 1.0f, DirectorUpdateMode::Manual, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrapCase {
    const char* name;
    DirectorWrapMode mode;
    double expectedTime;
    bool expectedActive;
};

class DirectorWrap : public ::testing::TestWithParam<WrapCase> {};

// At 3.5 s on a 3 s timeline, Hold stays at 3.0 and remains active, Loop wraps to 3.5 - 3.0 = 0.5,
// and None stops the director, which puts its time back to 0.
TEST_P(DirectorWrap, TheEndOfTheTimelineFollowsTheWrapMode) {
    const WrapCase& c = GetParam();
    DirectorFixture f;
    f.director->SetExtrapolationMode(c.mode);
    f.director->Play();
    f.loop.Step(35); // 3.5 s
    EXPECT_NEAR(f.director->Time(), c.expectedTime, 1e-4);
    EXPECT_EQ(f.director->IsActive(), c.expectedActive);
}

INSTANTIATE_TEST_SUITE_P(Directors, DirectorWrap,
    ::testing::Values(WrapCase{"hold", DirectorWrapMode::Hold, 3.0, true},
                      WrapCase{"loop", DirectorWrapMode::Loop, 0.5, true},
                      WrapCase{"none", DirectorWrapMode::None, 0.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayableDirector, SpeedScalesTheClock) {
    DirectorFixture f;
    f.director->SetSpeed(2.0);
    f.director->Play();
    // 5 frames * 0.1 s * speed 2 = 1.0 s.
    f.loop.Step(5);
    EXPECT_NEAR(f.director->Time(), 1.0, 1e-4);
}

TEST(PlayableDirector, PlayPauseResumeAndStopRaiseTheirCallbacks) {
    DirectorFixture f;
    f.director->Play();
    f.loop.Step(3);
    f.director->Pause();
    // These frames pass while paused and must not count, so the time stays at the 0.3 s reached
    // before.
    f.loop.Step(3);
    EXPECT_NEAR(f.director->Time(), 0.3, 1e-4);
    // Resume raises played again, which is why that event appears twice in the expected list.
    f.director->Resume();
    f.director->Stop();
    EXPECT_EQ(f.director->Time(), 0.0);
    EXPECT_EQ(f.events, (std::vector<std::string>{"played", "paused", "played", "stopped"}));
}

TEST(PlayableDirector, ReachingTheEndWithoutWrapRaisesStoppedOnce) {
    DirectorFixture f;
    f.director->SetExtrapolationMode(DirectorWrapMode::None);
    f.director->Play();
    // The end is reached after about 30 frames; the remaining ones show that a stopped director
    // does not raise stopped again.
    f.loop.Step(40);
    EXPECT_EQ(f.events, (std::vector<std::string>{"played", "stopped"}));
}

TEST(PlayableDirector, PlayStartsFromTheInitialTimeAndEvaluatesThere) {
    // Declared before the fixture so that it outlives the director, whose callback holds a
    // reference to it.
    std::vector<double> evaluated;
    DirectorFixture f;
    f.director->Evaluated().Add([&](PlayableDirector&, double time) { evaluated.push_back(time); });
    f.director->SetInitialTime(1.5);
    f.director->Play();
    f.loop.Step(1);
    // One evaluation comes from Play itself, at the initial time of 1.5, and one from the single
    // frame, at 1.5 + 0.1 = 1.6.
    ASSERT_EQ(evaluated.size(), 2u);
    EXPECT_NEAR(evaluated[0], 1.5, 1e-9);
    EXPECT_NEAR(evaluated[1], 1.6, 1e-4);
}

TEST(PlayableDirector, DisablingTheDirectorStopsIt) {
    DirectorFixture f;
    f.director->Play();
    // Deactivating the object stops the director at once, with no loop step needed.
    f.director->GetGameObject()->SetActive(false);
    EXPECT_FALSE(f.director->IsActive());
    EXPECT_EQ(f.events.back(), "stopped");
}

} // namespace
