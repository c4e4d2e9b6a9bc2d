// Start-up and level switching, headless, on the shipped content: from the game's entry to the
// first running frame of base level 0, and a level switch (level 0 -> expedition -> level 0).
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/async/PlayerLoop.h"
#include "engine/async/PlayerLoopDriver.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/startup/GameStartup.h"
#include "game/startup/levels/LevelsLoadService.h"
#include "game/startup/project/ProjectStartup.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// A bound for waits that would never end. 20,000 frames of 1/60 s are about 333 s of game time.
constexpr int kMaxFrames = 20000;

// The process id separates benchmark processes running at once, and the counter separates calls
// within one. Removing the path first clears what an earlier process with the same id may have
// left, so each run starts without saves.
std::filesystem::path FreshDataDir() {
    static std::atomic<int> counter{0};
    auto path = std::filesystem::temp_directory_path() /
                ("tarnvale-bench-startup-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

/// One headless run of the game, built the way the app builds it.
class Run {
public:
    // The parameter is moved from, so the body reads the member instead. Types are registered
    // before the content database is built on the registries, and the database becomes a scene
    // source before the game starts.
    explicit Run(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)), _driver(_loop, kFrameTime) {
        _application.SetPersistentDataPath(_dataDir);
        _application.SetContentRoot(std::filesystem::path(TARN_SOURCE_DIR) / "content");
        Tarnvale::Startup::GameStartup::RegisterContentTypes(_components, _assets);
        _content = std::make_unique<Engine::ContentDatabase>(_application.ContentRoot(), _components, _assets, _scenes);
        _scenes.AddSceneSource(_content.get());
        Tarnvale::Startup::GameStartupArgs args;
        args.Loop = &_loop;
        args.Scenes = &_scenes;
        args.Content = _content.get();
        args.Application = &_application;
        _game.Start(std::move(args));
    }
    // The game stops first. The scene manager then lets go of the raw content pointer, because
    // _content is declared after _scenes and is destroyed before it. The error_code overload keeps
    // a failed removal from throwing out of the destructor.
    ~Run() {
        _game.Stop();
        _scenes.RemoveSceneSource(_content.get());
        std::error_code ignored;
        std::filesystem::remove_all(_dataDir, ignored);
    }

    // Tests before each step, so a condition that already holds costs no frame, and once more
    // after the last one. The sleep is part of the measured time: 300 frames include at least 30
    // ms of it.
    template <typename Condition>
    bool StepUntil(Condition&& condition) {
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            if (condition())
                return true;
            _loop.Step(kFrameTime);
            ++_frames;
            // The config read and the save writes come back from the thread pool; a headless
            // frame is far shorter than a real one, so give them a moment.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return condition();
    }
    bool StepUntilDone(Engine::Task<>& task) { return StepUntil([&task] { return task.IsCompleted(); }); }

    Tarnvale::Startup::GameStartup& Game() { return _game; }
    long Frames() const { return _frames; }

private:
    std::filesystem::path _dataDir;
    Engine::Application _application;
    // Must stay above the driver and the scene system, which take references to it when they are
    // constructed.
    Engine::PlayerLoop _loop;
    Engine::PlayerLoopDriver _driver;
    Tarnvale::Startup::GameStartup _game;
    Engine::SceneManager _scenes;
    Engine::SceneLoopSystem _sceneSystem{_loop, _scenes};
    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    std::unique_ptr<Engine::ContentDatabase> _content;
    long _frames = 0;
};

// Times the building of the run and its frames up to the end of start-up. Making the folder and
// tearing the run down happen while the timer is paused. The frame counter reports the last run,
// not an average.
void BM_StartupToFirstLevelFrame(benchmark::State& state) {
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dataDir = FreshDataDir();
        state.ResumeTiming();
        auto run = std::make_unique<Run>(dataDir);
        // Failure ends the wait too, instead of stepping on to the frame limit; the check below
        // tells the two apart.
        const bool started = run->StepUntil([&] { return run->Game().Startup().IsCompleted() || run->Game().Startup().IsFailed(); });
        state.PauseTiming();
        frames = run->Frames();
        const bool ok = started && run->Game().Startup().IsCompleted();
        run.reset();
        if (!ok) {
            state.SkipWithError("the start-up did not reach the first level");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
// Real time is used because much of the wait is sleep and thread pool work, which this thread's
// CPU time would not show.
BENCHMARK(BM_StartupToFirstLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// All iterations share one started game, so start-up stays outside the timing.
void BM_LevelSwitch(benchmark::State& state) {
    Run run(FreshDataDir());
    if (!run.StepUntil([&] { return run.Game().Startup().IsCompleted(); })) {
        state.SkipWithError("the start-up did not reach the first level");
        return;
    }
    auto& levels = run.Game().Levels();
    int64_t switches = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto toExpedition = levels.LoadLevelAllAsync("Mines");
        bool ok = run.StepUntilDone(toExpedition);
        auto back = levels.LoadLevelInOrderAsync(0);
        ok = ok && run.StepUntilDone(back);
        if (!ok) {
            state.SkipWithError("a level switch did not end");
            break;
        }
        // One iteration goes there and back. If it takes 80 ms, ms_per_switch reports 40.
        switches += 2;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (switches > 0)
        state.counters["ms_per_switch"] = ms / static_cast<double>(switches);
}
BENCHMARK(BM_LevelSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
