#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/EventData.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class Graphic;

enum class SelectionTransition { None, ColorTint };

/// The tints of a colour-tint transition, per state.
struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    Color pressed{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color disabled{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    float colorMultiplier = 1.0f;

    static const FieldList<ColorBlock>& Fields();
};

/// Base of the controls: the interactable flag (combined with the canvas groups above), the
/// pressed and hovered states, and the optional colour tint of a target graphic.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<Selectable>& Fields();
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    /// The own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    /// The graphic the transition tints; not owned (usually on the same object).
    Graphic* TargetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Graphic* graphic);
    SelectionTransition Transition() const { return _transition; }
    void SetTransition(SelectionTransition transition);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);

    bool IsPressed() const { return _pressed; }
    bool IsHighlighted() const { return _hovered; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void OnCopied(const CopyMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Re-tints the target graphic for the current state.
    void ApplyTransition();

private:
    Graphic* _targetGraphic = nullptr;
    ColorBlock _colors;
    SelectionTransition _transition = SelectionTransition::ColorTint;
    bool _interactable = true;
    bool _pressed = false;
    bool _hovered = false;
};

} // namespace Engine
