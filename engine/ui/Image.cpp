#include "engine/ui/Image.h"

#include <algorithm>

namespace Engine {

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

} // namespace Engine
