/*
 * Caps the width of a rectangle in the horizontal layout pass, finding the rectangle on first use
 * and leaving the height alone.
 */
#include "game/presentation/utils/MaxWidthLimiter.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/RectTransform.h"

namespace Tarnvale::Utils::Extensions {

const Engine::FieldList<MaxWidthLimiter>& MaxWidthLimiter::Fields() {
    static const Engine::FieldList<MaxWidthLimiter> fields =
        Engine::FieldList<MaxWidthLimiter>("MaxWidthLimiter").Field("_maxWidth", &MaxWidthLimiter::_maxWidth);
    return fields;
}

void MaxWidthLimiter::SetLayoutHorizontal() {
    if (!_rect)
        _rect = dynamic_cast<Engine::RectTransform*>(GetTransform());
    if (!_rect)
        return;
    // Only shrinks: with a limit of 400, a width of 520 becomes 400 while 300 stays 300.
    if (_rect->GetRect().width > _maxWidth)
        _rect->SetSizeWithCurrentAnchors(0, _maxWidth);
}

} // namespace Tarnvale::Utils::Extensions
