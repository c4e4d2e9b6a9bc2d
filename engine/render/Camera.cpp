/*
 * Converts points between world, viewport and screen space for cameras, and tracks which cameras
 * are enabled. The point conversions rest on the target size, which PixelRect turns into a pixel
 * rectangle and Aspect into a ratio; those that touch world space add the lens and the transform.
 * Nothing is cached, so a change to lens, transform or screen size shows in the next call.
 * OnEnable and OnDisable feed one process-wide list, from which Main picks a camera and AllCameras
 * sorts a copy.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/reflect/FieldList.h"
#include "engine/render/ActiveList.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/GameObject.h"

namespace Engine {

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<CameraClearFlags, const char*> Names[] = {
        {CameraClearFlags::Skybox, "Skybox"},
        {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::Depth, "Depth"},
        {CameraClearFlags::Nothing, "Nothing"},
    };
};
// Has to stand before Fields(), whose _clearFlags line instantiates this codec; a specialisation
// declared after that use would be ill-formed.
template <>
struct Codec<CameraClearFlags> : NamedEnumCodec<CameraClearFlags> {};

namespace {

// These limits keep the tangent of the half angle off zero, where projecting would divide by zero,
// and off its pole, reached at 180 degrees.
constexpr float kMinFieldOfView = 1.0f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinOrthographicSize = 0.0001f;
constexpr glm::vec2 kDefaultScreenSize{1280.0f, 720.0f};

ActiveList<Camera>& Cameras() {
    static ActiveList<Camera> list;
    return list;
}

std::vector<Camera*>& SortedCameras() {
    static std::vector<Camera*> sorted;
    return sorted;
}

glm::vec2& SharedScreenSize() {
    static glm::vec2 size = kDefaultScreenSize;
    return size;
}

} // namespace

// No entry is marked Public or given a save name, so WriteSaved leaves all of them out; Read and
// Write cover them under these keys.
const FieldList<Camera>& Camera::Fields() {
    static const FieldList<Camera> fields = FieldList<Camera>("Camera")
        .Field("_orthographic", &Camera::_orthographic)
        .Field("_lens", &Camera::_lens)
        .Field("_clearFlags", &Camera::_clearFlags)
        .Field("_backgroundColor", &Camera::_backgroundColor)
        .Field("_depth", &Camera::_depth)
        .Field("_targetTexture", &Camera::_targetTexture)
        .Field("_targetTextureSize", &Camera::_targetTextureSize);
    return fields;
}

// Removes the camera even if OnDisable did not run, so the list keeps no dangling pointer;
// removing an absent camera does nothing.
Camera::~Camera() { Cameras().Remove(this); }

void Camera::OnEnable() { Cameras().Add(this); }
// Enabling again appends at the end, so a camera that was switched off and on loses its earlier
// place in Main and among equal depths.
void Camera::OnDisable() { Cameras().Remove(this); }

void Camera::SetFieldOfView(float degrees) { _lens.FieldOfView = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView); }
void Camera::SetOrthographicSize(float size) { _lens.OrthographicSize = std::max(size, kMinOrthographicSize); }

// Copies the whole lens first, then sends the two limited values through their setters; the clip
// planes are taken as given.
void Camera::SetLens(const LensSettings& lens) {
    _lens = lens;
    SetFieldOfView(lens.FieldOfView);
    SetOrthographicSize(lens.OrthographicSize);
}

glm::vec2 Camera::TargetSize() const { return _targetTexture.empty() ? ScreenSize() : _targetTextureSize; }

Rect Camera::PixelRect() const {
    const glm::vec2 size = TargetSize();
    return {_rect.x * size.x, _rect.y * size.y, _rect.width * size.x, _rect.height * size.y};
}

// A rectangle without height gives 1 instead of dividing by zero.
float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

// Built from position and rotation alone, so the matrix itself carries no scale and view-space z
// stays a distance in world units.
glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (_orthographic) {
        // The half height is the size itself and the half width follows from the aspect: size 5 on
        // 1280 x 720 spans about 8.89 to each side and 5 up and down.
        const float h = _lens.OrthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, _lens.NearClipPlane, _lens.FarClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(_lens.FieldOfView), aspect, _lens.NearClipPlane, _lens.FarClipPlane);
}

// With a 90 degree view and aspect 1, the view-space point (2, 0, 4) gives ndc.x = 2 / (4 * 1) =
// 0.5 and so the viewport point (0.75, 0.5, 4).
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    const float aspect = Aspect();
    glm::vec2 ndc;
    if (_orthographic) {
        const float h = _lens.OrthographicSize;
        ndc = {view.x / (h * aspect), view.y / h};
    } else {
        const float tanHalf = std::tan(glm::radians(_lens.FieldOfView) * 0.5f);
        // A point on the eye plane has no projection; keep it finite so callers can test depth.
        const float depth = std::abs(view.z) < 1e-6f ? (view.z < 0.0f ? -1e-6f : 1e-6f) : view.z;
        ndc = {view.x / (depth * tanHalf * aspect), view.y / (depth * tanHalf)};
    }
    // Returns the real view.z, not the adjusted depth, so its sign still tells front from behind;
    // in perspective, x and y of a point behind the camera come out mirrored.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

// Undoes WorldToViewportPoint: with a 90 degree view and aspect 1, (0.75, 0.5, 4) becomes the
// local point (2, 0, 4). In perspective a z of 0 collapses every viewport point onto the camera
// position.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float aspect = Aspect();
    const glm::vec2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    glm::vec3 local;
    if (_orthographic) {
        const float h = _lens.OrthographicSize;
        local = {ndc.x * h * aspect, ndc.y * h, viewport.z};
    } else {
        const float tanHalf = std::tan(glm::radians(_lens.FieldOfView) * 0.5f);
        local = {ndc.x * tanHalf * aspect * viewport.z, ndc.y * tanHalf * viewport.z, viewport.z};
    }
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * local;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const Rect pixels = PixelRect();
    // An empty rectangle divides by 1 instead of 0, which keeps the result finite.
    const float w = pixels.width > 0.0f ? pixels.width : 1.0f;
    const float h = pixels.height > 0.0f ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The two points lie one unit apart in depth, so their difference has length to normalise whatever
// the near plane is.
Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, _lens.NearClipPlane});
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport, _lens.NearClipPlane + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

void Camera::ScreenPointToRay(glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
    const Ray ray = ScreenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
}

glm::quat Camera::Rotation() const { return GetTransform()->Rotation(); }

void Camera::ApplyState(const CameraState& state) {
    GetTransform()->SetPositionAndRotation(state.Position, state.Rotation);
    SetLens(state.Lens);
}

Camera* Camera::Main() {
    const auto& all = Cameras().Items();
    for (Camera* camera : all)
        if (camera->GetGameObject()->CompareTag("MainCamera"))
            return camera;
    return all.empty() ? nullptr : all.front();
}

// Sorts a shared copy, leaving the enable order that Main relies on untouched. The next call
// rewrites the returned vector, so don't hold on to it or call this again while walking it.
const std::vector<Camera*>& Camera::AllCameras() {
    auto& sorted = SortedCameras();
    sorted.assign(Cameras().Items().begin(), Cameras().Items().end());
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer (this runs every frame).
    for (size_t i = 1; i < sorted.size(); ++i)
        for (size_t j = i; j > 0 && sorted[j]->_depth < sorted[j - 1]->_depth; --j)
            std::swap(sorted[j], sorted[j - 1]);
    return sorted;
}

glm::vec2 Camera::ScreenSize() { return SharedScreenSize(); }
void Camera::SetScreenSize(glm::vec2 size) { SharedScreenSize() = size; }

} // namespace Engine
