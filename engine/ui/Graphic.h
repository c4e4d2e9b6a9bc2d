#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Color.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/PropertyField.h"

namespace Engine {

class Canvas;
class RectTransform;

/// Base of everything a canvas draws (images, texts). The renderer reads its colour with the tint
/// of a selectable transition, the renderer alpha (toggle marks) and the group alpha multiplied in.
class Graphic : public Component {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<Graphic>& Fields();
    const Color& GetColor() const { return _color; }
    virtual void SetColor(const Color& color) { _color = color; }
    /// Whether the graphic takes pointer raycasts.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    /// The colour multiplier set by a selectable's colour-tint transition.
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    /// An extra alpha a widget sets on its marks (a toggle's check mark), apart from the colour.
    float RendererAlpha() const { return _rendererAlpha; }
    void SetRendererAlpha(float alpha) { _rendererAlpha = alpha; }

    /// The nearest enabled canvas above or on this object; null outside a canvas.
    Canvas* GetCanvas() const;
    /// The object's rect transform; null if the object has a plain transform.
    RectTransform* GetRectTransform() const;
    /// The colour to draw: colour x tint, alpha x renderer alpha x group alpha.
    Color DrawColor() const;

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    float _rendererAlpha = 1.0f;
    bool _raycastTarget = true;
    // Authored through the (virtual) setter: a text re-parses its runs.
    PropertyField<Graphic, &Graphic::GetColor, &Graphic::SetColor> _colorField{this};
};

} // namespace Engine
