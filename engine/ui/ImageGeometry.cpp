/*
 * Turns an image shape and a sprite frame into a triangle list. Build picks one path: outline
 * strips, nine sliced cells, one whole or cropped rectangle, or a radial fan. Outside slicing,
 * texture coordinates come from a Mapping over the unit square, so a cropped image keeps its
 * scale. Nothing is stored between calls and vertices are only appended, so a caller reusing the
 * vector clears it itself.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>

namespace Engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kQuarter = kTwoPi * 0.25f;

struct Mapping {
    glm::vec2 origin, size;
    glm::vec2 uvMin, uvMax;
    /// A point of the unit square (0,0 bottom-left) in the rectangle, with its texture coordinate.
    ImageVertex At(glm::vec2 unit) const {
        // v runs against unit.y because texture rows grow downwards: with uvs 0..1, unit (0, 0)
        // gets uv (0, 1).
        return {origin + unit * size, {uvMin.x + (uvMax.x - uvMin.x) * unit.x, uvMax.y + (uvMin.y - uvMax.y) * unit.y}};
    }
};

// A rectangle without width or height adds nothing, so callers can pass collapsed cells and strips
// without checking them first.
void AddQuad(std::vector<ImageVertex>& out, glm::vec2 p0, glm::vec2 p1, glm::vec2 uvBottomLeft, glm::vec2 uvTopRight) {
    if (p1.x <= p0.x || p1.y <= p0.y)
        return;
    const ImageVertex bl{p0, uvBottomLeft}, tl{{p0.x, p1.y}, {uvBottomLeft.x, uvTopRight.y}}, tr{p1, uvTopRight},
        br{{p1.x, p0.y}, {uvTopRight.x, uvBottomLeft.y}};
    out.push_back(bl);
    out.push_back(tl);
    out.push_back(tr);
    out.push_back(bl);
    out.push_back(tr);
    out.push_back(br);
}

/// Scales a pair of opposite borders down evenly when together they outgrow the side.
void FitBorders(float side, float& a, float& b) {
    // A side of 30 with borders 20 and 40 gives k = 0.5: they become 10 and 20 and meet, leaving
    // no middle.
    const float sum = a + b;
    if (sum > side && sum > 0.0f) {
        const float k = side / sum;
        a *= k;
        b *= k;
    }
}

// The side strips run between the bottom and top ones, so no corner is blended twice under a
// translucent tint. Expects w to be at most half of each side; at 100 by 40 with w = 20 the side
// strips have no height and drop out.
void AddOutline(glm::vec2 size, const SpriteFrame& frame, float w, std::vector<ImageVertex>& out) {
    const Mapping map{{0.0f, 0.0f}, size, frame.uvMin, frame.uvMax};
    auto strip = [&](glm::vec2 p0, glm::vec2 p1) { AddQuad(out, p0, p1, map.At(p0 / size).uv, map.At(p1 / size).uv); };
    strip({0.0f, 0.0f}, {size.x, w});
    strip({0.0f, size.y - w}, {size.x, size.y});
    strip({0.0f, w}, {w, size.y - w});
    strip({size.x - w, w}, {size.x, size.y - w});
}

void AddSliced(glm::vec2 size, const SpriteFrame& frame, std::vector<ImageVertex>& out) {
    float left = frame.border.x, bottom = frame.border.y, right = frame.border.z, top = frame.border.w;
    FitBorders(size.x, left, right);
    FitBorders(size.y, bottom, top);
    const glm::vec2 du{frame.uvMax.x - frame.uvMin.x, frame.uvMax.y - frame.uvMin.y};
    const glm::vec2 pixels = glm::max(frame.size, glm::vec2(1e-6f));
    // The texture keeps the authored border whatever the rectangle does with it.
    const std::array<float, 4> xs{0.0f, left, size.x - right, size.x};
    const std::array<float, 4> ys{0.0f, bottom, size.y - top, size.y};
    // Cuts use the authored border, not the fitted one: 16 pixels of a 64 pixel sprite with uvs
    // 0..1 cut at 0.25.
    const std::array<float, 4> us{frame.uvMin.x, frame.uvMin.x + du.x * frame.border.x / pixels.x,
                                  frame.uvMax.x - du.x * frame.border.z / pixels.x, frame.uvMax.x};
    const std::array<float, 4> vs{frame.uvMax.y, frame.uvMax.y - du.y * frame.border.y / pixels.y,
                                  frame.uvMin.y + du.y * frame.border.w / pixels.y, frame.uvMin.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            AddQuad(out, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                    {us[column + 1], vs[row + 1]});
}

/// The point of the unit square's edge in the direction `angle` from its centre.
glm::vec2 EdgeAt(float angle) {
    // Stretches the direction until its longer component is 0.5: angle 0 gives (1, 0.5), an eighth
    // of a turn gives the corner (1, 1).
    const float c = std::cos(angle), s = std::sin(angle);
    const float scale = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * scale, 0.5f + s * scale};
}

void AddRadial(const Mapping& map, const ImageShape& shape, std::vector<ImageVertex>& out) {
    // Origin 0 starts a quarter turn below zero, at the bottom. The double modulo folds negative
    // origins in, so -1 acts as 3.
    const float start = kQuarter * float(((shape.fillOrigin % 4) + 4) % 4 - 1);
    const float direction = shape.fillClockwise ? -1.0f : 1.0f;
    const float sweep = kTwoPi * shape.fillAmount;
    // The outline runs along the square's edge from the start, turning at every corner the sweep passes.
    std::array<float, 6> offsets{};
    size_t count = 0;
    offsets[count++] = 0.0f;
    std::array<float, 4> corners{};
    size_t cornerCount = 0;
    for (int k = 0; k < 4; ++k) {
        const float corner = kQuarter * 0.5f + kQuarter * float(k);
        // The turn from the start to this corner, in sweep direction and folded into 0..one turn.
        // Half filled clockwise from the bottom, the corners come out at 225, 135, 45 and 315
        // degrees; only 135 and 45 lie inside the 180 swept, are sorted to 45, 135, and give a fan
        // of three triangles.
        float offset = std::fmod(direction * (corner - start), kTwoPi);
        if (offset < 0.0f)
            offset += kTwoPi;
        if (offset > 0.0f && offset < sweep) {
            // Kept in sweep order as they come (at most four).
            size_t at = cornerCount++;
            for (; at > 0 && corners[at - 1] > offset; --at)
                corners[at] = corners[at - 1];
            corners[at] = offset;
        }
    }
    for (size_t i = 0; i < cornerCount; ++i)
        offsets[count++] = corners[i];
    offsets[count++] = sweep;
    const ImageVertex centre = map.At({0.5f, 0.5f});
    for (size_t i = 0; i + 1 < count; ++i) {
        out.push_back(centre);
        out.push_back(map.At(EdgeAt(start + direction * offsets[i])));
        out.push_back(map.At(EdgeAt(start + direction * offsets[i + 1])));
    }
}

} // namespace

glm::vec4 ImageGeometry::PreserveAspect(glm::vec2 rectSize, glm::vec2 spriteSize) {
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || rectSize.x <= 0.0f || rectSize.y <= 0.0f)
        return {0.0f, 0.0f, rectSize.x, rectSize.y};
    // The tighter side decides: a 50 by 50 sprite in 200 by 100 takes min(4, 2) = 2 and is drawn
    // 100 by 100 from (50, 0).
    const float scale = std::min(rectSize.x / spriteSize.x, rectSize.y / spriteSize.y);
    const glm::vec2 drawn = spriteSize * scale;
    return {(rectSize.x - drawn.x) * 0.5f, (rectSize.y - drawn.y) * 0.5f, drawn.x, drawn.y};
}

void ImageGeometry::Build(const ImageShape& shape, glm::vec2 rectSize, const SpriteFrame& frame,
                          std::vector<ImageVertex>& out) {
    if (rectSize.x <= 0.0f || rectSize.y <= 0.0f)
        return;
    if (shape.outline) {
        if (shape.outlineWidth > 0.0f)
            AddOutline(rectSize, frame, std::min({shape.outlineWidth, rectSize.x * 0.5f, rectSize.y * 0.5f}), out);
        return;
    }
    // Sliced without a border falls through to the plain rectangle, stretched to the full size.
    const bool hasBorder = frame.border != glm::vec4(0.0f);
    if (shape.type == ImageType::Sliced && hasBorder) {
        AddSliced(rectSize, frame, out);
        return;
    }
    Mapping map{{0.0f, 0.0f}, rectSize, frame.uvMin, frame.uvMax};
    if (shape.preserveAspect && shape.type != ImageType::Sliced) {
        const glm::vec4 fitted = PreserveAspect(rectSize, frame.size);
        map.origin = {fitted.x, fitted.y};
        map.size = {fitted.z, fitted.w};
    }
    const float fill = std::clamp(shape.fillAmount, 0.0f, 1.0f);
    if (shape.type != ImageType::Filled || fill >= 1.0f) {
        AddQuad(out, map.origin, map.origin + map.size, map.At({0, 0}).uv, map.At({1, 1}).uv);
        return;
    }
    if (fill <= 0.0f)
        return;
    // Straight fills treat only 1 as the far edge. A quarter filled from there covers 0.75 to 1.
    const bool far = shape.fillOrigin == 1;
    switch (shape.fillMethod) {
    case FillMethod::Horizontal: {
        const float a = far ? 1.0f - fill : 0.0f, b = a + fill;
        const ImageVertex p0 = map.At({a, 0.0f}), p1 = map.At({b, 1.0f});
        AddQuad(out, p0.position, p1.position, p0.uv, p1.uv);
        return;
    }
    case FillMethod::Vertical: {
        const float a = far ? 1.0f - fill : 0.0f, b = a + fill;
        const ImageVertex p0 = map.At({0.0f, a}), p1 = map.At({1.0f, b});
        AddQuad(out, p0.position, p1.position, p0.uv, p1.uv);
        return;
    }
    default: {
        // AddRadial reads the amount from the shape, so it gets a copy with the clamped value.
        ImageShape clamped = shape;
        clamped.fillAmount = fill;
        AddRadial(map, clamped, out);
        return;
    }
    }
}

} // namespace Engine
