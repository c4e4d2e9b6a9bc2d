/*
 * Turns a texture asset into a file path, then either checks the picture's size or decodes its
 * pixels. Both routes read the file into memory, hand the bytes to stb_image and compare the size
 * found with the authored one. Nothing is cached, so each call reads the file again.
 */
#include "engine/render/TextureFile.h"

#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FormatException(file.string() + ": the texture's file is missing (is the art built?)");
    // Stream buffer iterators copy raw bytes without skipping whitespace, which picture data
    // needs.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckSize(const Texture& texture, const std::filesystem::path& file, int width, int height) {
    if (width != texture.Width() || height != texture.Height())
        throw FormatException(file.string() + ": expected a picture of " + std::to_string(texture.Width()) + " x " +
                              std::to_string(texture.Height()) + " (texture " + texture.Name() + "), found " +
                              std::to_string(width) + " x " + std::to_string(height));
}

} // namespace

std::filesystem::path TextureFile::PathOf(const Texture& texture, const std::filesystem::path& artRoot) {
    return artRoot / texture.File();
}

void TextureFile::Check(const Texture& texture, const std::filesystem::path& artRoot) {
    const std::filesystem::path file = PathOf(texture, artRoot);
    const std::vector<unsigned char> bytes = ReadBytes(file);
    int width = 0, height = 0, channels = 0;
    // The empty test comes first so that stb_image is not given an empty buffer. Only the
    // picture's header is parsed here, so damaged pixel data can still fail later in Decode.
    if (bytes.empty() || !stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels))
        throw FormatException(file.string() + ": not a PNG picture");
    CheckSize(texture, file, width, height);
}

TexturePixels TextureFile::Decode(const Texture& texture, const std::filesystem::path& artRoot) {
    const std::filesystem::path file = PathOf(texture, artRoot);
    const std::vector<unsigned char> bytes = ReadBytes(file);
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used.
    unsigned char* data = bytes.empty() ? nullptr
                                        : stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!data)
        throw FormatException(file.string() + ": the PNG does not decode (" +
                              (bytes.empty() ? "empty file" : stbi_failure_reason()) + ")");
    // The length must use the decoded size, not the authored one, which is not compared yet. A 256
    // x 128 picture gives 131072 bytes.
    TexturePixels pixels{width, height, std::vector<unsigned char>(data, data + size_t(width) * size_t(height) * 4)};
    stbi_image_free(data);
    // Comes after the free so that a size mismatch, which throws, does not leak the decoded
    // buffer.
    CheckSize(texture, file, width, height);
    return pixels;
}

} // namespace Engine
