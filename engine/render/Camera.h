#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/render/CameraState.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/Rect.h"

namespace Engine {

/// What a camera draws before the scene.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// A camera that sees the world: perspective or orthographic, looking along its transform's +Z
/// with +Y up. Screen points are pixels with the origin at the bottom left; viewport points are
/// (0..1, 0..1) over the camera's rectangle; the z of both is the distance in front of the camera
/// along its forward axis (negative behind it).
///
/// The camera draws to the screen, or into the render texture named by TargetTexture (a texture
/// id the renderer and UI images share). Enabled cameras are listed in draw order by Depth.
class Camera : public Component, public ICanvasCamera {
public:
    Camera() = default;
    Camera(const Camera& other) = default;
    ~Camera() override;

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool value) { _orthographic = value; }
    /// Vertical field of view in degrees, kept within 1..179.
    float FieldOfView() const { return _lens.FieldOfView; }
    void SetFieldOfView(float degrees);
    /// Half the vertical view size in world units (orthographic), at least 0.0001.
    float OrthographicSize() const { return _lens.OrthographicSize; }
    void SetOrthographicSize(float size);
    float NearClipPlane() const { return _lens.NearClipPlane; }
    void SetNearClipPlane(float distance) { _lens.NearClipPlane = distance; }
    float FarClipPlane() const { return _lens.FarClipPlane; }
    void SetFarClipPlane(float distance) { _lens.FarClipPlane = distance; }
    const LensSettings& Lens() const { return _lens; }
    void SetLens(const LensSettings& lens);

    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    /// Draw order among cameras: lower draws first.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    /// The normalised rectangle of the target this camera draws to (default the whole target).
    const Rect& ViewportRect() const { return _rect; }
    void SetViewportRect(const Rect& rect) { _rect = rect; }
    /// The render texture this camera draws into; empty draws to the screen.
    const std::string& TargetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::string id) { _targetTexture = std::move(id); }
    /// The size in pixels of the render texture (used when TargetTexture is set).
    glm::vec2 TargetTextureSize() const { return _targetTextureSize; }
    void SetTargetTextureSize(glm::vec2 size) { _targetTextureSize = size; }

    /// The size of the camera's target (the screen, or the render texture).
    glm::vec2 TargetSize() const;
    /// The camera's rectangle on its target, in pixels.
    Rect PixelRect() const;
    float Aspect() const;

    /// World to camera space: +X right, +Y up, +Z forward (the camera looks along +Z).
    glm::mat4 WorldToCameraMatrix() const;
    /// Camera space to clip space (OpenGL clip conventions, depth -1..1).
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const override;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const override;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    /// The ray from the near plane through a screen point (perspective: away from the eye;
    /// orthographic: along the forward axis).
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    void ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const override;
    glm::quat Rotation() const override;
    glm::vec2 PixelSize() const override { return PixelRect().Size(); }

    /// Takes a virtual camera's result (the brain calls it): transform and lens.
    void ApplyState(const CameraState& state);

    /// The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* Main();
    /// The enabled cameras sorted by Depth (ties keep enable order). Sorted when asked.
    static const std::vector<Camera*>& AllCameras();
    /// The size of the screen in pixels (the window's drawable size); 1280 x 720 until set.
    static glm::vec2 ScreenSize();
    static void SetScreenSize(glm::vec2 size);

    static const FieldList<Camera>& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _orthographic = false;
    LensSettings _lens;
    CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float _depth = 0.0f;
    Rect _rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::string _targetTexture;
    glm::vec2 _targetTextureSize{256.0f, 256.0f};
};

} // namespace Engine
