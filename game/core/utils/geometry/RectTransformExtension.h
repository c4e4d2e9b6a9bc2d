#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/RectTransform.h"

namespace Tarnvale::Utils::RectTransformExtension {

/// Sets the minimum anchor and returns `t`.
Engine::RectTransform& SetAnchorMin(Engine::RectTransform& t, glm::vec2 anchorMin);
/// Sets the maximum anchor and returns `t`.
Engine::RectTransform& SetAnchorMax(Engine::RectTransform& t, glm::vec2 anchorMax);

} // namespace Tarnvale::Utils::RectTransformExtension
