/*
 * Collects sprites and textures by name and refuses authored data that does not fit. Load takes
 * the textures first, then the atlases, then checks the files of everything collected; AddAtlas
 * and AddTexture can also be called alone. Sprites, their origins and textures sit in separate
 * maps that are filled together, so a name found in one has its partner entry in the other.
 * Drawing code then looks names up through Find or Resolve.
 */
#include "engine/render/SpriteLibrary.h"

#include <algorithm>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/TextureFile.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

std::string FileOf(const DataAsset& asset) { return asset.Name() + ".asset.json"; }

// Prefix for error messages, such as "Icons.asset.json: _sprites[2] (Star): ".
std::string Where(const SpriteAtlas& atlas, size_t index, const SpriteDefinition& sprite) {
    return FileOf(atlas) + ": _sprites[" + std::to_string(index) + "] (" + sprite.name + "): ";
}

} // namespace

SpriteLibrary::SpriteLibrary() {
    AddBuiltIn("Circle", BuiltInShape::Circle);
    AddBuiltIn("Rounded", BuiltInShape::Rounded);
}

// The texture stays null and `shape` is set instead. Recording the name in `_atlasOf` makes an
// atlas sprite called "Circle" or "Rounded" a duplicate.
void SpriteLibrary::AddBuiltIn(const std::string& name, BuiltInShape shape) {
    Sprite sprite;
    sprite.name = name;
    sprite.shape = shape;
    _sprites.emplace(name, std::move(sprite));
    _atlasOf.emplace(name, "the built-in shapes");
}

void SpriteLibrary::Load(ContentDatabase& content, const std::filesystem::path& artRoot) {
    _artRoot = artRoot;
    for (const std::string& guid : content.AssetGuidsOfType("Texture"))
        AddTexture(content.FindAsset<Texture>(guid));
    for (const std::string& guid : content.AssetGuidsOfType("SpriteAtlas"))
        if (auto atlas = content.FindAsset<SpriteAtlas>(guid))
            AddAtlas(*atlas);
    // Runs last so that textures reached only through an atlas are checked as well.
    for (const auto& texture : _textures)
        TextureFile::Check(*texture, artRoot);
}

// Null and already known names are skipped quietly, because an atlas's texture has usually been
// added by Load before the atlas is. The first texture of a name stays.
void SpriteLibrary::AddTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture || _textureByName.count(texture->Name()))
        return;
    if (texture->Width() <= 0 || texture->Height() <= 0)
        throw FormatException(FileOf(*texture) + ": expected the picture's _width and _height");
    _textures.push_back(texture);
    // The raw pointer stays valid because `_textures` shares ownership of the texture.
    _textureByName.emplace(texture->Name(), texture.get());
}

void SpriteLibrary::AddAtlas(const SpriteAtlas& atlas) {
    const std::shared_ptr<Texture>& texture = atlas.GetTexture();
    if (!texture)
        throw FormatException(FileOf(atlas) + ": _texture: expected the atlas's texture");
    AddTexture(texture);
    const float w = float(texture->Width()), h = float(texture->Height());
    // Checked whole before any sprite is added, so a refused atlas leaves nothing behind.
    for (size_t i = 0; i < atlas.Sprites().size(); ++i) {
        const SpriteDefinition& d = atlas.Sprites()[i];
        const SpriteRect& r = d.rect;
        if (d.name.empty())
            throw FormatException(Where(atlas, i, d) + "expected the sprite's _name");
        // Touching the far edge is allowed: in a texture 256 wide, x 192 with width 64 passes
        // (256), and x 193 does not (257).
        if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > texture->Width() ||
            r.y + r.height > texture->Height())
            throw FormatException(Where(atlas, i, d) + "the rectangle " + std::to_string(r.x) + "," + std::to_string(r.y) +
                                  " " + std::to_string(r.width) + " x " + std::to_string(r.height) +
                                  " lies outside the texture " + texture->File() + " (" + std::to_string(texture->Width()) +
                                  " x " + std::to_string(texture->Height()) + ")");
        const SpriteBorder& b = d.border;
        // Opposite borders may meet but not overlap: 10 + 10 fits a rectangle 20 wide, 10 + 11
        // does not.
        if (b.left < 0 || b.right < 0 || b.bottom < 0 || b.top < 0 || b.left + b.right > r.width ||
            b.bottom + b.top > r.height)
            throw FormatException(Where(atlas, i, d) + "the border does not fit the sprite's rectangle");
        // Covers built-in shapes and atlases added earlier, so adding the same atlas twice also
        // fails if it has sprites.
        if (auto it = _atlasOf.find(d.name); it != _atlasOf.end())
            throw FormatException(Where(atlas, i, d) + "the name is already a sprite of " + it->second);
        // Duplicates inside this atlas need their own search, since `_atlasOf` gets its names only
        // in the loop below.
        for (size_t k = 0; k < i; ++k)
            if (atlas.Sprites()[k].name == d.name)
                throw FormatException(Where(atlas, i, d) + "the name is already sprite " + std::to_string(k));
    }
    for (const SpriteDefinition& d : atlas.Sprites()) {
        Sprite sprite;
        sprite.name = d.name;
        sprite.texture = texture;
        // Pixels become fractions of the texture, with v running down from the top row. In a 256 x
        // 128 texture, the rectangle 64,32 of 128 x 32 gives uvMin (0.25, 0.25) and uvMax (0.75,
        // 0.5).
        sprite.frame.uvMin = {float(d.rect.x) / w, float(d.rect.y) / h};
        sprite.frame.uvMax = {float(d.rect.x + d.rect.width) / w, float(d.rect.y + d.rect.height) / h};
        sprite.frame.size = {float(d.rect.width), float(d.rect.height)};
        sprite.frame.border = {float(d.border.left), float(d.border.bottom), float(d.border.right), float(d.border.top)};
        sprite.pivot = d.pivot;
        _sprites.emplace(d.name, std::move(sprite));
        _atlasOf.emplace(d.name, FileOf(atlas));
    }
}

// The pointer survives later additions, since unordered_map does not move its elements when it
// grows.
const Sprite* SpriteLibrary::Find(const std::string& name) const {
    const auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

const Sprite* SpriteLibrary::Resolve(const std::string& name, const GameObject* owner) {
    if (const Sprite* sprite = Find(name))
        return sprite;
    // insert reports true only the first time, so a missing name asked for every frame logs once,
    // with its first owner. An empty name means no sprite and is not logged.
    if (!name.empty() && _reported.insert(name).second)
        Log::Warning("No sprite is named '{}' ({}): it draws nothing", name, owner ? owner->Path() : std::string("no object"));
    return nullptr;
}

const Texture* SpriteLibrary::FindTexture(const std::string& name) const {
    const auto it = _textureByName.find(name);
    return it == _textureByName.end() ? nullptr : it->second;
}

} // namespace Engine
