#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// A whole texture drawn in its rectangle, tinted by its colour: a texture asset by name, or the
/// picture of a camera that renders into the render texture of that id.
class RawImage : public Graphic {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<RawImage>& Fields();
    /// The texture asset's name or the render texture's id; empty draws a plain colour rectangle.
    const std::string& TextureName() const { return _texture; }
    void SetTextureName(std::string name) { _texture = std::move(name); }
    /// The part of the texture shown: x, y, width, height in texture units from the bottom-left.
    const glm::vec4& UvRect() const { return _uvRect; }
    void SetUvRect(const glm::vec4& rect) { _uvRect = rect; }

private:
    std::string _texture;
    glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Engine
