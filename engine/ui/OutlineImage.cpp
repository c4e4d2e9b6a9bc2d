/*
 * Adds the frame flag and width to a copy of the image's base shape, with ShapeOf picking that
 * variant by runtime type for callers holding a plain Image reference.
 */
#include "engine/ui/OutlineImage.h"

#include <algorithm>

namespace Engine {

void OutlineImage::SetOutlineWidth(float width) { _outlineWidth = std::max(width, 0.0f); }

ImageShape OutlineImage::OutlineShape() const {
    ImageShape shape = Shape();
    shape.outline = true;
    shape.outlineWidth = _outlineWidth;
    return shape;
}

ImageShape OutlineImage::ShapeOf(const Image& image) {
    if (const auto* outline = dynamic_cast<const OutlineImage*>(&image))
        return outline->OutlineShape();
    return image.Shape();
}

} // namespace Engine
