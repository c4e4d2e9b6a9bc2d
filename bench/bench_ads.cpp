/*
 * Measures one frame of a scene full of rewarded-ad buttons whose advert is never ready. Setup
 * joins a stepped loop, a tween manager, a scene and one ads service shared by the buttons, then
 * runs warm-up frames before timing starts. Each iteration steps a single frame and adds up the
 * allocations made inside it. On the way out the buttons are cleared, the scene and services go,
 * and only then is the tween manager detached and the previous one restored.
 */
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/services/time/TimeService.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/widgets/LoadingSpinnerView.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/services/analytics/ads/StubRewardedVideoService.h"
#include "tests/game/services/ads/FakeAdsWrapper.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LoopStepper.h"

using namespace Tarnvale;

namespace {

constexpr int kButtons = 50;

// kButtons rewarded-ad buttons waiting for an advert that never loads: each frame every show loop
// tests the service and every spinner turns.
void BM_RewardedAdButtonsWaiting(benchmark::State& state) {
    Testing::LoopStepper loop;
    Engine::TweenManager tweens;
    // SetCurrent hands back the manager it replaced. That one is restored at the end, so the
    // current pointer does not go on naming this stack object.
    Engine::TweenManager* previous = Engine::TweenManager::SetCurrent(&tweens);
    tweens.Attach(loop.Loop());
    {
        // The inner block ends the lives of the scene, its loop system and the services while the
        // loop and the tweens they run on still exist.
        Engine::SceneManager scenes;
        Engine::SceneLoopSystem sceneLoop(loop.Loop(), scenes);
        Engine::Scene* scene = scenes.CreateScene("Level");
        auto wrapper = std::make_shared<Testing::Ads::FakeRewardedWrapper>();
        wrapper->ready = false;
        // An aliasing shared_ptr with an empty owner: it points at the stepper's loop but owns
        // nothing, so releasing it does not delete an object that lives on the stack.
        auto time = std::make_shared<Core::TimeService>(std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()),
                                                        std::make_shared<Engine::FakeUtcClock>());
        auto service = std::make_shared<Services::Ads::RewardedAdsService>(
            time, wrapper,
            std::make_shared<Services::Analytics::StubRewardedVideoService>(Services::Analytics::RewardedVideoStartResult::Success));
        std::vector<Gameplay::Ui::Ads::RewardedAdButton*> buttons;
        for (int i = 0; i < kButtons; ++i) {
            Engine::GameObject* object = scene->CreateGameObject("Button" + std::to_string(i));
            object->AddComponent<Engine::RectTransform>();
            auto* button = object->AddComponent<Gameplay::Ui::Ads::RewardedAdButton>();
            Engine::GameObject* spinnerObject = object->CreateChild("Spinner");
            auto* spinner = spinnerObject->AddComponent<Ollavine::Ui::LoadingSpinnerView>();
            spinner->SetRotateRoot(spinnerObject->AddComponent<Engine::RectTransform>());
            Engine::GameObject* icon = object->CreateChild("Icon");
            icon->AddComponent<Engine::RectTransform>();
            Engine::GameObject* label = object->CreateChild("Label");
            label->AddComponent<Engine::RectTransform>();
            button->SetParts(object->AddComponent<Engine::Button>(), spinner, icon->AddComponent<Engine::Image>(),
                             label->AddComponent<Engine::Text>());
            Core::ScriptableId id;
            id.GenerateNewGuid();
            button->Init(service, id, "speed_up_craft");
            button->Run();
            buttons.push_back(button);
        }
        // Warm up: the spinners' first turns and the loop's lists reach their sizes.
        loop.Step(120);
        // Taken once, after the warm-up, and reported with the timings: a figure below 50 tells
        // that some spinners were idle.
        int spinning = 0;
        for (auto* button : buttons)
            spinning += button->IsSpinnerActive() ? 1 : 0;
        // Counted around each frame alone: the benchmark's own bookkeeping allocates between runs.
        Testing::AllocationCounter counter;
        std::int64_t allocs = 0;
        for (auto _ : state) {
            const auto before = counter.Count();
            loop.Step(1);
            allocs += static_cast<std::int64_t>(counter.Count() - before);
        }
        // Each iteration is exactly one frame, so 150 allocations over 1,000 iterations would
        // report 0.15 per frame.
        const double frames = static_cast<double>(state.iterations());
        state.counters["buttons"] = kButtons;
        state.counters["spinning"] = spinning;
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
        for (auto* button : buttons)
            button->Clear();
        // One more frame after Clear gives whatever is still pending a chance to finish while the
        // scene and service exist.
        loop.Step(1);
    }
    tweens.Detach();
    Engine::TweenManager::SetCurrent(previous);
}
BENCHMARK(BM_RewardedAdButtonsWaiting)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
