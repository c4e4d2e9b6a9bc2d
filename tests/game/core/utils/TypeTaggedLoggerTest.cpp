/*
 * Checks that the type-tagged logging calls leave no captured line at three levels, called
 * directly or through the extension, even with a null caller.
 */
#include <gtest/gtest.h>

#include "game/core/utils/logging/TypeTaggedLoggingExtension.h"
#include "tests/support/LogCapture.h"

using namespace Tarnvale::Utils;

namespace {

struct SaveReader {};

TEST(TypeTaggedLogger, WritesNothingAtAnyLevelEvenForANullCaller) {
    // Declared before the calls so that their output would fall within its lifetime.
    Tarnvale::Testing::LogCapture capture;
    const SaveReader reader;
    const SaveReader* nobody = nullptr;
    TypeTaggedLoggingExtension::SelfLog(reader, "skipped object");
    TypeTaggedLoggingExtension::SelfLogWarning(nobody, "skipped component");
    TypeTaggedLoggingExtension::SelfLogError(reader, {});
    TypeTaggedLogger::SelfLog<SaveReader>("direct");
    TypeTaggedLogger::SelfLogWarning<SaveReader>({});
    TypeTaggedLogger::SelfLogError<SaveReader>("direct");
    EXPECT_TRUE(capture.Lines().empty());
}

} // namespace
