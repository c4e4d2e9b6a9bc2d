#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/PropertyField.h"

namespace Engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

/// Sets the scale factor of the root canvas on its object, so that layouts authored for a
/// reference resolution fit other screens.
class CanvasScaler : public Component {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<CanvasScaler>& Fields();
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode);
    /// The factor of ConstantPixelSize (must be above 0).
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    /// Throws ArgumentException for a non-positive size.
    void SetReferenceResolution(glm::vec2 resolution);
    ScreenMatchMode MatchMode() const { return _matchMode; }
    void SetMatchMode(ScreenMatchMode mode);
    /// 0 matches the width, 1 the height, between them a blend in log space.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);

    /// The scale factor for a screen of `screenSize` pixels.
    float ComputeScaleFactor(glm::vec2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    CanvasScaleMode _scaleMode = CanvasScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    glm::vec2 _referenceResolution{800.0f, 600.0f};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0.0f;
    // Authored through the setters, which reject what they cannot scale by.
    PropertyField<CanvasScaler, &CanvasScaler::ScaleFactor, &CanvasScaler::SetScaleFactor> _scaleFactorField{this};
    PropertyField<CanvasScaler, &CanvasScaler::ReferenceResolution, &CanvasScaler::SetReferenceResolution>
        _referenceResolutionField{this};
    PropertyField<CanvasScaler, &CanvasScaler::MatchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight> _matchField{this};
};

} // namespace Engine
