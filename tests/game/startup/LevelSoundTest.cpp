#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/vfx/PostProcessingEffectsService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

/// The silent device for one test, so its voices are this run's.
class SilentDevice {
public:
    SilentDevice() { Engine::AudioSystem::SetDevice(&device); }
    ~SilentDevice() { Engine::AudioSystem::SetDevice(nullptr); }
    Engine::SilentAudioDevice device;
};

TEST(LevelSoundTest, AHeadlessRunOfTheCampLeavesTheValleyMusicLoopingAndStoresTheSwitches) {
    TempDir data;
    SilentDevice silent;
    {
        StartupHarness run(data.Path());
        run.Start();
        ASSERT_TRUE(run.RunUntilStarted());
        ASSERT_TRUE(run.Startup().IsCompleted());
        run.Step(300);
        EXPECT_EQ(run.SceneName(), "Level_1");
        int music = 0;
        for (const auto& [id, voice] : silent.device.Voices())
            if (voice.clip && voice.clip->Name() == "ValleyMusicLoop") {
                EXPECT_TRUE(voice.loop);
                EXPECT_GT(voice.volume, 0.0f);
                ++music;
            }
        EXPECT_EQ(music, 1) << "one looping music voice";
        auto sounds = run.LevelContainer()->Resolve<Gameplay::Audio::SoundService>();
        EXPECT_TRUE(sounds->MusicSource()->IsPlaying());
        EXPECT_NO_THROW(run.LevelContainer()->Resolve<Gameplay::Vfx::PostProcessingEffectsService>()->PlayDamage());
        run.Application().RaisePause(true);
        run.Application().RaiseQuit();
    }
    Engine::PlayerPrefs prefs(data.Path() / Engine::PlayerPrefs::FileName);
    EXPECT_TRUE(prefs.HasKey("MusicEnabled"));
    EXPECT_TRUE(prefs.HasKey("SfxEnabled"));
}

} // namespace
} // namespace Tarnvale::Testing
