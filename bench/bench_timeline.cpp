/*
 * Times one tick of a timeline director and reports time and allocations per tick. The asset is
 * filled with four move and show pairs, handed to the director and played. One tick runs before
 * measuring, so the first evaluation stays out of the figures.
 */
#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

using namespace Tarnvale;

namespace {

// Start and end are in the timeline's seconds; the other clip fields keep their defaults.
Engine::TimelineClip Span(double start, double end) {
    Engine::TimelineClip clip;
    clip.Start = start;
    clip.End = end;
    return clip;
}

// One cutscene frame: a director of eight tracks (four doubles, each walked by a transform track
// of three keys and shown by an activation track) advanced by one 1/60 s tick.
void BM_DirectorFrame(benchmark::State& state) {
    Engine::SceneManager scenes;
    Engine::GameObject* root = scenes.CreateScene("Cutscene")->CreateGameObject("Arrival");
    auto asset = std::make_shared<Engine::TimelineAsset>();
    asset->SetDuration(1000.0);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Double" + std::to_string(i);
        // The tracks find their target by this name, so child and tracks must use the same string.
        root->CreateChild(name);
        Engine::TimelineTrack move;
        move.Kind = Engine::TimelineTrackKind::Transform;
        move.Target = name;
        move.Ease = "InOutSine";
        move.Keys = {{0.0, {0, 0, 0}, Engine::Rotation::Euler(0, 0, 0)},
                     {500.0, {10, 0, 5}, Engine::Rotation::Euler(0, 90, 0)},
                     {1000.0, {20, 0, 0}, Engine::Rotation::Euler(0, 180, 0)}};
        Engine::TimelineTrack show;
        show.Kind = Engine::TimelineTrackKind::Activation;
        show.Target = name;
        // Leaves a gap from 400 to 600 in which no clip covers the double.
        show.Clips = {Span(0.0, 400.0), Span(600.0, 1000.0)};
        asset->EditTracks().push_back(move);
        asset->EditTracks().push_back(show);
    }
    auto* director = root->AddComponent<Engine::PlayableDirector>();
    director->SetDuration(1000.0);
    // At 1/60 s a pass takes 60,000 ticks. Looping lets longer runs go on playing instead of
    // reaching the end.
    director->SetExtrapolationMode(Engine::DirectorWrapMode::Loop);
    director->SetAsset(asset);
    director->Play();
    director->Tick(1.0f / 60.0f, 1.0f / 60.0f);

    // One counter spans the whole loop, so anything the benchmark allocates while iterating is
    // included.
    Testing::AllocationCounter counter;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        director->Tick(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(director->Time());
    }
    const auto elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["tracks"] = static_cast<double>(asset->Tracks().size());
    state.counters["allocs_per_frame"] = static_cast<double>(counter.Count()) / static_cast<double>(state.iterations());
    state.counters["ns_per_frame"] = elapsed / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DirectorFrame)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
