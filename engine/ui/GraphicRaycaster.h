#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// Makes the graphics of the canvas on the same object take pointer events. Graphics belong to
/// their nearest canvas, so a nested canvas needs a raycaster of its own for its graphics to be
/// clickable (a canvas without one only draws).
class GraphicRaycaster : public Component {};

} // namespace Engine
