/*
 * Checks the global log switch: an error written while logging is off must not reach the capture,
 * so the later warning stands alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

using Engine::Log;
using Engine::LogLevel;
using Tarnvale::Testing::LogCapture;

TEST(Log, SwitchOffWritesNothing) {
    LogCapture capture;
    Log::SetEnabled(false);
    Log::Error("hidden {}", 1);
    Log::SetEnabled(true);
    Log::Warning("shown {}", 2);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "shown 2"));
}
