/*
 * Ties override-sorting to the arrow's own canvas and drops it whenever the arrow is hidden at
 * once; without a canvas the switch does nothing, and the base hiding still runs.
 */
#include "game/presentation/indicators/UiArrowView.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Canvas.h"

namespace Tarnvale::Gameplay::Indicators {

const Engine::FieldList<UiArrowView>& UiArrowView::Fields() {
    static const Engine::FieldList<UiArrowView> fields =
        Engine::FieldList<UiArrowView>("UiArrowView").Base(ArrowView::Fields()).Field("_canvas", &UiArrowView::_canvas);
    return fields;
}

void UiArrowView::ActiveSortingLayer(bool active) {
    if (_canvas)
        _canvas->SetOverrideSorting(active);
}

void UiArrowView::HideImmediately() {
    ActiveSortingLayer(false);
    ArrowView::HideImmediately();
}

} // namespace Tarnvale::Gameplay::Indicators
