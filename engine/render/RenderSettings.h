#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"

namespace Engine {

/// The scene-wide look: the skybox cameras clear with and the ambient light. One set for the
/// whole run, as on the device; a level sets it when it loads (SceneRenderSettings).
class RenderSettings {
public:
    /// The skybox material; null draws the camera's background colour instead.
    static const std::shared_ptr<Material>& Skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    /// Light every surface gets regardless of lights.
    static const Color& AmbientLight();
    static void SetAmbientLight(const Color& color);
};

/// Applies authored render settings when its object is enabled (one per level scene).
class SceneRenderSettings : public Component {
public:
    static const FieldList<SceneRenderSettings>& Fields();

protected:
    void OnEnable() override;

private:
    std::shared_ptr<Material> _skybox;
    Color _ambientLight{0.42f, 0.45f, 0.50f, 1.0f};
};

} // namespace Engine
