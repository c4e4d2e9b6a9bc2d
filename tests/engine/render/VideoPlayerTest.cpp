/*
 * Plays a four-frame clip on an Image by calling Advance with chosen times, so the results do not
 * depend on a real clock. VideoFixture puts the target and the player into the scene and counts
 * end signals in ends. The tests follow the shown frame and the playing and finished states
 * through pause, restart, enabling and lookup by name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using Tarnvale::Testing::RenderFixture;

namespace {

// At 4 frames a second a frame lasts 0.25 s and the whole clip 1 s. The third frame has a colour
// but no sprite.
std::shared_ptr<VideoClip> FourFrames() {
    return std::make_shared<VideoClip>("Tape", 4.0f,
                                       std::vector<VideoFrame>{{"F1", Color::White()}, {"F2", Color::White()},
                                                               {"", Color(1, 0, 0, 1)}, {"F4", Color::White()}});
}

struct VideoFixture : RenderFixture {
    GameObject* object = Object("Video");
    Image* target = object->CreateChild("Frame")->AddComponent<Image>();
    VideoPlayer* player = object->AddComponent<VideoPlayer>();
    int ends = 0;
    // Declared after player and ends, which it uses. The handler captures this, so a fixture must
    // not be copied or moved.
    std::shared_ptr<IDisposable> subscription = player->OnLoopPointReachedAsObservable().Subscribe([this](Unit) { ++ends; });
    VideoFixture() { player->SetTarget(target); }
};

TEST(VideoPlayer, PlaysAnEnabledClipFrameByFrameAndStopsOnceAtItsEnd) {
    VideoFixture f;
    f.player->SetClip(FourFrames());
    ASSERT_TRUE(f.player->IsPlaying()) << "an enabled player with play on enable starts a new clip by itself";
    EXPECT_EQ(f.target->SpriteName(), "F1");
    // The times add up: 0.26 s is in the second frame, 0.51 s in the third, and 1.01 s is past the
    // end, where the last frame stays up.
    f.player->Advance(0.26);
    EXPECT_EQ(f.target->SpriteName(), "F2");
    f.player->Advance(0.25);
    EXPECT_EQ(f.target->SpriteName(), "") << "a colour-only frame";
    EXPECT_EQ(f.target->GetColor(), Color(1, 0, 0, 1));
    f.player->Advance(0.5);
    EXPECT_EQ(f.target->SpriteName(), "F4");
    EXPECT_FALSE(f.player->IsPlaying());
    EXPECT_TRUE(f.player->IsFinished());
    EXPECT_EQ(f.ends, 1);
    f.player->Advance(1.0);
    EXPECT_EQ(f.ends, 1) << "a stopped player reports its end once";
}

TEST(VideoPlayer, PauseHoldsTheFrameAndPlayAfterTheEndStartsOver) {
    VideoFixture f;
    f.player->SetClip(FourFrames());
    f.player->Advance(0.3);
    f.player->Pause();
    // Ignored while paused: had it counted, 2.3 s would have run past the end and raised ends.
    f.player->Advance(2.0);
    EXPECT_EQ(f.player->FrameIndex(), 1);
    EXPECT_EQ(f.ends, 0);
    f.player->Play();
    f.player->Advance(2.0);
    ASSERT_TRUE(f.player->IsFinished());
    // Once finished, Play begins again at frame 0.
    f.player->Play();
    EXPECT_TRUE(f.player->IsPlaying());
    EXPECT_EQ(f.player->FrameIndex(), 0);
    EXPECT_EQ(f.target->SpriteName(), "F1");
}

TEST(VideoPlayer, WaitsForItsEnableAndFindsClipsByName) {
    VideoFixture f;
    f.object->SetActive(false);
    f.player->SetLibrary({FourFrames()});
    EXPECT_TRUE(f.player->SetClipByName("Tape"));
    EXPECT_FALSE(f.player->IsPlaying()) << "an inactive player does not play";
    f.object->SetActive(true);
    EXPECT_TRUE(f.player->IsPlaying());
    // An unknown name also takes away the clip that was playing, hides the target and leaves Play
    // without effect.
    EXPECT_FALSE(f.player->SetClipByName("Missing"));
    EXPECT_EQ(f.player->Clip(), nullptr);
    EXPECT_FALSE(f.target->GetGameObject()->ActiveSelf()) << "no clip shows nothing";
    f.player->Play();
    EXPECT_FALSE(f.player->IsPlaying());
}

TEST(VideoClip, ABadClipFailsNamingItself) {
    EXPECT_THROW(VideoClip("Empty", 4.0f, {}), FormatException);
    EXPECT_THROW(VideoClip("Still", 0.0f, {{"F1", Color::White()}}), FormatException);
    EXPECT_THROW(VideoClip("", 4.0f, {{"F1", Color::White()}}), FormatException);
}

} // namespace
