#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

namespace Tarnvale::Gameplay::Ui {

class TimePanel;

/// A fill bar for a running timer with its time text.
class TimeProgressPanel : public Engine::Component {
public:
    TimeProgressPanel() = default;
    TimeProgressPanel(const TimeProgressPanel& other) = default;

    /// The fill share for a timer: timeLeft / duration when inverted, else 1 - that; 0 unless
    /// both are above 0. Not clamped (the image clamps).
    static float Fill(float timeLeft, float duration, bool inverted);
    /// Sets the fill and writes the time left with `timeAmount` parts.
    void SetTime(float timeLeft, float duration, bool inverted, int timeAmount);

    void SetParts(Engine::Image* progressImage, TimePanel* timePanel) {
        _progressImage = progressImage;
        _progressTimePanel = timePanel;
    }
    static const Engine::FieldList<TimeProgressPanel>& Fields();

private:
    Engine::Image* _progressImage = nullptr;
    TimePanel* _progressTimePanel = nullptr;
};

} // namespace Tarnvale::Gameplay::Ui
