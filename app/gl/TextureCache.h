#pragma once

#include <unordered_map>

#include "app/gl/Gl.h"

namespace Engine {
class SpriteLibrary;
class Texture;
} // namespace Engine

namespace Tarnvale::App {

/// One uploaded texture: sRGB ones are stored as such, so filtering and mip levels average in
/// linear light; the shaders encode their samples back to sRGB for the gamma-space blend.
struct GlTexture {
    GLuint id = 0;
    bool srgb = false;
};

/// The GL textures of every texture in the sprite library, uploaded once when the renderer is
/// made, so a frame reads no file. Throws FormatException naming the file for a PNG that does
/// not decode or is not its authored size.
class TextureCache {
public:
    explicit TextureCache(const Engine::SpriteLibrary& sprites);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The uploaded texture, or null for one the library did not have at start.
    const GlTexture* Find(const Engine::Texture* texture) const;

private:
    std::unordered_map<const Engine::Texture*, GlTexture> _textures;
};

} // namespace Tarnvale::App
