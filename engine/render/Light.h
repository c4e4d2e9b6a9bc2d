#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {

enum class LightType { Directional };

/// A light. A directional light shines along its object's forward axis (+Z) everywhere.
class Light : public Component {
public:
    Light() = default;
    Light(const Light& other) = default;
    ~Light() override;

    LightType Type() const { return _type; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    /// The direction the light travels, in world space (normalised).
    glm::vec3 Direction() const;

    /// The enabled lights on active objects, in enable order.
    static const std::vector<Light*>& ActiveLights();
    /// The first enabled directional light, or null (the sun).
    static Light* Sun();

    static const FieldList<Light>& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LightType _type = LightType::Directional;
    Color _color{1.0f, 0.96f, 0.88f, 1.0f};
    float _intensity = 1.0f;
};

} // namespace Engine
