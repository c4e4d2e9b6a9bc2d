// 10,000 coroutine loops awaiting Yield every frame, against the same loop body called through
// std::function. Counters: ns_per_resume, allocs_per_frame (0 after warm-up), resume_vs_callback.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/async/Async.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

using namespace Engine;
using Tarnvale::Testing::AllocationCounter;

namespace {

constexpr int kLoops = 10000; // the figure that counts; 1,000 loops (frames fit in L2) shown beside it
constexpr int kFrames = 1000;
constexpr int kWarmUpFrames = 10;
constexpr float kFrameTime = 1.0f / 60.0f;

struct LoopBody {
    std::vector<int> ticks = std::vector<int>(kLoops, 0);
    int loops = kLoops;
    void operator()(int index) { ticks[static_cast<std::size_t>(index)] += index & 3; }
};

// The game's loop shape: it ends by unwinding with OperationCanceledException at its next await.
Task<> ResumeLoopAsync(LoopBody& body, int index, CancellationToken ct) {
    while (true) {
        body(index);
        co_await Yield(ct);
    }
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double Median(std::vector<double>& values) {
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

/// The same loop bodies called through std::function from a vector: the cost a resume is held to.
struct CallbackFrame {
    std::vector<std::function<void()>> callbacks;

    explicit CallbackFrame(LoopBody& body) {
        callbacks.reserve(static_cast<std::size_t>(body.loops));
        for (int i = 0; i < body.loops; ++i)
            callbacks.emplace_back([&body, i] { body(i); });
    }
    void Run() {
        for (auto& callback : callbacks)
            callback();
    }
};

// Resume frames and callback frames alternate, and the ratio is the median of each frame's pair, so
// a burst of load on a shared machine hits both sides of a pair alike instead of skewing one.
void BM_YieldLoops(benchmark::State& state) {
    PlayerLoop loop;
    PlayerLoopDriver driver(loop, kFrameTime);
    CancellationTokenSource cts;
    LoopBody body;
    body.loops = static_cast<int>(state.range(0));
    std::vector<Task<>> tasks;
    tasks.reserve(static_cast<std::size_t>(body.loops));
    for (int i = 0; i < body.loops; ++i)
        tasks.push_back(ResumeLoopAsync(body, i, cts.Token()));
    CallbackFrame callbacks(body);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) {
        driver.Step(1);
        callbacks.Run();
    }
    std::vector<double> resumeSeconds;
    std::vector<double> ratios;
    resumeSeconds.reserve(static_cast<std::size_t>(state.max_iterations));
    ratios.reserve(static_cast<std::size_t>(state.max_iterations));

    AllocationCounter counter;
    for (auto _ : state) {
        const auto start = Clock::now();
        loop.Step(kFrameTime);
        benchmark::ClobberMemory();
        const auto resumed = Clock::now();
        callbacks.Run();
        benchmark::ClobberMemory();
        const auto called = Clock::now();
        resumeSeconds.push_back(Seconds(start, resumed));
        ratios.push_back(Seconds(start, resumed) / Seconds(resumed, called));
    }
    const double frames = static_cast<double>(state.iterations());
    const double allocations = static_cast<double>(counter.Count());
    const double resumeSecondsPerFrame = Median(resumeSeconds);

    state.counters["ns_per_resume"] = resumeSecondsPerFrame / body.loops * 1e9;
    state.counters["allocs_per_frame"] = allocations / frames;
    state.counters["resume_vs_callback"] = Median(ratios);

    cts.Cancel();
    loop.Step(kFrameTime);
}
BENCHMARK(BM_YieldLoops)->Arg(kLoops)->Arg(kLoops / 10)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_CallbackLoops(benchmark::State& state) {
    LoopBody body;
    std::vector<std::function<void()>> callbacks;
    callbacks.reserve(kLoops);
    for (int i = 0; i < kLoops; ++i)
        callbacks.emplace_back([&body, i] { body(i); });
    for (auto _ : state) {
        for (auto& callback : callbacks)
            callback();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CallbackLoops)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
