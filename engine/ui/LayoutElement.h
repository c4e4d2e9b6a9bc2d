#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// Overrides the sizes a layout group sees for its object; -1 leaves a size to others.
class LayoutElement : public Component, public ILayoutElement {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<LayoutElement>& Fields();
    /// Excluded from its parent group's layout (the group neither places nor sizes it).
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool value) { _ignoreLayout = value; }
    void SetMinWidth(float value) { _minWidth = value; }
    void SetPreferredWidth(float value) { _preferredWidth = value; }
    void SetFlexibleWidth(float value) { _flexibleWidth = value; }
    void SetMinHeight(float value) { _minHeight = value; }
    void SetPreferredHeight(float value) { _preferredHeight = value; }
    void SetFlexibleHeight(float value) { _flexibleHeight = value; }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return _minWidth; }
    float PreferredWidth() const override { return _preferredWidth; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return 1; }

private:
    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _preferredWidth = -1.0f;
    float _flexibleWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleHeight = -1.0f;
};

} // namespace Engine
