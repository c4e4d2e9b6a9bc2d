#pragma once

#include <string>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// A picture the renderers sample (a data asset): a PNG in the build's art folder, rasterised at
/// build time from the content's own drawings. The authored size is the file's, checked when the
/// file is read, so layout and the sprite checks need no picture.
class Texture : public DataAsset {
public:
    static const FieldList<Texture>& Fields();
    /// The PNG's file name in the art folder.
    const std::string& File() const { return _file; }
    /// The drawing (under content/art/) the build rasterises into the file; empty for an atlas's
    /// texture, which its sprites' drawings make.
    const std::string& Svg() const { return _svg; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Colours stored as sRGB: filtered and mip-mapped in linear light.
    bool Srgb() const { return _srgb; }
    /// Mip levels for textures seen at a slant or from afar (the ground, buildings).
    bool Mipmaps() const { return _mipmaps; }

private:
    std::string _file;
    std::string _svg;
    int _width = 0;
    int _height = 0;
    bool _srgb = true;
    bool _mipmaps = false;
};

} // namespace Engine
