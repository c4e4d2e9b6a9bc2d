/*
 * Resolves the canvas, rect transform and final colour of a graphic from its object and ancestors
 * at each call, with nothing cached.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Canvas* Graphic::GetCanvas() const {
    for (const GameObject* o = GetGameObject(); o != nullptr; o = o->Parent()) {
        Canvas* canvas = o->GetComponent<Canvas>();
        // A disabled canvas is passed over, so the graphic then belongs to the next enabled one
        // above.
        if (canvas != nullptr && canvas->IsActiveAndEnabled())
            return canvas;
    }
    return nullptr;
}

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

Color Graphic::DrawColor() const {
    const Color tinted = _color * _tint;
    return tinted.WithAlphaScaled(_rendererAlpha * CanvasGroup::EffectiveAlpha(GetGameObject()));
}

} // namespace Engine
