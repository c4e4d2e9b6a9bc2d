/*
 * Runs the progress popup's fill frame by frame and compares it with a table of checkpoints. Each
 * row starts one task, steps the loop to each checkpoint in turn and reads the image's fill and
 * whether the task has ended. Time scale and cancellation vary by row, so the same body covers
 * held, cancelled and instantly finished runs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Gameplay::Ui {
namespace {

constexpr int kFps = 60;

/// One checkpoint of a run: after `seconds` of frames, the fill and whether the task has ended.
struct Checkpoint {
    // Counted from the start of the run, not from the previous checkpoint, so checkpoints must be
    // in ascending order.
    float seconds;
    float fill;
    bool done;
};

struct ProgressRow {
    std::string name;
    float duration;
    // Seconds already gone when the popup opens: 4 of 10 gives a fill of 0.4 before any frame has
    // run.
    float startTime;
    std::vector<Checkpoint> checkpoints;
    float timeScale = 1.0f;
    /// Cancels the run's token at this second.
    std::optional<float> cancelAt;
};

class ProgressFill : public ::testing::TestWithParam<ProgressRow> {
protected:
    ProgressFill() : _scene(_scenes.CreateScene("Level")) {
        Engine::GameObject* object = _scene->CreateGameObject("ProgressPopup");
        object->AddComponent<Engine::RectTransform>();
        _image = object->AddComponent<Engine::Image>();
        _image->SetType(Engine::ImageType::Filled);
        _screen = object->AddComponent<ProgressScreen>();
        _screen->SetFillImage(_image);
    }
    // Puts back the normal scale, since a row may have set it to zero.
    ~ProgressFill() override { _loop->SetTimeScale(1.0f); }

    Testing::LoopStepper _loop{1.0f / kFps};
    Engine::SceneManager _scenes;
    // Must stay below `_scenes`, which the constructor uses to create it.
    Engine::Scene* _scene;
    Engine::Image* _image = nullptr;
    ProgressScreen* _screen = nullptr;
};

TEST_P(ProgressFill, FillsWithTheGameTimeOfEachFrame) {
    const ProgressRow& row = GetParam();
    _loop->SetTimeScale(row.timeScale);
    Engine::CancellationTokenSource cts;
    Engine::Task<> run = _screen->ShowProgressPopupAsync(row.duration, cts.Token(), row.startTime);
    int frames = 0;
    for (const Checkpoint& point : row.checkpoints) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number does
        // not lose one: 9.9 s is frame 594.
        const int target = static_cast<int>(point.seconds * kFps + 0.5f);
        for (; frames < target; ++frames) {
            // The cancel comes before the step of its frame. At 3 s that is after 180 frames, so
            // the checkpoint at 3 s still sees a running task, and the one at 3.5 s finds the fill
            // held at 0.3.
            if (row.cancelAt && frames == static_cast<int>(*row.cancelAt * kFps + 0.5f))
                cts.Cancel();
            _loop.Step();
        }
        EXPECT_NEAR(_image->FillAmount(), point.fill, 1e-3f) << "at " << point.seconds << " s";
        EXPECT_EQ(run.IsCompleted(), point.done) << "at " << point.seconds << " s";
    }
    if (row.cancelAt) {
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.Status(), Engine::TaskStatus::Canceled);
    } else if (run.IsCompleted()) {
        EXPECT_EQ(run.Status(), Engine::TaskStatus::Succeeded);
    }
    // Ends a run that is still pending, as in the row with time scale zero, and gives it a frame
    // to finish before the fixture goes.
    cts.Cancel();
    _loop.Step();
}

// The checkpoints at 10.05 and 6.05 s lie three frames past the expected end, so rounding in the
// summed frame times cannot decide the result. Rows that finish at 0 s must do so inside the call
// itself, as no frame is stepped.
INSTANTIATE_TEST_SUITE_P(
    Popups, ProgressFill,
    ::testing::Values(
        ProgressRow{"from_the_start", 10, 0, {{0, 0, false}, {5, 0.5f, false}, {9.9f, 0.99f, false}, {10.05f, 1, true}}, 1, {}},
        ProgressRow{"from_a_running_timer", 10, 4, {{0, 0.4f, false}, {3, 0.7f, false}, {6.05f, 1, true}}, 1, {}},
        ProgressRow{"time_scale_zero_holds", 10, 0, {{0, 0, false}, {5, 0, false}}, 0, {}},
        ProgressRow{"cancelled_at_three_seconds", 10, 0, {{3, 0.3f, false}, {3.5f, 0.3f, true}}, 1, 3.0f},
        ProgressRow{"start_past_the_duration", 10, 12, {{0, 1, true}}, 1, {}},
        ProgressRow{"zero_duration_fills_at_once", 0, 0, {{0, 1, true}}, 1, {}},
        ProgressRow{"negative_duration_fills_at_once", -5, 0, {{0, 1, true}}, 1, {}}),
    [](const ::testing::TestParamInfo<ProgressRow>& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Ui
