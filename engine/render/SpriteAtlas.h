#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/reflect/DataAsset.h"
#include "engine/render/Texture.h"

namespace Engine {

/// A rectangle of a texture in pixels, from its top-left corner (as the picture's rows run).
struct SpriteRect {
    static const FieldList<SpriteRect>& Fields();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The sliced border of a sprite in pixels.
struct SpriteBorder {
    static const FieldList<SpriteBorder>& Fields();
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

/// One sprite of an atlas: its name (what images name), the drawing the build places in its
/// rectangle, the rectangle, the pivot (0..1 from the bottom-left) and the border.
struct SpriteDefinition {
    static const FieldList<SpriteDefinition>& Fields();
    std::string name;
    std::string svg;
    SpriteRect rect;
    glm::vec2 pivot{0.5f, 0.5f};
    SpriteBorder border;
};

/// Many sprites sharing one texture (a data asset). The build rasterises every sprite's drawing
/// into its rectangle of the texture's file.
class SpriteAtlas : public DataAsset {
public:
    static const FieldList<SpriteAtlas>& Fields();
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    const std::vector<SpriteDefinition>& Sprites() const { return _sprites; }

private:
    std::shared_ptr<Texture> _texture;
    std::vector<SpriteDefinition> _sprites;
};

} // namespace Engine
