/*
 * Checks the services that read game time and those that slow or stop it, all acting on one player
 * loop that the tests step by hand. Pauses are counted in one service, held per owner in another,
 * and multiplied together as scale handles in a third. The effect is mostly read from the loop's
 * TimeScale, where 0 means frozen and 1 means normal speed. Disposal is covered too: it must
 * restore the loop and cut the links to handles that are still alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/FakeUtcClock.h"
#include "game/core/services/time/EngineTimeScaleService.h"
#include "game/core/services/time/TimeScaleGamePauseService.h"
#include "game/core/services/time/TimeService.h"

using namespace Tarnvale::Tindrel::Services::GameTime;
using Tarnvale::Core::TimeService;

namespace {

// Tests and services share the loop and the clock through shared_ptr, so a test moves time and the
// service under test sees it.
class TimeTest : public testing::Test {
protected:
    std::shared_ptr<Engine::PlayerLoop> _loop = std::make_shared<Engine::PlayerLoop>();
    std::shared_ptr<Engine::FakeUtcClock> _clock = std::make_shared<Engine::FakeUtcClock>();
};

} // namespace

// The UTC time is set by hand and the other clocks move with Step. The last value, 0.25, equals
// the 0.5 s stepped less the 0.25 passed in.
TEST_F(TimeTest, ClocksComeFromTheLoopAndTheUtcClock) {
    TimeService time(_loop, _clock);
    _clock->SetUnixSeconds(1767225600.25);
    EXPECT_DOUBLE_EQ(time.GetUtcTime(), 1767225600.25);
    _loop->Step(0.5f);
    EXPECT_FLOAT_EQ(time.GetRealtime(), 0.5f);
    EXPECT_FLOAT_EQ(time.GetDeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(time.GetDeltaRealtime(0.25f), 0.25f);
}

TEST_F(TimeTest, DeltaRealtimeStandsStillWhilePaused) {
    TimeService time(_loop, _clock);
    time.Pause();
    // None of these 100 seconds may show up in the paused clock or in the frame delta.
    for (int i = 0; i < 100; ++i)
        _loop->Step(1.0f);
    EXPECT_FLOAT_EQ(time.GetDeltaRealtime(0), 0.0f);
    EXPECT_FLOAT_EQ(time.GetDeltaTime(), 0.0f);
}

// A pause screen opened over a cutscene: closing it must not unfreeze the cutscene.
TEST_F(TimeTest, PausesAreCountedSoOneResumeDoesNotEndEveryPause) {
    TimeService time(_loop, _clock);
    // Two pauses bring the count to 2. The first Resume lowers it to 1 and the scale stays 0; the
    // second brings it to 0 and restores the scale to 1.
    time.Pause();
    time.Pause();
    time.Resume();
    EXPECT_EQ(_loop->TimeScale(), 0.0f);
    time.Resume();
    EXPECT_EQ(_loop->TimeScale(), 1.0f);
    // The count must stop at 0: at -1, the next Pause would only bring it back to 0 and not freeze
    // anything.
    time.Resume(); // unmatched: harmless
    EXPECT_EQ(time.PauseCount(), 0);
    EXPECT_EQ(_loop->TimeScale(), 1.0f);
}

// Each entry in disposed has to be a valid index into values; an index may occur twice to dispose
// the same handle again.
struct HandleCase {
    std::string name;
    std::vector<float> values;  // one handle per value
    std::vector<int> disposed;  // indices disposed afterwards
    float expectedScale;
};

class TimeScaleHandles : public TimeTest, public testing::WithParamInterface<HandleCase> {};

// The handles are kept in a vector so that those not disposed are still alive when the scale is
// read.
TEST_P(TimeScaleHandles, EngineScaleIsTheProductOfLiveHandles) {
    EngineTimeScaleService service(_loop, false);
    std::vector<std::shared_ptr<TimeScaleHandle>> handles;
    for (float value : GetParam().values) {
        handles.push_back(service.CreateTimeScaleHandle());
        handles.back()->SetTimeScaleValue(value);
    }
    for (int index : GetParam().disposed)
        handles[index]->Dispose();
    EXPECT_FLOAT_EQ(_loop->TimeScale(), GetParam().expectedScale);
}

// With no handles the product is 1. Releasing one of two halves turns 0.25 back into 0.5, and
// releasing the same one twice must still give 0.5, not 1. One zero freezes time whatever the
// others say.
INSTANTIATE_TEST_SUITE_P(Rows, TimeScaleHandles,
                         testing::Values(HandleCase{"none", {}, {}, 1.0f},
                                         HandleCase{"half_times_half", {0.5f, 0.5f}, {}, 0.25f},
                                         HandleCase{"one_of_two_released", {0.5f, 0.5f}, {0}, 0.5f},
                                         HandleCase{"both_released", {0.5f, 0.5f}, {0, 1}, 1.0f},
                                         HandleCase{"released_twice", {0.5f, 0.5f}, {0, 0}, 0.5f},
                                         HandleCase{"zero_freezes", {2.0f, 0.0f}, {}, 0.0f}),
                         [](const auto& info) { return info.param.name; });

// The handle starts at 1, so 1.0000001 is too close to count as a change and listeners are not
// called. Negative scales are refused, as time cannot run backwards.
TEST_F(TimeTest, AHandleSetToAboutItsValueRaisesNoChange) {
    TimeScaleHandle handle(nullptr);
    int changes = 0;
    handle.TimeScaleValueChanged().Add([&](TimeScaleHandle&, float) { ++changes; });
    handle.SetTimeScaleValue(1.0000001f);
    EXPECT_EQ(changes, 0);
    handle.SetTimeScaleValue(0.5f);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(handle.SetTimeScaleValue(-1), Engine::ArgumentOutOfRangeException);
}

TEST_F(TimeTest, FixedStepFollowsTheScaleAndIsRestoredOnDispose) {
    // Read before the service exists, to have the untouched step to compare with after Dispose.
    const float initial = _loop->FixedDeltaTime();
    // With true the fixed step is scaled along with time. A unique_ptr lets the test destroy the
    // service while the handle lives on.
    auto service = std::make_unique<EngineTimeScaleService>(_loop, true);
    auto handle = service->CreateTimeScaleHandle();
    handle->SetTimeScaleValue(0.5f);
    EXPECT_FLOAT_EQ(_loop->FixedDeltaTime(), initial * 0.5f);
    service->Dispose();
    EXPECT_FLOAT_EQ(_loop->TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(_loop->FixedDeltaTime(), initial);
    handle->SetTimeScaleValue(0.25f); // the service no longer listens
    EXPECT_FLOAT_EQ(_loop->TimeScale(), 1.0f);
    EXPECT_THROW(service->CreateTimeScaleHandle(), Engine::ObjectDisposedException);
    service.reset();
    handle->Dispose(); // after the service is gone: nothing happens
}

TEST_F(TimeTest, GamePauseHoldsUntilTheLastRetainerReleases) {
    auto scales = std::make_shared<EngineTimeScaleService>(_loop, false);
    TimeScaleGamePauseService pauses(scales);
    // The variables serve as owners through their addresses; their values are not used.
    int pauseScreen = 0;
    int advert = 0;
    pauses.RetainPause(&pauseScreen);
    pauses.RetainPause(&advert);
    // One owner holds at most one pause, so a second retain is an error and is not counted.
    EXPECT_THROW(pauses.RetainPause(&advert), Engine::InvalidOperationException);
    pauses.ReleasePause(&pauseScreen);
    EXPECT_EQ(_loop->TimeScale(), 0.0f);
    pauses.ReleasePause(&pauseScreen); // no longer held: ignored
    pauses.ReleasePause(&advert);
    EXPECT_EQ(_loop->TimeScale(), 1.0f);

    pauses.RetainPause(&advert);
    // Disposing while the advert still holds its pause has to unfreeze the loop, or nobody could
    // do so afterwards.
    pauses.Dispose();
    EXPECT_EQ(_loop->TimeScale(), 1.0f);
    EXPECT_THROW(pauses.RetainPause(&advert), Engine::ObjectDisposedException);
}
