#pragma once

#include "engine/ui/ImageGeometry.h"

namespace Engine {

/// An image drawn as a frame only, `_outlineWidth` canvas units wide along its rectangle's inner
/// edges (highlights that pulse their width). A built-in shape draws as a plain colour frame.
class OutlineImage : public Image {
public:
    static const FieldList<OutlineImage>& Fields();
    float OutlineWidth() const { return _outlineWidth; }
    /// Clamped to 0 and above; 0 draws nothing.
    void SetOutlineWidth(float width);
    /// The image's shape with its frame.
    ImageShape OutlineShape() const;
    /// What a renderer draws for `image`: its outline shape when it is an OutlineImage.
    static ImageShape ShapeOf(const Image& image);

private:
    float _outlineWidth = 4.0f;
};

} // namespace Engine
