/*
 * Describes the sprite atlas types to the field system, pairing authored keys with members. The
 * lists nest: an atlas holds sprite definitions, and each definition holds a rectangle and a
 * border with lists of their own. Each list is built on the first call and shared afterwards.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/reflect/FieldList.h"

namespace Engine {

const FieldList<SpriteRect>& SpriteRect::Fields() {
    static const FieldList<SpriteRect> fields = FieldList<SpriteRect>("SpriteRect")
        .Field("x", &SpriteRect::x)
        .Field("y", &SpriteRect::y)
        .Field("width", &SpriteRect::width)
        .Field("height", &SpriteRect::height);
    return fields;
}

const FieldList<SpriteBorder>& SpriteBorder::Fields() {
    static const FieldList<SpriteBorder> fields = FieldList<SpriteBorder>("SpriteBorder")
        .Field("left", &SpriteBorder::left)
        .Field("bottom", &SpriteBorder::bottom)
        .Field("right", &SpriteBorder::right)
        .Field("top", &SpriteBorder::top);
    return fields;
}

// The keys here start with an underscore although the members do not, while the rectangle and
// border keys have none. Authored files depend on these exact spellings.
const FieldList<SpriteDefinition>& SpriteDefinition::Fields() {
    static const FieldList<SpriteDefinition> fields = FieldList<SpriteDefinition>("SpriteDefinition")
        .Field("_name", &SpriteDefinition::name)
        .Field("_svg", &SpriteDefinition::svg)
        .Field("_rect", &SpriteDefinition::rect)
        .Field("_pivot", &SpriteDefinition::pivot)
        .Field("_border", &SpriteDefinition::border);
    return fields;
}

const FieldList<SpriteAtlas>& SpriteAtlas::Fields() {
    static const FieldList<SpriteAtlas> fields = FieldList<SpriteAtlas>("SpriteAtlas")
        .Field("_texture", &SpriteAtlas::_texture)
        .Field("_sprites", &SpriteAtlas::_sprites);
    return fields;
}

} // namespace Engine
