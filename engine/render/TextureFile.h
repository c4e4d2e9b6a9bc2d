#pragma once

#include <filesystem>
#include <vector>

namespace Engine {

class Texture;

/// A texture's picture, decoded: RGBA rows from the top.
struct TexturePixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

/// Reads textures' PNG files (stb_image) from the art folder.
class TextureFile {
public:
    /// The file of `texture` in `artRoot`.
    static std::filesystem::path PathOf(const Texture& texture, const std::filesystem::path& artRoot);
    /// Reads only the file's header: throws FormatException naming the file when it is missing,
    /// is not a PNG, or is not the texture's authored size.
    static void Check(const Texture& texture, const std::filesystem::path& artRoot);
    /// Decodes the whole file; the same errors as Check, and a PNG whose data does not decode.
    static TexturePixels Decode(const Texture& texture, const std::filesystem::path& artRoot);
};

} // namespace Engine
