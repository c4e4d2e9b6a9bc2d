/*
 * Pairs a texture asset's authored keys with its private members. SpriteLibrary refuses a width or
 * height left at the default 0.
 */
#include "engine/render/Texture.h"

#include "engine/reflect/FieldList.h"

namespace Engine {

const FieldList<Texture>& Texture::Fields() {
    static const FieldList<Texture> fields = FieldList<Texture>("Texture")
        .Field("_file", &Texture::_file)
        .Field("_svg", &Texture::_svg)
        .Field("_width", &Texture::_width)
        .Field("_height", &Texture::_height)
        .Field("_srgb", &Texture::_srgb)
        .Field("_mipmaps", &Texture::_mipmaps);
    return fields;
}

} // namespace Engine
