/*
 * Runs a sound service on the silent device and checks its play requests, its stored switches and
 * its combat music. The tests build the service through Make or Start, except one that makes a
 * bare SoundServiceBase to reach the volume setter. They then send requests by id and read the
 * result from the service's sources and the device's voices. Time is stepped by hand at 60 frames
 * a second, so fades and clip positions can be checked at known frames. The combat tests steer the
 * music through the enemy count of a fake player, which the service's own loop picks up while
 * frames are stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/presentation/audio/NoSoundException.h"
#include "tests/game/presentation/audio/SoundFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Audio::AudioTesting {
namespace {

class SoundServiceTest : public SoundFixture {};

/// What a stored "MusicEnabled" does to the music from Run on.
struct MusicSwitchCase {
    // Becomes the test's suffix, so it must be unique and hold nothing but letters, digits and
    // underscores.
    const char* name;
    int stored;  // -1: no key
    // The expected mute state of the music source; the switch read back from the prefs must be its
    // opposite.
    bool muted;
};

class MusicSwitch : public SoundFixture, public ::testing::WithParamInterface<MusicSwitchCase> {};

TEST_P(MusicSwitch, MusicPlaysFromRunAndTheSwitchIsWrittenBack) {
    const MusicSwitchCase& row = GetParam();
    // The value has to be stored before Start makes and runs the service. Without a stored value
    // the key stays absent, which is the default-on case.
    if (row.stored >= 0)
        _prefs->SetBool(SoundServiceBase::MusicEnabled, row.stored == 1);
    SoundService& sounds = Start();
    Engine::AudioSource* music = sounds.MusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying()) << "the music runs on, muted or not";
    EXPECT_EQ(music->Mute(), row.muted);
    // The voice is dereferenced below, so a missing one must end the test here.
    ASSERT_NE(VoiceOf(music), nullptr);
    // A muted source keeps its looping voice and drops it to zero volume, so turning the music
    // back on need not start it again.
    EXPECT_EQ(VoiceOf(music)->volume > 0.0f, !row.muted);
    EXPECT_TRUE(VoiceOf(music)->loop);
    EXPECT_TRUE(_prefs->HasKey(SoundServiceBase::MusicEnabled));
    // The default passed here equals the expected value, so a missing key would also pass; the
    // HasKey check above proves that the switch was written.
    EXPECT_EQ(_prefs->GetBool(SoundServiceBase::MusicEnabled, !row.muted), !row.muted);
}

INSTANTIATE_TEST_SUITE_P(SoundService, MusicSwitch,
                         ::testing::Values(MusicSwitchCase{"no_stored_key", -1, false},
                                           MusicSwitchCase{"stored_true", 1, false},
                                           MusicSwitchCase{"stored_false", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundServiceTest, EffectsOffMutesOneShotsButNotLoopsOfTheirOwnSource) {
    // The footsteps start before the switch goes off and the click is asked for after it, so a
    // loop already sounding and a new one-shot are both covered.
    SoundService& sounds = Start();
    sounds.RequestSoundPlay(stepsId);
    sounds.SfxEnabledProp().SetValue(false);
    sounds.RequestSoundPlay(clickId);
    EXPECT_TRUE(sounds.SfxSource()->Mute());
    EXPECT_EQ(sounds.SfxSource()->EffectiveVolume(), 0.0f);
    // A looping sound of kind None plays on a source of its own, which the effects switch leaves
    // alone.
    Engine::AudioSource* steps = sounds.SourceOf(stepsId);
    ASSERT_NE(steps, nullptr);
    EXPECT_NE(steps, sounds.SfxSource());
    EXPECT_FALSE(steps->Mute());
    EXPECT_TRUE(steps->IsPlaying());
    EXPECT_GT(VoiceOf(steps)->volume, 0.0f);
    // The default is true, so a false result can come only from the stored switch.
    EXPECT_FALSE(_prefs->GetBool(SoundServiceBase::SfxEnabled, true));
    EXPECT_FALSE(sounds.MusicSource()->Mute()) << "the music switch is apart";
}

TEST_F(SoundServiceTest, TheMainMusicAskedAgainWithItsClipGetsLoopAndVolumeButDoesNotRestart) {
    SoundService& sounds = Start();
    Engine::AudioSource* music = sounds.MusicSource();
    // Sixty frames put the 16 s clip about one second in, so a restart would show as a time back
    // at zero.
    _loop.Step(60);
    const auto voice = music->Voice();
    const float time = music->Time();
    // Loop and volume are spoiled on purpose: the repeated request must bring back the binding's
    // values, true and 0.5, without touching the playing voice.
    music->SetLoop(false);
    music->SetVolume(0.1f);
    sounds.RequestSoundPlay(mainId);
    EXPECT_EQ(music->Voice(), voice) << "the same voice plays on";
    EXPECT_FLOAT_EQ(music->Time(), time);
    EXPECT_TRUE(music->Loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
}

TEST_F(SoundServiceTest, TwoQuickOneShotsSoundTogetherAtTheBindingVolume) {
    SoundService& sounds = Start();
    // Counted after Start, so the play of the main music does not enter the difference.
    const int before = _device.PlayCount();
    sounds.RequestSoundPlay(clickId);
    // One frame apart is far less than the 0.5 s click, so the first click still sounds when the
    // second begins.
    _loop.Step();
    sounds.RequestSoundPlay(clickId);
    EXPECT_EQ(sounds.SfxSource()->OneShotCount(), 2);
    EXPECT_EQ(_device.PlayCount() - before, 2);
    // The one-shot's scale is the source volume, on top of the source's own volume.
    int found = 0;
    // The looping main music is among the voices too, so the filter keeps non-looping voices of
    // the Click clip.
    for (const auto& [id, voice] : _device.Voices())
        if (!voice.loop && voice.clip && voice.clip->Name() == "Click") {
            // The binding volume 0.8 counts twice, as source volume and as one-shot scale: 0.8 *
            // 0.8 = 0.64.
            EXPECT_NEAR(voice.volume, 0.8f * 0.8f, 1e-5f);
            ++found;
        }
    EXPECT_EQ(found, 2);
}

TEST_F(SoundServiceTest, StopEndsMusicAndLoopsAndRefusesOneShots) {
    SoundService& sounds = Start();
    sounds.RequestSoundPlay(stepsId);
    sounds.RequestSoundStop(stepsId);
    EXPECT_FALSE(sounds.IsSoundPlaying(stepsId));
    sounds.RequestSoundStop(mainId);
    EXPECT_FALSE(sounds.IsSoundPlaying(mainId));
    // One-shots share the effects source, and a stop request for one is refused with an exception
    // rather than ignored.
    EXPECT_THROW(sounds.RequestSoundStop(clickId), Engine::ArgumentException);
}

/// Exposes the protected volume setter.
class VolumeProbe final : public SoundServiceBase {
public:
    using SoundServiceBase::SoundServiceBase;
    using SoundServiceBase::SetVolume;
};

// The probe is a local service with no fake world and no Run call, so nothing but the setter
// changes the volume. The fixture's own _service stays empty in this test.
TEST_F(SoundServiceTest, ANegativeVolumeChangesNothing) {
    SoundServiceParams params;
    params.CommonAudioSourceRoot = _scene->CreateGameObject("Audio")->GetTransform();
    VolumeProbe sounds(ValleyTable(mainId, angryId), params, _prefs);
    sounds.Init();
    sounds.RequestSoundPlay(mainId);
    // The negative value must be dropped, not clamped: clamping to zero would give 0 instead of
    // the binding's 0.5.
    sounds.SetVolume(mainId, -0.5f);
    EXPECT_FLOAT_EQ(sounds.MusicSource()->Volume(), 0.5f);
    // A valid value goes through, which shows that the setter does reach this source.
    sounds.SetVolume(mainId, 0.25f);
    EXPECT_FLOAT_EQ(sounds.MusicSource()->Volume(), 0.25f);
}

// Covers both ways to treat an id that the table does not bind: by default a warning and no sound,
// and with NoSoundException set an exception that carries the id's name.
TEST_F(SoundServiceTest, AnUnboundIdWarnsAndDoesNothingOrThrowsWhenAskedTo) {
    {
        Testing::LogCapture log;
        SoundService& sounds = Start();
        // Taken after Start, so it already includes the main music and any further play would
        // raise the count.
        const int before = _device.PlayCount();
        sounds.RequestSoundPlay(unboundId);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No sound"));
        EXPECT_EQ(_device.PlayCount(), before);
        EXPECT_NO_THROW(sounds.RequestSoundStop(unboundId));
        EXPECT_FALSE(sounds.IsSoundPlaying(unboundId));
        // The fixture's destructor disposes just the service it holds last, so this one must end
        // its combat-music loop before Make replaces it.
        _service->Dispose();
    }
    // The second argument turns the exception on. Run is not called, since the request alone is
    // under test.
    Make(nullptr, true);
    try {
        _service->RequestSoundPlay(unboundId);
        FAIL() << "an unbound id throws";
    } catch (const NoSoundException& e) {
        EXPECT_STREQ(e.what(), "No sound: Unbound");
    }
    // A fresh capture opened after the throwing request, so it sees log lines from the query
    // alone.
    Testing::LogCapture quiet;
    EXPECT_FALSE(_service->IsSoundPlaying(unboundId)) << "asking whether it plays never throws";
    EXPECT_FALSE(quiet.Contains(Engine::LogLevel::Warning, "No sound"));
}

// The id is bound here but its clip list is empty, which is a different case from an unbound id
// and has its own warning text.
TEST_F(SoundServiceTest, ABindingWithoutClipsWarnsAndPlaysNothing) {
    Testing::LogCapture log;
    SoundService& sounds = Start();
    sounds.RequestSoundPlay(silentId);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No audio clip found for Silent"));
    EXPECT_EQ(sounds.SfxSource()->OneShotCount(), 0);
}

TEST_F(SoundServiceTest, ASourceThatIsGoneIsAnError) {
    SoundService& sounds = Start();
    // The binding and its clip remain while the component is gone, so the request gets past the
    // table and fails on the missing source.
    Engine::Component::Destroy(sounds.SourceOf(stepsId));
    try {
        sounds.RequestSoundPlay(stepsId);
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No audio source for sound: Footsteps");
    }
}

TEST_F(SoundServiceTest, InitRefusesTwoBindingsOfOneIdAndUnknownKindsNamingIdAndTable) {
    // The two bindings are identical and have no clips, so the repeated id is what Init has to
    // object to.
    std::vector<SoundBinding> twice;
    twice.emplace_back(clickId, AudioSourceType::OneShot, false, 1.0f, std::vector<std::shared_ptr<Engine::AudioClipData>>{});
    twice.emplace_back(clickId, AudioSourceType::OneShot, false, 1.0f, std::vector<std::shared_ptr<Engine::AudioClipData>>{});
    auto table = std::make_shared<SoundsData>(SoundId(), SoundId(), 1.0f, std::move(twice));
    table->SetName("BrokenSounds");
    try {
        // Make stores the service before it calls Init, so after the throw the fixture still holds
        // it. The next Make replaces it, and the destructor disposes the last one although its
        // Init threw too.
        Make(table);
        FAIL() << "a second binding of one id fails Init";
    } catch (const Engine::InvalidOperationException& e) {
        // The message must name both the sound and its table, so that whoever edits the data can
        // find the faulty row.
        EXPECT_NE(std::string(e.what()).find("UiClick"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("BrokenSounds"), std::string::npos) << e.what();
    }
    std::vector<SoundBinding> odd;
    // The cast makes a kind outside the ones the service handles; Init must refuse it rather than
    // skip the binding.
    odd.emplace_back(clickId, static_cast<AudioSourceType>(7), false, 1.0f, std::vector<std::shared_ptr<Engine::AudioClipData>>{});
    auto oddTable = std::make_shared<SoundsData>(SoundId(), SoundId(), 1.0f, std::move(odd));
    oddTable->SetName("OddSounds");
    EXPECT_THROW(Make(oddTable), Engine::ArgumentException);
}

// ---- The combat music, at 60 frames a second with a fade of 2 s.

class CombatMusicTest : public SoundFixture {
protected:
    // The player is placed before Start so that the combat-music loop finds it at once, and one
    // frame runs before a test changes the enemy count.
    void SetUp() override {
        _world->player = std::make_unique<FakePlayer>();
        Start();
        _loop.Step();
    }
    // Needs a placed player: after the world's player is reset, nothing may call this until a new
    // one is set.
    FakePlayer& Player() { return *_world->player; }
    Engine::AudioSource& Music() { return *_service->MusicSource(); }
    // Gives an empty string when the source has no clip, so a failed check prints a name instead
    // of dereferencing null.
    const std::string ClipName() { return Music().Clip() ? Music().Clip()->Name() : std::string(); }
    /// Runs whole seconds of frames.
    void Seconds(float seconds) { _loop.Step(int(seconds * 60.0f + 0.5f)); }
};

// Follows a whole switch. Angry music comes in at its full 0.6 without a fade; once the hunters
// are gone it fades out over 2 s, and the main music then starts anew and fades in over another 2
// s.
TEST_F(CombatMusicTest, AHunterBringsTheAngryMusicAndItsEndFadesBackToTheMainMusic) {
    EXPECT_EQ(ClipName(), "MainLoop");
    Player().enemies.SetValue(1);
    _loop.Step();
    EXPECT_EQ(ClipName(), "AngryLoop");
    EXPECT_FLOAT_EQ(Music().Volume(), 0.6f);
    Seconds(3);

    Player().enemies.SetValue(0);
    Seconds(1);
    // One of the two fade seconds has passed, so 0.6 has fallen to about 0.3; the tolerance leaves
    // room for a few frames of delay.
    EXPECT_NEAR(Music().Volume(), 0.3f, 0.02f) << "half way through the fade-out";
    EXPECT_EQ(ClipName(), "AngryLoop");
    // This is 63 frames, 123 with the second before: three more than the 120 of the fade, enough
    // for the clip change to show while the new volume is still near zero.
    Seconds(1.05f);
    EXPECT_EQ(ClipName(), "MainLoop") << "the main music again after the fade-out";
    EXPECT_LT(Music().Time(), 0.2f) << "from its start";
    EXPECT_LT(Music().Volume(), 0.05f);
    Seconds(2);
    EXPECT_NEAR(Music().Volume(), 0.5f, 0.02f) << "faded in by 4 s";
}

TEST_F(CombatMusicTest, AHunterDuringTheFadeOutAsksTheMainMusicThenTheAngryAgain) {
    Player().enemies.SetValue(1);
    _loop.Step();
    Player().enemies.SetValue(0);
    // Thirty of the fade's 120 frames. The new hunter must cut the rest short instead of waiting
    // for it.
    Seconds(0.5f);
    Player().enemies.SetValue(1);
    _loop.Step();
    EXPECT_EQ(ClipName(), "MainLoop") << "the fade-out ends in the main music";
    _loop.Step(2);
    EXPECT_EQ(ClipName(), "AngryLoop") << "and the next pass takes the angry music again";
    // The angry music is back at its full binding volume, with nothing left of the broken-off
    // fade.
    EXPECT_FLOAT_EQ(Music().Volume(), 0.6f);
}

TEST_F(CombatMusicTest, TheSwitchWaitsForAPlayerAndStopsWithTheService) {
    // The service from SetUp goes first, so its loop cannot act on the world used by the second
    // one.
    _service->Dispose();
    _service.reset();
    // The second service starts in a world without a player and runs so for a second, which its
    // loop must survive.
    _world->player.reset();
    Start();
    Seconds(1);
    _world->player = std::make_unique<FakePlayer>();
    Player().enemies.SetValue(2);
    _loop.Step(2);
    EXPECT_EQ(ClipName(), "AngryLoop") << "a player that comes later is found";
    _service->Dispose();
    Player().enemies.SetValue(0);
    // Longer than the 2 s fade, so a loop that was still alive would have brought the main music
    // back by now.
    Seconds(3);
    EXPECT_EQ(ClipName(), "AngryLoop") << "nothing switches after Dispose";
}

// With an empty angry id there is nothing to switch to, so a hunter leaves the main music on.
// Start always takes the default table, hence the separate Make, Run and play request.
TEST_F(SoundServiceTest, AnEmptyMusicIdNeverSwitches) {
    _world->player = std::make_unique<FakePlayer>();
    Make(ValleyTable(mainId, SoundId()));
    _service->Run();
    _service->RequestSoundPlay(mainId);
    _world->player->enemies.SetValue(1);
    // Ten frames are ample, as the angry music comes after a single frame when its id is set.
    _loop.Step(10);
    EXPECT_EQ(_service->MusicSource()->Clip()->Name(), "MainLoop");
}

} // namespace
} // namespace Tarnvale::Gameplay::Audio::AudioTesting
