#pragma once

#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Image;
}

namespace Tarnvale::Gameplay::Ui {

/// A filling circle over a chest, survivor, door or building at work.
class ProgressScreen : public PopupScreenBase {
public:
    ProgressScreen() = default;
    ProgressScreen(const ProgressScreen& other) = default;

    std::string_view Name() const override { return ScreenName::ProgressPopup; }

    /// Sets the fill (the image clamps it to 0..1).
    void SetProgress(float fraction);
    /// Fills from `startTime` / `duration` to full, adding each frame's game time, and ends once
    /// `duration` is reached; cancelling `ct` ends it with a cancellation, the fill left where it
    /// stands. A start time at or past the duration, or a duration of 0 or less, fills once (full)
    /// and ends at once.
    Engine::Task<> ShowProgressPopupAsync(float duration, Engine::CancellationToken ct, float startTime);

    Engine::Image* FillImage() const { return _progressFillImage; }
    void SetFillImage(Engine::Image* image) { _progressFillImage = image; }

    static const Engine::FieldList<ProgressScreen>& Fields();

private:
    Engine::Image* _progressFillImage = nullptr;
};

/// Runs a ProgressScreen; the world object fills it through Screen().
class ProgressScreenPresenter : public ScreenPresenterBase<ProgressScreen> {
public:
    explicit ProgressScreenPresenter(ScreenFactory& factory) : ScreenPresenterBase(factory) {}
};

} // namespace Tarnvale::Gameplay::Ui
