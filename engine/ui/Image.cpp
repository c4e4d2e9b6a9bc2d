/*
 * Hands the authored fields to the geometry builder as a plain shape, leaving its outline settings
 * at their defaults, and clamps a fill amount as it is set.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/ImageGeometry.h"

namespace Engine {

ImageShape Image::Shape() const {
    ImageShape shape;
    shape.type = _type;
    shape.fillMethod = _fillMethod;
    shape.fillAmount = _fillAmount;
    shape.fillOrigin = _fillOrigin;
    shape.fillClockwise = _fillClockwise;
    shape.preserveAspect = _preserveAspect;
    return shape;
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

} // namespace Engine
