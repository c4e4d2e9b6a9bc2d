/*
 * Keeps the enabled lights in one shared list, which components join in OnEnable and leave in
 * OnDisable, and finds the sun by searching it.
 */
#include "engine/render/Light.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/ActiveList.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Transform.h"

namespace Engine {

template <>
struct EnumNames<LightType> {
    // A new light type needs its name added here for the codec.
    static constexpr std::pair<LightType, const char*> Names[] = {{LightType::Directional, "Directional"}};
};
template <>
struct Codec<LightType> : NamedEnumCodec<LightType> {};

namespace {
ActiveList<Light>& Lights() {
    static ActiveList<Light> list;
    return list;
}
} // namespace

const FieldList<Light>& Light::Fields() {
    static const FieldList<Light> fields = FieldList<Light>("Light")
        .Field("_type", &Light::_type)
        .Field("_color", &Light::_color)
        .Field("_intensity", &Light::_intensity);
    return fields;
}

// Also removes the light here, so the shared list holds no pointer to a destroyed one.
Light::~Light() { Lights().Remove(this); }
void Light::OnEnable() { Lights().Add(this); }
void Light::OnDisable() { Lights().Remove(this); }

glm::vec3 Light::Direction() const { return glm::normalize(GetTransform()->Forward()); }

const std::vector<Light*>& Light::ActiveLights() { return Lights().Items(); }

// With several directional lights the earliest in the list wins; disabling it hands the role to
// the next.
Light* Light::Sun() {
    for (Light* light : Lights().Items())
        if (light->_type == LightType::Directional)
            return light;
    return nullptr;
}

} // namespace Engine
