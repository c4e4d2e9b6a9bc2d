/*
 * Passes pointer clicks on to subscribers only while the button accepts input.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    _onClick.OnNext(Unit{});
}

} // namespace Engine
