#pragma once

#include <chrono>
#include <thread>

#include "tests/support/LoopStepper.h"

namespace Tarnvale::Testing {

/// Steps frames while `condition()` holds, sleeping a little between them so work on the thread
/// pool can finish; false on time-out.
template <typename Condition>
bool StepWhile(LoopStepper& loop, Condition&& condition, int maxMilliseconds = 10000) {
    for (int i = 0; i < maxMilliseconds * 2 && condition(); ++i) {
        loop.Step(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return !condition();
}

/// Steps frames until no save write runs (`saving()` false), including the follow-up writes that
/// a finished write's queue loop starts a frame later.
template <typename Saving>
void SettleWrites(LoopStepper& loop, Saving&& saving) {
    for (int round = 0; round < 3; ++round) {
        StepWhile(loop, saving);
        loop.Step(1);
    }
}

} // namespace Tarnvale::Testing
