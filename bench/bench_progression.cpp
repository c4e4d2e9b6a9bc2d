/*
 * Measures what one frame costs, in time and in allocations, while a tutorial step waits for its
 * Wood among 50 or 5,000 world objects. Each benchmark builds a BenchLevel, adds and starts a
 * single step, and checks the last shown text to be sure the wait has begun before it hands the
 * level to Measure. Comparing the two sizes tells whether the cost of a frame grows with the
 * number of objects.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/scene/GameObject.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/progression/SubTaskOverrideView.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/steps/CollectConsumableTutorialStep.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/steps/StepsFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

using namespace Tarnvale;
using namespace Tarnvale::Gameplay::Tutorial;

namespace {

/// A step whose one sub-step guides the price of a plot.
class GuidedStep : public TutorialStepBase {
public:
    // Has to be set before the sub-step runs, because the sub-step dereferences it; OpenGuidance
    // sets it ahead of Start.
    Gameplay::Buildings::UnlockBuildingFlow* plot = nullptr;
    TutorialInfo info{{Localization::DynamicLocalizationBinding(), std::string("Own task")}};
    TutorialInfo* GetTutorialInfo() override { return &info; }

protected:
    void OnSubStepComplete() override {}
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override {
        // The lambda reads `plot` when the sub-step runs, not when this list is built. It captures
        // `this`, so the step must outlive it.
        return {[this, ct] { return CollectConsumableSubTask(*plot, _overrides, plot->Id().get(), 1, nullptr, ct); }};
    }

private:
    std::vector<SubTaskOverrideView> _overrides;
};

/// The steps' level with `objects` plain world objects besides the step's own.
class BenchLevel : public Gameplay::Tutorial::Testing::StepsFixture {
public:
    explicit BenchLevel(int objects) {
        for (int i = 0; i < objects; ++i) {
            auto* object = root->CreateChild("Filler_" + std::to_string(i));
            auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
            // A fresh Guid for each filler keeps their ids distinct.
            provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
            object->AddComponent<World::WorldObjectFlow>()->SetIdProvider(provider);
        }
    }
    // GoogleTest declares this pure virtual; the empty body lets a benchmark create the fixture
    // directly.
    void TestBody() override {}

    void OpenGuidance() {
        auto* step = AddStep<GuidedStep>("Guided");
        step->plot = Plot("QuarryGate", "Gate");
        Start(40);
    }
    void WaitForGather() {
        auto* plot = Plot("SawmillPlot", "Plot");
        auto* step = AddStep<CollectConsumableTutorialStep>("Gather");
        step->SetConsumable(ConsumableAsset("Wood"));
        step->SetSkipFlowInProgress(Asset(*plot->Id()));
        step->Info() = Info("Gather", R"({"_maxAmountToCollect": 20})");
        Start(20);
    }
    // Compares the whole line, so Shows("Gather") accepts "Show Gather" but not "Show Gather
    // Wood".
    bool Shows(const std::string& text) const { return LastShow() == "Show " + text; }
    void Step(int frames) { loop.Step(frames); }
};

void Measure(benchmark::State& state, BenchLevel& level) {
    level.Step(30); // warmed up: whatever grows once has grown
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Made anew in each iteration and read right after the step, so its count covers that one
        // frame.
        const Tarnvale::Testing::AllocationCounter frame;
        level.Step(1);
        allocations += frame.Count();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Rate divides the value by the elapsed seconds and invert flips the result, which leaves
    // nanoseconds per frame. For example, 1,000 frames in 0.002 s give 1e-6 / 0.002 = 0.0005,
    // inverted to 2,000 ns.
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-9,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame of a price guidance entry that waits for its Wood, among range(0) world objects.
void BM_OpenGuidanceEntry(benchmark::State& state) {
    BenchLevel level(static_cast<int>(state.range(0)));
    level.OpenGuidance();
    // Without this check a step that never opened would be measured as a very cheap frame.
    if (!level.Shows("Gather Wood")) {
        state.SkipWithError("the guidance entry did not open");
        return;
    }
    Measure(state, level);
}
BENCHMARK(BM_OpenGuidanceEntry)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One frame of a gather step waiting for its Wood, with a goal plot to test, among range(0) world objects.
void BM_GatherWait(benchmark::State& state) {
    BenchLevel level(static_cast<int>(state.range(0)));
    level.WaitForGather();
    if (!level.Shows("Gather")) {
        state.SkipWithError("the gather step did not wait");
        return;
    }
    Measure(state, level);
}
BENCHMARK(BM_GatherWait)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
