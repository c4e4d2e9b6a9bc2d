#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImageGeometry.h"

namespace Engine {

class ContentDatabase;
class GameObject;

/// The procedural shapes that are sprites without a texture.
enum class BuiltInShape { None, Circle, Rounded };

/// A sprite as images draw it: its texture (null for a built-in shape) and its part of it.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    SpriteFrame frame;
    glm::vec2 pivot{0.5f, 0.5f};
    BuiltInShape shape = BuiltInShape::None;
};

/// Every sprite of the content by name, and every texture: read once at start, from the assets
/// alone, so a run without a window knows the sprites' sizes and borders. "Circle" (a disc) and
/// "Rounded" (a box with rounded corners) are always there.
class SpriteLibrary {
public:
    SpriteLibrary();

    /// Reads every `SpriteAtlas` and `Texture` asset of `content` and checks each texture's file
    /// header in `artRoot`. Throws FormatException naming the file for a sprite whose rectangle
    /// or border does not fit its texture, a sprite name used twice, or a PNG that is missing,
    /// does not read or is not its authored size.
    void Load(ContentDatabase& content, const std::filesystem::path& artRoot);
    /// Adds the atlas's sprites (the checks of Load, without the files).
    void AddAtlas(const SpriteAtlas& atlas);
    /// Adds a texture that images and materials may name.
    void AddTexture(const std::shared_ptr<Texture>& texture);

    const std::filesystem::path& ArtRoot() const { return _artRoot; }
    /// The sprite of that name, or null.
    const Sprite* Find(const std::string& name) const;
    /// As Find; a name that no sprite has is logged once, with the path of the object that names it.
    const Sprite* Resolve(const std::string& name, const GameObject* owner);
    /// The texture of that asset name, or null.
    const Texture* FindTexture(const std::string& name) const;
    const std::vector<std::shared_ptr<Texture>>& Textures() const { return _textures; }
    size_t SpriteCount() const { return _sprites.size(); }

private:
    void AddBuiltIn(const std::string& name, BuiltInShape shape);

    std::filesystem::path _artRoot;
    std::unordered_map<std::string, Sprite> _sprites;
    std::unordered_map<std::string, std::string> _atlasOf;
    std::vector<std::shared_ptr<Texture>> _textures;
    std::unordered_map<std::string, const Texture*> _textureByName;
    std::unordered_set<std::string> _reported;
};

} // namespace Engine
