#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>

#include <glm/vec2.hpp>
#include <stb_image.h>

namespace Tarnvale::Testing {

struct Pixel {
    int r, g, b;
};

/// A picture the window's renderer wrote, read back as RGB (the program links tarn_stb).
class Picture {
public:
    explicit Picture(const std::filesystem::path& png) {
        int channels = 0;
        _pixels = stbi_load(png.string().c_str(), &_width, &_height, &channels, 3);
    }
    ~Picture() { stbi_image_free(_pixels); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return _pixels != nullptr; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    /// The pixel at a screen point (origin bottom left, as cameras and canvases count), clamped
    /// to the picture.
    Pixel At(glm::vec2 screen) const {
        const int x = std::clamp(int(screen.x), 0, _width - 1);
        const int y = std::clamp(_height - 1 - int(screen.y), 0, _height - 1);
        const unsigned char* p = _pixels + (std::size_t(y) * std::size_t(_width) + std::size_t(x)) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    unsigned char* _pixels = nullptr;
    int _width = 0;
    int _height = 0;
};

/// Developers refresh the pictures in docs/ with TARN_SCREENSHOTS=docs/screenshots.
inline void OfferToDocs(const std::filesystem::path& png) {
    if (const char* folder = std::getenv("TARN_SCREENSHOTS"); folder && *folder)
        std::filesystem::copy_file(png, std::filesystem::path(folder) / png.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

} // namespace Tarnvale::Testing
