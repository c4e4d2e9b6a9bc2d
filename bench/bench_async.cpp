// 10,000 coroutine loops awaiting Yield every frame, against the same loop body called through
// std::function. Counters: ns_per_resume, allocs_per_frame (0 after warm-up), resume_vs_callback.
#include <chrono>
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

/// Seconds per frame of calling the loop body for every loop through a std::function from a vector.
double CallbackSecondsPerFrame(LoopBody& body) {
    std::vector<std::function<void()>> callbacks;
    callbacks.reserve(static_cast<std::size_t>(body.loops));
    for (int i = 0; i < body.loops; ++i)
        callbacks.emplace_back([&body, i] { body(i); });
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
        for (auto& callback : callbacks)
            callback();
    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        for (auto& callback : callbacks)
            callback();
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kFrames;
}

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
    driver.Step(kWarmUpFrames);

    AllocationCounter counter;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        loop.Step(kFrameTime);
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double frames = static_cast<double>(state.iterations());
    const double allocations = static_cast<double>(counter.Count());
    const double resumeSecondsPerFrame = elapsed.count() / frames;

    state.counters["ns_per_resume"] = resumeSecondsPerFrame / body.loops * 1e9;
    state.counters["allocs_per_frame"] = allocations / frames;
    state.counters["resume_vs_callback"] = resumeSecondsPerFrame / CallbackSecondsPerFrame(body);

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
