/*
 * Declares a layout component that acts in the horizontal pass and does nothing in the vertical
 * one.
 */
#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace Engine {
class RectTransform;
}

namespace Tarnvale::Utils::Extensions {

/// Keeps its rectangle at most `_maxWidth` wide in the horizontal layout pass (anchors kept).
class MaxWidthLimiter : public Engine::Component, public Engine::ILayoutSelfController {
public:
    static constexpr float kDefaultMaxWidth = 400.0f;

    MaxWidthLimiter() = default;
    // Leaves `_rect` null, so a copy looks up its own transform instead of resizing the
    // original's.
    MaxWidthLimiter(const MaxWidthLimiter& other) : Component(other), _maxWidth(other._maxWidth) {}

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override {}

    // Just stores the limit; the width changes when SetLayoutHorizontal next runs.
    void SetMaxWidth(float width) { _maxWidth = width; }
    static const Engine::FieldList<MaxWidthLimiter>& Fields();

private:
    float _maxWidth = kDefaultMaxWidth;
    Engine::RectTransform* _rect = nullptr;
};

} // namespace Tarnvale::Utils::Extensions
