/*
 * Shows a running timer as a fill and a text. SetTime passes the same time left to Fill for the
 * image and to the TimePanel for the label; either part may be null and is then skipped.
 */
#include "game/presentation/widgets/TimeProgressPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Image.h"
#include "game/presentation/widgets/TimePanel.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<TimeProgressPanel>& TimeProgressPanel::Fields() {
    static const Engine::FieldList<TimeProgressPanel> fields =
        Engine::FieldList<TimeProgressPanel>("TimeProgressPanel")
            .Field("_progressImage", &TimeProgressPanel::_progressImage)
            .Field("_progressTimePanel", &TimeProgressPanel::_progressTimePanel);
    return fields;
}

float TimeProgressPanel::Fill(float timeLeft, float duration, bool inverted) {
    // Written as a negated test so that NaN also gives 0. An expired timer gives 0 in both modes.
    if (!(timeLeft > 0.0f && duration > 0.0f))
        return 0.0f;
    // With 15 of 60 seconds left the share is 0.25: inverted returns 0.25, otherwise 0.75.
    const float share = timeLeft / duration;
    return inverted ? share : 1.0f - share;
}

void TimeProgressPanel::SetTime(float timeLeft, float duration, bool inverted, int timeAmount) {
    if (_progressImage)
        _progressImage->SetFillAmount(Fill(timeLeft, duration, inverted));
    if (_progressTimePanel)
        _progressTimePanel->SetTime(timeLeft, std::nullopt, timeAmount);
}

} // namespace Tarnvale::Gameplay::Ui
