/*
 * Decodes and uploads the sprite library's textures in the constructor, then serves lookups by the
 * address of the library's texture object. The map does not change after construction, so pointers
 * from Find hold for the cache's lifetime. Creation and destruction need a current GL context.
 */
#include "app/gl/TextureCache.h"

#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureFile.h"

namespace Tarnvale::App {

TextureCache::TextureCache(const Engine::SpriteLibrary& sprites) {
    for (const auto& texture : sprites.Textures()) {
        const Engine::TexturePixels pixels = Engine::TextureFile::Decode(*texture, sprites.ArtRoot());
        GlTexture uploaded;
        uploaded.srgb = texture->Srgb();
        glGenTextures(1, &uploaded.id);
        glBindTexture(GL_TEXTURE_2D, uploaded.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, uploaded.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.rgba.data());
        if (texture->Mipmaps()) {
            // Needs level 0 in place, so it follows the upload. Mipmapped textures also repeat,
            // while the others clamp at their edges.
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        } else {
            // GL's default minifying filter expects mip levels; without this the texture would be
            // incomplete and not sample properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        _textures.emplace(texture.get(), uploaded);
    }
}

TextureCache::~TextureCache() {
    for (auto& [texture, uploaded] : _textures)
        glDeleteTextures(1, &uploaded.id);
}

const GlTexture* TextureCache::Find(const Engine::Texture* texture) const {
    // Compares addresses only, so null or an unknown texture simply is not found.
    const auto it = _textures.find(texture);
    return it == _textures.end() ? nullptr : &it->second;
}

} // namespace Tarnvale::App
