/*
 * Keeps one skybox and one ambient colour for the whole process behind static accessors. A
 * SceneRenderSettings component carries authored values and copies them into that shared state
 * when enabled, so the last one enabled wins.
 */
#include "engine/render/RenderSettings.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/RenderCodecs.h"

namespace Engine {

namespace {
struct SharedSettings {
    std::shared_ptr<Material> skybox;
    Color ambient{0.42f, 0.45f, 0.50f, 1.0f};
};
// Built on first use, so the order of static initialisation between source files does not matter.
SharedSettings& Settings() {
    static SharedSettings settings;
    return settings;
}
} // namespace

const std::shared_ptr<Material>& RenderSettings::Skybox() { return Settings().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) { Settings().skybox = std::move(material); }
const Color& RenderSettings::AmbientLight() { return Settings().ambient; }
void RenderSettings::SetAmbientLight(const Color& color) { Settings().ambient = color; }

const FieldList<SceneRenderSettings>& SceneRenderSettings::Fields() {
    static const FieldList<SceneRenderSettings> fields = FieldList<SceneRenderSettings>("SceneRenderSettings")
        .Field("_skybox", &SceneRenderSettings::_skybox)
        .Field("_ambientLight", &SceneRenderSettings::_ambientLight);
    return fields;
}

// Both values are overwritten, so a null skybox clears the previous one.
void SceneRenderSettings::OnEnable() {
    RenderSettings::SetSkybox(_skybox);
    RenderSettings::SetAmbientLight(_ambientLight);
}

} // namespace Engine
