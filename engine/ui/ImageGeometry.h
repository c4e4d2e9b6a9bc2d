#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Image.h"

namespace Engine {

/// The part of a texture a sprite covers, as the canvas draws it.
struct SpriteFrame {
    /// Texture coordinates of the sprite's top-left and bottom-right corners (v grows downwards,
    /// as the image's rows do).
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    /// The sprite's size in pixels (one pixel is one canvas unit).
    glm::vec2 size{0.0f};
    /// The sliced border in pixels: left, bottom, right, top.
    glm::vec4 border{0.0f};
};

/// How an image draws its sprite (the authored fields of `Image` that shape the geometry).
struct ImageShape {
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    /// Only a frame `outlineWidth` wide along the rectangle's inner edges is drawn (at most half
    /// the shorter side; nothing at 0), whatever the type.
    bool outline = false;
    float outlineWidth = 0.0f;
};

/// A corner of an image triangle: a point in the image's rectangle (canvas units from its
/// bottom-left corner) and the texture coordinate there.
struct ImageVertex {
    glm::vec2 position;
    glm::vec2 uv;
};

/// Builds the triangles of an image, free of any graphics API (the renderer maps the points onto
/// the rectangle's world corners). Simple draws the whole sprite (letterboxed when preserving
/// aspect); Sliced keeps the border's corners at their pixel size and stretches the middle, and
/// shrinks opposite borders evenly when the rectangle is smaller than both; Filled crops
/// horizontally or vertically from the origin (0 left/bottom, 1 right/top) or sweeps round the
/// centre from the origin edge (0 bottom, 1 right, 2 top, 3 left; Radial90 and Radial180 sweep
/// as Radial360). Tiled draws as Simple. An outline draws four strips, the sprite mapped over the
/// whole rectangle.
class ImageGeometry {
public:
    /// Appends the triangles (three vertices each) to `out`; a filled image at 0 adds none.
    /// Reuses `out`'s storage, so it allocates nothing once `out` is large enough.
    static void Build(const ImageShape& shape, glm::vec2 rectSize, const SpriteFrame& frame,
                      std::vector<ImageVertex>& out);
    /// The rectangle (x, y, width, height from the bottom-left) the sprite fills when its aspect
    /// is kept inside `rectSize`, centred; the whole rectangle when the sprite has no size.
    static glm::vec4 PreserveAspect(glm::vec2 rectSize, glm::vec2 spriteSize);
};

} // namespace Engine
