/*
 * Shows progress as the fill of one image. A caller either sets the fraction directly or awaits a
 * timed fill, which goes through the same setter once a frame.
 */
#include "game/presentation/popups/ProgressScreen.h"

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/reflect/FieldList.h"
#include "engine/ui/Image.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<ProgressScreen>& ProgressScreen::Fields() {
    static const Engine::FieldList<ProgressScreen> fields =
        Engine::FieldList<ProgressScreen>("ProgressScreen")
            .Base(PopupScreenBase::Fields())
            .Field("_progressFillImage", &ProgressScreen::_progressFillImage);
    return fields;
}

void ProgressScreen::SetProgress(float fraction) {
    if (_progressFillImage)
        _progressFillImage->SetFillAmount(fraction);
}

Engine::Task<> ProgressScreen::ShowProgressPopupAsync(float duration, Engine::CancellationToken ct, float startTime) {
    // A zero duration would write NaN into the fill: it counts as done.
    if (!(duration > 0.0f)) {
        SetProgress(1.0f);
        co_return;
    }
    // A start of 1 with a duration of 4 opens at 0.25.
    float elapsed = startTime;
    SetProgress(elapsed / duration);
    // The screen can be destroyed while the task is suspended. The handle is a local, so it can be
    // asked after each wait before any member is touched.
    const auto self = GetHandleAs<ProgressScreen>();
    while (elapsed < duration) {
        co_await Engine::Yield(ct);
        if (self.IsDestroyed())
            co_return;
        const Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
        elapsed += loop ? loop->DeltaTime() : 0.0f;
        // The last step may pass 1, which the image clamps.
        SetProgress(elapsed / duration);
    }
}

} // namespace Tarnvale::Gameplay::Ui
