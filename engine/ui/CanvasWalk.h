#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/ui/Color.h"

namespace Engine {

class Canvas;
class Graphic;
class Image;
class RawImage;
class Text;

/// One graphic the renderer draws this frame.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    /// The graphic's nearest canvas (the one whose raycaster makes it clickable).
    const Canvas* canvas = nullptr;
    /// Bottom-left, top-left, top-right, bottom-right, in world space (pixels on z = 0 for overlay).
    std::array<glm::vec3, 4> worldCorners{};
    /// Colour with tint, renderer alpha and group alpha applied.
    Color color;
    /// Set for images, raw images and texts; the renderer reads sprite, fill, texture and runs from them.
    const Image* image = nullptr;
    const RawImage* rawImage = nullptr;
    const Text* text = nullptr;
    int sortingOrder = 0;
    /// 1 for overlay canvases (drawn over everything else), 0 otherwise.
    int renderModePriority = 0;
    /// Hierarchy order of the walk; unique, so the order is total.
    int sequence = 0;
};

/// The walk of every visible graphic in draw order (first drawn first): by render mode (overlay
/// last), then the sorting order of the canvas that sorts the graphic (its own canvas with override
/// sorting or the root), then hierarchy order, depth first. Raycasts read the same list backwards,
/// so what is drawn on top is hit first.
class CanvasWalk {
public:
    /// Replaces `items` with the visible graphics of every enabled root canvas. Reuses the vector's
    /// storage, so a caller that keeps its vector allocates nothing once it is large enough.
    static void Collect(std::vector<UiDrawItem>& items);
};

} // namespace Engine
