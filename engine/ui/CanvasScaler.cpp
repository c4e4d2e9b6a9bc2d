/*
 * Turns a screen size into a scale factor and makes the canvas on the same object apply it. Each
 * setter stores its value and calls Refresh, which runs the canvas's RefreshPlacement; that in
 * turn calls back into ComputeScaleFactor. Setters that take a divisor or a factor throw before
 * storing, so a rejected value leaves the old one in use.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void CanvasScaler::SetScaleMode(CanvasScaleMode mode) {
    _scaleMode = mode;
    Refresh();
}

void CanvasScaler::SetScaleFactor(float factor) {
    if (!(factor > 0.0f))
        throw ArgumentException("CanvasScaler scale factor must be above 0");
    _scaleFactor = factor;
    Refresh();
}

void CanvasScaler::SetReferenceResolution(glm::vec2 resolution) {
    if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f))
        throw ArgumentException("CanvasScaler reference resolution must be above 0 on both axes");
    _referenceResolution = resolution;
    Refresh();
}

void CanvasScaler::SetMatchMode(ScreenMatchMode mode) {
    _matchMode = mode;
    Refresh();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = std::clamp(match, 0.0f, 1.0f);
    Refresh();
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
    if (_scaleMode == CanvasScaleMode::ConstantPixelSize)
        return _scaleFactor;
    if (!(screenSize.x > 0.0f) || !(screenSize.y > 0.0f))
        return 1.0f;
    const float widthRatio = screenSize.x / _referenceResolution.x;
    const float heightRatio = screenSize.y / _referenceResolution.y;
    switch (_matchMode) {
    // For a 1600x600 screen and an 800x600 reference the ratios are 2 and 1: Expand takes 1,
    // Shrink takes 2.
    case ScreenMatchMode::Expand: return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink: return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space makes 0.5 treat a doubled width and a halved height alike.
    const float logWidth = std::log2(widthRatio);
    const float logHeight = std::log2(heightRatio);
    // With those ratios the logs are 1 and 0, so a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

void CanvasScaler::OnEnable() { Refresh(); }

// The canvas skips a disabled scaler, so this refresh returns its factor to 1.
void CanvasScaler::OnDisable() { Refresh(); }

void CanvasScaler::Refresh() {
    if (GetGameObject() == nullptr)
        return;
    if (Canvas* canvas = GetGameObject()->GetComponent<Canvas>())
        canvas->RefreshPlacement();
}

} // namespace Engine
