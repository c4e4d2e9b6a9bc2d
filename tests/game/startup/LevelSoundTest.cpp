/*
 * Checks sound and visual effects in a headless run of the starting level. The sound test swaps in
 * a silent device whose voices can be inspected, then ends the run and reads the stored
 * preferences back from disk. The effects test collects the effect ids from the loaded content and
 * watches the pool's counts while one effect plays. Both build their own harness and data
 * directory, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/vfx/PostProcessingEffectsService.h"
#include "game/presentation/vfx/VfxId.h"
#include "game/presentation/vfx/VfxPool.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

/// The silent device for one test, so its voices are this run's.
class SilentDevice {
public:
    SilentDevice() { Engine::AudioSystem::SetDevice(&device); }
    // The device is a member of this object, so the audio system must stop pointing at it before
    // it is destroyed.
    ~SilentDevice() { Engine::AudioSystem::SetDevice(nullptr); }
    Engine::SilentAudioDevice device;
};

TEST(LevelSoundTest, AHeadlessRunOfTheCampLeavesTheValleyMusicLoopingAndStoresTheSwitches) {
    TempDir data;
    // Declared outside the inner block so that it outlives the harness, which may still reach the
    // device while shutting down.
    SilentDevice silent;
    {
        // The block ends the harness's life before the preferences are opened, so the check reads
        // what the run left on disk.
        StartupHarness run(data.Path());
        run.Start();
        ASSERT_TRUE(run.RunUntilStarted());
        ASSERT_TRUE(run.Startup().IsCompleted());
        run.Step(300);
        EXPECT_EQ(run.SceneName(), "Level_1");
        // Voices are matched by clip name, so other sounds playing at that moment do not disturb
        // the count. Zero means the music never started, two that it was started twice.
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
        // Raises the pause and quit events that a real application would get on its way out.
        run.Application().RaisePause(true);
        run.Application().RaiseQuit();
    }
    // A fresh object over the same directory. Only the presence of the keys is checked, not their
    // values.
    Engine::PlayerPrefs prefs(data.Path() / Engine::PlayerPrefs::FileName);
    EXPECT_TRUE(prefs.HasKey("MusicEnabled"));
    EXPECT_TRUE(prefs.HasKey("SfxEnabled"));
}

// The ids come from the content, not from a list in the test, so an added effect trips the count
// of 11 and has to be considered here.
TEST(LevelEffectsTest, TheCampPrewarmsFourOfEveryEffectAndAPlayOnceGivesItsInstanceBack) {
    TempDir data;
    StartupHarness run(data.Path());
    run.Start();
    ASSERT_TRUE(run.RunUntilStarted());
    run.Step(30);
    auto& pool = run.LevelContainer()->Resolve<World::GameplayPoolsService>()->Get<Gameplay::Vfx::VfxPool>();
    std::vector<Gameplay::Vfx::VfxId> ids;
    // The assets are of many types; the cast yields null for those that are not effect ids, and
    // they are skipped.
    for (const std::string& guid : run.Content().AssetGuids())
        if (auto id = std::dynamic_pointer_cast<Gameplay::Vfx::VfxIdAsset>(run.Content().FindAsset(guid)))
            ids.push_back(id->Id());
    ASSERT_EQ(ids.size(), 11u) << "HitSparks, DustPuff, PickupSparkle, CollectBurst, UnlockBurst, DeathPuff, KnockbackTrail, "
                                  "AcidSplash, ChopChips, ShotFlash, CreatureBurst";
    for (const auto& id : ids)
        EXPECT_EQ(pool.Get(id).PooledCount(), 4u) << id.Name();

    const Gameplay::Vfx::VfxId& any = ids.front();
    auto vfx = run.LevelContainer()->Resolve<Gameplay::Vfx::VfxService>();
    // The instance leaves the pool during the call itself, so the count is already 3 before the
    // task is driven to its end and brings it back to 4. The quaternion is the identity, as glm
    // takes w first.
    auto play = vfx->PlayOnceAsync(any, glm::vec3(6.5f, 1.0f, 4.7f), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(pool.Get(any).PooledCount(), 3u);
    EXPECT_TRUE(run.Complete(play));
    EXPECT_EQ(pool.Get(any).PooledCount(), 4u) << any.Name();
}

} // namespace
} // namespace Tarnvale::Testing
