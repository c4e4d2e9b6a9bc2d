#pragma once

#include "game/presentation/indicators/ArrowView.h"

namespace Engine {
class Canvas;
}

namespace Tarnvale::Gameplay::Indicators {

/// An arrow on the screen canvas, with a canvas of its own to lift it above other canvases.
class UiArrowView : public ArrowView {
public:
    UiArrowView() = default;
    UiArrowView(const UiArrowView& other) : ArrowView(other), _canvas(other._canvas) {}

    Engine::Canvas* Canvas() const { return _canvas; }
    /// Switches the arrow canvas's override-sorting on or off.
    void ActiveSortingLayer(bool active);
    /// Turns override-sorting off, then the visible part.
    void HideImmediately() override;

    void SetCanvas(Engine::Canvas* canvas) { _canvas = canvas; }

    static const Engine::FieldList<UiArrowView>& Fields();

private:
    Engine::Canvas* _canvas = nullptr;
};

} // namespace Tarnvale::Gameplay::Indicators
