/*
 * Sizes and positions enabled root canvases in the screen-space modes, and climbs the object
 * hierarchy to find a canvas's root, sorting canvas and event camera. Changes to mode, camera,
 * plane distance or screen size, and enabling, all end in RefreshPlacement, which reads the scaler
 * and camera and writes the RectTransform. The registry and the screen size are static state
 * shared by all canvases. The registry holds raw pointers, so both OnDisable and the destructor
 * take a canvas out of it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

glm::vec2& SharedScreenSize() {
    static glm::vec2 size{1080.0f, 1920.0f};
    return size;
}

} // namespace

Canvas::Canvas(const Canvas& other)
    : Component(other), _renderMode(other._renderMode), _worldCamera(other._worldCamera),
      _planeDistance(other._planeDistance), _sortingOrder(other._sortingOrder),
      _overrideSorting(other._overrideSorting), _shaderChannels(other._shaderChannels), _scaleFactor(other._scaleFactor) {}

Canvas::~Canvas() { std::erase(Registry(), this); }

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    RefreshPlacement();
}

void Canvas::SetWorldCamera(ICanvasCamera* camera) {
    _worldCamera = camera;
    RefreshPlacement();
}

void Canvas::SetPlaneDistance(float distance) {
    _planeDistance = distance;
    RefreshPlacement();
}

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

bool Canvas::IsRootCanvas() const {
    for (const GameObject* o = GetGameObject()->Parent(); o != nullptr; o = o->Parent()) {
        const Canvas* above = o->GetComponent<Canvas>();
        if (above != nullptr && above->IsActiveAndEnabled())
            return false;
    }
    return true;
}

Canvas* Canvas::RootCanvas() const {
    // Overwritten at each enabled canvas on the way up, so the last one found, the topmost, wins.
    Canvas* root = const_cast<Canvas*>(this);
    for (const GameObject* o = GetGameObject()->Parent(); o != nullptr; o = o->Parent()) {
        Canvas* above = o->GetComponent<Canvas>();
        if (above != nullptr && above->IsActiveAndEnabled())
            root = above;
    }
    return root;
}

const Canvas* Canvas::SortingCanvas() const {
    const Canvas* canvas = this;
    // Climbs one enabled canvas at a time until one overrides sorting or none is left above. With
    // orders 5 (root), 3 (overriding) and 9 (plain) nested in that order, the innermost stops at
    // the middle canvas and sorts with 3.
    while (!canvas->_overrideSorting) {
        const Canvas* above = nullptr;
        for (const GameObject* o = canvas->GetGameObject()->Parent(); o != nullptr && above == nullptr; o = o->Parent()) {
            const Canvas* c = o->GetComponent<Canvas>();
            if (c != nullptr && c->IsActiveAndEnabled())
                above = c;
        }
        if (above == nullptr)
            break;
        canvas = above;
    }
    return canvas;
}

int Canvas::EffectiveSortingOrder() const { return SortingCanvas()->_sortingOrder; }

ICanvasCamera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    // The root's mode and camera decide, so a camera set on a nested canvas is not used here.
    if (root->_renderMode == RenderMode::ScreenSpaceOverlay)
        return nullptr;
    return root->_worldCamera;
}

void Canvas::Awake() {
    if (GetRectTransform() == nullptr)
        throw InvalidOperationException("Canvas on '" + GetGameObject()->Path() + "' needs a RectTransform");
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    RefreshPlacement();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

void Canvas::RefreshPlacement() {
    if (!IsActiveAndEnabled() || !IsRootCanvas())
        return;
    RectTransform* rect = GetRectTransform();
    const bool useCamera = _renderMode == RenderMode::ScreenSpaceCamera && _worldCamera != nullptr;
    // World-space canvases return before the scale factor is touched, so they keep the last one
    // stored.
    if (_renderMode == RenderMode::WorldSpace || rect == nullptr)
        return;
    const glm::vec2 screen = useCamera ? _worldCamera->PixelSize() : ScreenSize();
    const CanvasScaler* scaler = GetGameObject()->GetComponent<CanvasScaler>();
    _scaleFactor = scaler != nullptr && scaler->IsActiveAndEnabled() ? scaler->ComputeScaleFactor(screen) : 1.0f;
    // Written as a negation so that NaN is caught too; the factor divides the screen size below.
    if (!(_scaleFactor > 0.0f))
        _scaleFactor = 1.0f;
    glm::vec3 centre(screen * 0.5f, 0.0f);
    glm::quat rotation(1, 0, 0, 0);
    float worldPerCanvasUnit = _scaleFactor;
    if (useCamera) {
        centre = _worldCamera->ViewportToWorldPoint(glm::vec3(0.5f, 0.5f, _planeDistance));
        const glm::vec3 top = _worldCamera->ViewportToWorldPoint(glm::vec3(0.5f, 1.0f, _planeDistance));
        // Centre to top edge is half the plane's height. If the plane is 10 world units high on a
        // 2000 pixel screen with factor 2, one canvas unit is 10 / 2000 * 2 = 0.01, and the 1000
        // unit high rectangle spans 10 again.
        const float worldHeight = glm::length(top - centre) * 2.0f;
        rotation = _worldCamera->Rotation();
        worldPerCanvasUnit = screen.y > 0.0f ? worldHeight / screen.y * _scaleFactor : 1.0f;
    }
    const RectAnchoring anchoring{{0, 0}, {0, 0}, {0.5f, 0.5f}, rect->AnchoredPosition(), screen / _scaleFactor};
    rect->SetAnchoring(anchoring);
    const Transform* parent = rect->Parent();
    const glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
    // Local scale is relative to the parent, so the parent's world scale is divided out first.
    rect->SetLocalScale(glm::vec3(worldPerCanvasUnit) / parentScale);
    rect->SetPositionAndRotation(centre, rotation);
}

glm::vec2 Canvas::ScreenSize() { return SharedScreenSize(); }

void Canvas::SetScreenSize(glm::vec2 size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f))
        throw ArgumentException("Screen size must be above 0 on both axes");
    SharedScreenSize() = size;
    RefreshAll();
}

void Canvas::RefreshAll() {
    auto& canvases = Registry();
    for (size_t i = 0; i < canvases.size(); ++i)
        canvases[i]->RefreshPlacement();
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() { return Registry(); }

} // namespace Engine
