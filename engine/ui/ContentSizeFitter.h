#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/PropertyField.h"

namespace Engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

/// Sizes its own rectangle to its layout size (typically a layout group's content) when the
/// layout is rebuilt; keeps the anchors.
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<ContentSizeFitter>& Fields();
    FitMode HorizontalFit() const { return _fit[0]; }
    void SetHorizontalFit(FitMode mode) { _fit[0] = mode; }
    FitMode VerticalFit() const { return _fit[1]; }
    void SetVerticalFit(FitMode mode) { _fit[1] = mode; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);

    FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
    PropertyField<ContentSizeFitter, &ContentSizeFitter::HorizontalFit, &ContentSizeFitter::SetHorizontalFit>
        _horizontalFitField{this};
    PropertyField<ContentSizeFitter, &ContentSizeFitter::VerticalFit, &ContentSizeFitter::SetVerticalFit>
        _verticalFitField{this};
};

} // namespace Engine
