/*
 * Checks when haptic effects are played and when they are dropped, using a recorder in place of a
 * device and a loop stepped by hand. A vibration service obeys a cooldown and an on/off switch
 * kept in a preferences file, and a smaller service for button clicks has a cooldown of its own.
 * The recorder and the loop outlive each service, so effects add up across a simulated restart.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/async/PlayerLoop.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/RecordingHaptics.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/core/services/vibration/PresetHapticsService.h"
#include "game/core/services/vibration/VibrationService.h"
#include "tests/support/TempDir.h"

using namespace Tarnvale::Core;
using Engine::HapticPreset;

namespace {

class VibrationTest : public testing::Test {
protected:
    /// A level run: a fresh service over the same prefs file, initialised and running.
    std::unique_ptr<VibrationService> StartLevel(VibrationServiceParams params = {}) {
        // The prefs are reopened from the file on each call, so a second level knows just what the
        // first one saved.
        auto prefs = std::make_shared<EnginePrefsService>(std::make_shared<Engine::PlayerPrefs>(_dir / "prefs.json"));
        auto service = std::make_unique<VibrationService>(prefs, _haptics, _loop, params);
        service->Init();
        service->Run();
        return service;
    }

    Tarnvale::Testing::TempDir _dir;
    std::shared_ptr<Engine::PlayerLoop> _loop = std::make_shared<Engine::PlayerLoop>();
    std::shared_ptr<Engine::RecordingHaptics> _haptics = std::make_shared<Engine::RecordingHaptics>();
};

struct CooldownCase {
    std::string name;
    float cooldown;
    float gap; // real time between the two calls
    bool secondPlays;
};

class VibrationCooldown : public VibrationTest, public testing::WithParamInterface<CooldownCase> {};

} // namespace

// The return value, the readiness query and the recorder have to agree on whether the second
// effect was played.
TEST_P(VibrationCooldown, DropsEffectsInsideTheCooldown) {
    VibrationServiceParams params;
    params.Cooldown = GetParam().cooldown;
    params.HapticType = HapticPreset::MediumImpact;
    auto service = StartLevel(params);
    // 5 s is longer than the longest cooldown in the rows, 2 s, so the first effect is free to
    // play in each of them.
    _loop->Step(5.0f); // past the cooldown counted from start-up
    EXPECT_TRUE(service->VibrateImpact(HapticPreset::MediumImpact));
    _loop->Step(GetParam().gap);
    // Has to be asked before the second call, because an effect that plays starts the cooldown
    // again.
    EXPECT_EQ(service->IsVibrateReady(), GetParam().secondPlays);
    EXPECT_EQ(service->VibrateImpact(HapticPreset::MediumImpact), GetParam().secondPlays);
    EXPECT_EQ(_haptics->Played().size(), GetParam().secondPlays ? 2u : 1u);
}

// A gap of 0 still steps the loop, but no time passes. That is refused with a cooldown of 0.1 and
// allowed with a cooldown of 0. The 0.125 gap is above 0.1 by a clear margin, so rounding cannot
// decide the result.
INSTANTIATE_TEST_SUITE_P(Rows, VibrationCooldown,
                         testing::Values(CooldownCase{"inside_default", 0.1f, 0.05f, false},
                                         CooldownCase{"after_default", 0.1f, 0.125f, true},
                                         CooldownCase{"same_frame", 0.1f, 0.0f, false},
                                         CooldownCase{"no_cooldown_same_frame", 0.0f, 0.0f, true},
                                         CooldownCase{"long_cooldown", 2.0f, 1.5f, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(VibrationTest, FreshInstallVibratesAndSwitchingOffLastsAcrossRestarts) {
    {
        auto level = StartLevel();
        _loop->Step(1.0f);
        level->Vibrate();
        EXPECT_EQ(_haptics->Played(), (std::vector<HapticPreset>{HapticPreset::LightImpact}));
        level->IsEnabledProp().SetValue(false);
        // Moves past the cooldown, so the refusal below can come from the switch alone.
        _loop->Step(1.0f);
        EXPECT_FALSE(level->VibrateImpact(HapticPreset::HeavyImpact));
        level->Dispose();
    }
    auto restarted = StartLevel();
    EXPECT_FALSE(restarted->IsEnabledProp().Value());
    _loop->Step(1.0f);
    restarted->Vibrate();
    // The one effect is from before the restart; the restarted level has added none.
    EXPECT_EQ(_haptics->Played().size(), 1u);
}

// With a cooldown of 0.2, the click at 1.0 s plays, the one at 1.1 s is dropped and the one at
// 1.225 s plays. A dropped click must not restart the cooldown, or the last one would be just
// 0.125 s after it and be dropped as well.
TEST_F(VibrationTest, ButtonClickPlaysOncePerFrameAndHonoursItsCooldown) {
    PresetHapticsService clicks(_haptics, _loop, 0.2f);
    _loop->Step(1.0f);
    clicks.ButtonClick();
    clicks.ButtonClick();
    EXPECT_EQ(_haptics->Played().size(), 1u);
    _loop->Step(0.1f);
    clicks.ButtonClick(); // next frame, inside the cooldown
    EXPECT_EQ(_haptics->Played().size(), 1u);
    _loop->Step(0.125f);
    clicks.ButtonClick();
    EXPECT_EQ(_haptics->Played(), (std::vector<HapticPreset>(2, HapticPreset::LightImpact)));
}
