#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/ImageGeometry.h"

namespace Engine {

ImageShape Image::Shape() const {
    return {_type, _fillMethod, _fillAmount, _fillOrigin, _fillClockwise, _preserveAspect};
}

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

} // namespace Engine
