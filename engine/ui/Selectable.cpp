/*
 * Keeps the pressed and hovered flags and derives the target graphic's tint from them. Setters and
 * event handlers store their change first and then call ApplyTransition, which works out the tint
 * afresh from the current fields, so no earlier tint has to be remembered.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/ComponentType.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    ApplyTransition();
}

void Selectable::SetTransition(SelectionTransition transition) {
    _transition = transition;
    ApplyTransition();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    ApplyTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pressed = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _hovered = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _hovered = false;
    ApplyTransition();
}

void Selectable::OnCopied(const CopyMap& map) { _targetGraphic = map.MapAs(_targetGraphic); }

void Selectable::OnEnable() { ApplyTransition(); }

void Selectable::OnDisable() {
    // Clearing both flags keeps a control disabled in mid-press from looking pressed when it is
    // enabled again.
    _pressed = false;
    _hovered = false;
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    if (_targetGraphic == nullptr || GetGameObject() == nullptr)
        return;
    if (_transition != SelectionTransition::ColorTint) {
        // White removes a tint left over from an earlier ColorTint transition.
        _targetGraphic->SetTint(Color::White());
        return;
    }
    Color tint = _colors.normal;
    // The order sets the priority: disabled hides pressed, and pressed hides hovered.
    if (!IsInteractable())
        tint = _colors.disabled;
    else if (_pressed)
        tint = _colors.pressed;
    else if (_hovered)
        tint = _colors.highlighted;
    // Alpha is scaled too, and nothing is clamped here: a multiplier of 2 takes an alpha of
    // 128/255 to slightly above 1.
    const float m = _colors.colorMultiplier;
    _targetGraphic->SetTint(Color(tint.r * m, tint.g * m, tint.b * m, tint.a * m));
}

} // namespace Engine
