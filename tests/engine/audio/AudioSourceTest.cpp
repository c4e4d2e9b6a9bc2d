/*
 * Drives an audio source against a silent device and checks what reaches that device: voices,
 * volumes, pause state and start times. The fixture installs its device in the global AudioSystem,
 * and time moves on when a test calls Run, so results do not depend on the clock. The remaining
 * tests cover clips themselves, both generated ones and WAV files written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

/// A source with a one-second clip on a silent device of its own.
struct AudioFixture : ::testing::Test {
    // Declared first and so destroyed last, after the scenes and the source that play on it.
    SilentAudioDevice device;
    SceneManager scenes;
    Scene* scene = scenes.CreateScene("Audio");
    std::shared_ptr<AudioClip> clip = AudioClip::CreateTone("Beep", 440.0f, 1.0f, 0.5f);
    // A borrowed pointer to the component on the Speaker object; the fixture does not delete it.
    AudioSource* source = nullptr;

    AudioFixture() {
        AudioSystem::SetDevice(&device);
        source = scene->CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
    }
    ~AudioFixture() override {
        // Deactivating the object stops the source while its device is still installed. Index 0 is
        // Speaker, the one object the fixture creates.
        scene->GetRootGameObjects()[0]->SetActive(false);
        AudioSystem::SetDevice(nullptr);
    }
    void Run(float seconds, float step = 0.1f) {
        // The small margin keeps rounding in the summed steps from adding an update: 0.5 seconds
        // in steps of 0.1 gives five. A length that is no multiple of the step is rounded up to a
        // whole one.
        for (float t = 0; t < seconds - 1e-4f; t += step)
            AudioSystem::Update(step);
    }
    // Looks the voice up on each call, because SetTime may have put a new one in place of the old.
    const SilentAudioDevice::Voice* MainVoice() const { return device.Find(source->Voice()); }
};

TEST_F(AudioFixture, PlayStartsAVoiceAndTimeAdvances) {
    source->SetVolume(0.8f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_NE(MainVoice(), nullptr);
    EXPECT_FLOAT_EQ(MainVoice()->volume, 0.8f);
    EXPECT_EQ(MainVoice()->clip, clip);
    Run(0.5f);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
}

TEST_F(AudioFixture, AClipThatIsNotLoopingStopsAtItsEnd) {
    source->Play();
    Run(1.2f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_TRUE(device.Voices().empty());
}

TEST_F(AudioFixture, ALoopingClipWrapsAndKeepsPlaying) {
    source->SetLoop(true);
    source->Play();
    // 1.3 seconds into a one-second loop leaves the position at 0.3.
    Run(1.3f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3f, 1e-3f);
    EXPECT_TRUE(MainVoice()->loop);
}

TEST_F(AudioFixture, PauseHoldsTimeAndUnPauseGoesOn) {
    source->Play();
    Run(0.2f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    EXPECT_TRUE(MainVoice()->paused);
    // Updates go on during the pause, yet the time has to stay at 0.2.
    Run(0.5f);
    EXPECT_NEAR(source->Time(), 0.2f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(MainVoice()->paused);
}

TEST_F(AudioFixture, StopRewindsAndEndsTheVoice) {
    source->Play();
    Run(0.3f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_TRUE(device.Voices().empty());
}

TEST_F(AudioFixture, MuteAndTheMixerGroupReachTheDevice) {
    auto master = std::make_shared<AudioMixerGroup>("Master");
    auto effects = std::make_shared<AudioMixerGroup>("Effects", master);
    source->SetOutputGroup(effects);
    source->Play();
    // Both groups change after Play, so the update in Run has to carry the new volume to a voice
    // already playing: 0.5 * 0.5 = 0.25 with the source at its default volume.
    master->SetVolume(0.5f);
    effects->SetVolume(0.5f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(MainVoice()->volume, 0.25f);
    source->SetMute(true);
    // No update runs between SetMute and this check, so muting has to reach the device at once.
    // The source still counts as playing.
    EXPECT_EQ(MainVoice()->volume, 0.0f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioFixture, OneShotsPlayBesideTheClipAndEnd) {
    auto click = AudioClip::CreateNoiseBurst("Click", 0.25f, 0.5f, 7);
    source->PlayOneShot(click, 0.5f);
    // One-shots have voices of their own and do not make the source itself count as playing.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 1);
    EXPECT_EQ(device.Voices().size(), 1u);
    EXPECT_FLOAT_EQ(device.Voices().begin()->second.volume, 0.5f);
    Run(0.3f);
    EXPECT_EQ(source->OneShotCount(), 0);
}

TEST_F(AudioFixture, TooManyOneShotsReplaceTheOldest) {
    auto click = AudioClip::CreateNoiseBurst("Click", 0.25f, 0.5f, 7);
    // Goes three past the limit without an update in between, so no one-shot can end by itself and
    // make room.
    for (int i = 0; i < AudioSource::MaxOneShots + 3; ++i)
        source->PlayOneShot(click);
    EXPECT_EQ(source->OneShotCount(), AudioSource::MaxOneShots);
    EXPECT_EQ(device.Voices().size(), size_t(AudioSource::MaxOneShots));
}

TEST_F(AudioFixture, PlayWithoutAClipDoesNothing) {
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(device.PlayCount(), 0);
}

TEST_F(AudioFixture, DeactivatingTheObjectStopsTheSource) {
    source->Play();
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(device.Voices().empty());
}

TEST_F(AudioFixture, SetTimeRestartsTheVoiceThere) {
    source->Play();
    source->SetTime(0.75f);
    EXPECT_FLOAT_EQ(MainVoice()->startTime, 0.75f);
    // The restart must end the old voice, not leave two sounding.
    EXPECT_EQ(device.Voices().size(), 1u);
    // Beyond the one-second clip, so the time is clamped to its end, 1.0.
    source->SetTime(5.0f);
    EXPECT_FLOAT_EQ(source->Time(), 1.0f);
}

TEST(AudioClip, GeneratedClipsHaveTheirLength) {
    EXPECT_NEAR(AudioClip::CreateTone("A", 220.0f, 0.5f, 0.3f)->Length(), 0.5f, 1e-4f);
    EXPECT_NEAR(AudioClip::CreateNoiseBurst("N", 0.2f, 0.3f, 1)->Length(), 0.2f, 1e-4f);
}

// Writes a plain 16-bit PCM WAV file with a 44-byte header. Integers go out in the machine's own
// byte order, which fits the format on a little-endian machine.
void WriteWav(const std::filesystem::path& path, int rate, int channels, int frames) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = uint32_t(frames * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    // Bytes per second, then bytes per frame: 22050 mono frames of 2 bytes make 44100 and 2.
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The cast wraps at 65536, which turns the rising values into a sawtooth.
    for (int i = 0; i < frames * channels; ++i)
        u16(uint16_t(i * 31));
}

TEST(AudioClip, AWavFileIsConvertedToTheDeviceFormat) {
    Tarnvale::Testing::TempDir dir;
    // 11025 frames at 22050 a second last 0.5 seconds. The check below allows 0.01 for rounding in
    // the conversion.
    WriteWav(dir / "Step.wav", 22050, 1, 11025);
    auto clip = AudioClip::LoadWav(dir / "Step.wav");
    EXPECT_EQ(clip->Name(), "Step");
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
}

TEST(AudioClip, AFileThatIsNotAWavNamesTheFile) {
    Tarnvale::Testing::TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadWav opens the file.
    std::ofstream(dir / "Broken.wav") << "not a wav at all";
    try {
        AudioClip::LoadWav(dir / "Broken.wav");
        FAIL() << "expected a format error";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.wav"), std::string::npos) << e.what();
    }
    EXPECT_THROW(AudioClip::LoadWav(dir / "Missing.wav"), IOException);
}

} // namespace
