/*
 * Passes each anchor to the RectTransform's own setter and hands the same object back by
 * reference, so that calls can be chained.
 */
#include "game/core/utils/geometry/RectTransformExtension.h"

namespace Tarnvale::Utils::RectTransformExtension {

Engine::RectTransform& SetAnchorMin(Engine::RectTransform& t, glm::vec2 anchorMin) {
    t.SetAnchorMin(anchorMin);
    return t;
}

Engine::RectTransform& SetAnchorMax(Engine::RectTransform& t, glm::vec2 anchorMax) {
    t.SetAnchorMax(anchorMax);
    return t;
}

} // namespace Tarnvale::Utils::RectTransformExtension
