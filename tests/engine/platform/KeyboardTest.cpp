/*
 * Checks a keyboard state that keeps two things per key: whether it is down now, and whether it
 * went down or up during the current frame. SetKey feeds in the changes, and EndFrame clears the
 * frame marks but leaves held keys held, so it has to run once after each frame's queries.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Keyboard.h"

using Engine::Keyboard;

namespace {

TEST(Keyboard, APressIsHeldUntilReleasedAndMarkedOnlyInItsFrame) {
    Keyboard keys;
    keys.SetKey("W", true);
    EXPECT_TRUE(keys.IsHeld("W"));
    EXPECT_TRUE(keys.WasPressed("W"));
    EXPECT_FALSE(keys.WasReleased("W"));
    keys.EndFrame();
    EXPECT_TRUE(keys.IsHeld("W"));
    EXPECT_FALSE(keys.WasPressed("W"));
    keys.SetKey("W", false);
    EXPECT_FALSE(keys.IsHeld("W"));
    EXPECT_TRUE(keys.WasReleased("W"));
    keys.EndFrame();
    EXPECT_FALSE(keys.WasReleased("W"));
}

TEST(Keyboard, APressAndReleaseInOneFrameAreBothSeen) {
    Keyboard keys;
    keys.SetKey("Space", true);
    // Both marks survive within the frame, so a tap shorter than a frame is not lost although the
    // key is already up.
    keys.SetKey("Space", false);
    EXPECT_FALSE(keys.IsHeld("Space"));
    EXPECT_TRUE(keys.WasPressed("Space"));
    EXPECT_TRUE(keys.WasReleased("Space"));
}

TEST(Keyboard, NamesCompareWithoutCaseAndUnknownKeysAreUp) {
    Keyboard keys;
    keys.SetKey("w", true);
    EXPECT_TRUE(keys.IsHeld("W"));
    EXPECT_FALSE(keys.IsHeld("Up"));
    EXPECT_FALSE(keys.WasPressed("Up"));
}

TEST(Keyboard, ARepeatedPressIsNotANewPress) {
    Keyboard keys;
    keys.SetKey("A", true);
    keys.EndFrame();
    // Key repeat sends further presses without a release; only a change from up to down counts as
    // a press.
    keys.SetKey("A", true);
    EXPECT_FALSE(keys.WasPressed("A"));
    EXPECT_TRUE(keys.IsHeld("A"));
}

TEST(Keyboard, ReleaseAllLetsGoOfEveryHeldKey) {
    Keyboard keys;
    keys.SetKey("W", true);
    keys.SetKey("Left", true);
    keys.EndFrame();
    keys.ReleaseAll();
    EXPECT_FALSE(keys.IsHeld("W"));
    EXPECT_FALSE(keys.IsHeld("Left"));
    // ReleaseAll leaves the same release mark as an ordinary key-up.
    EXPECT_TRUE(keys.WasReleased("Left"));
}

TEST(Keyboard, BadNamesAndKeysPastTheLimitAreIgnored) {
    Keyboard keys;
    keys.SetKey("", true);
    // One character over the allowed length.
    keys.SetKey(std::string(Keyboard::MaxNameLength + 1, 'K'), true);
    EXPECT_FALSE(keys.IsHeld(""));
    for (int i = 0; i < Keyboard::MaxKeys; ++i)
        keys.SetKey("K" + std::to_string(i), true);
    // The loop above has filled all MaxKeys places, so a further name is dropped while the earlier
    // keys stay held.
    keys.SetKey("Extra", true);
    EXPECT_FALSE(keys.IsHeld("Extra"));
    EXPECT_TRUE(keys.IsHeld("K63"));
}

} // namespace
