#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class RectTransform;

/// How a canvas is placed.
enum class RenderMode {
    ScreenSpaceOverlay, ///< drawn over everything; world units are screen pixels on z = 0
    ScreenSpaceCamera,  ///< a plane `PlaneDistance` in front of its camera, filling the screen
    WorldSpace,         ///< a rectangle in the world, placed like any object
};

/// Extra vertex data a canvas hands its graphics' shaders (flags; the renderer reads them).
enum class CanvasShaderChannels : unsigned {
    None = 0,
    TexCoord1 = 1,
    TexCoord2 = 2,
    TexCoord3 = 4,
    Normal = 8,
    Tangent = 16,
    All = 31,
};

/// The root of a UI tree, or a nested canvas that sorts on its own (override sorting).
///
/// Needs a RectTransform on its object. A root canvas in a screen-space mode drives its own
/// rectangle: size = screen size / scale factor, placed over the screen, scale = the factor (from a
/// CanvasScaler on the same object, else 1). Enabled canvases are kept in a registry that the event
/// system and the renderer walk; a canvas leaves it when disabled.
class Canvas : public Component {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<Canvas>& Fields();
    Canvas() = default;
    Canvas(const Canvas& other);
    /// Leaves the registry even when its scene is torn down without disable hooks.
    ~Canvas() override;

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    /// The camera of a screen-space-camera canvas, and the event camera of a world-space one. Not
    /// owned; the owner clears it before the camera goes. A screen-space-camera canvas without a
    /// camera behaves as an overlay.
    ICanvasCamera* WorldCamera() const { return _worldCamera; }
    void SetWorldCamera(ICanvasCamera* camera);
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// A nested canvas with override sorting uses its own sorting order instead of its parent's.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    CanvasShaderChannels AdditionalShaderChannels() const { return _shaderChannels; }
    void SetAdditionalShaderChannels(CanvasShaderChannels channels) { _shaderChannels = channels; }

    /// True when no enabled canvas sits above this one.
    bool IsRootCanvas() const;
    /// The top canvas of this tree (itself for a root).
    Canvas* RootCanvas() const;
    /// The sorting order the canvas draws with: its own for a root or with override sorting,
    /// otherwise its parent canvas's.
    int EffectiveSortingOrder() const;
    /// The canvas that decides this one's sorting (itself, or the nearest sorting canvas above).
    const Canvas* SortingCanvas() const;
    /// The camera used to map screen points to this canvas: none for overlay, else the camera.
    ICanvasCamera* EventCamera() const;
    /// The scale factor in use (the scaler's, for a root canvas).
    float ScaleFactor() const { return _scaleFactor; }
    /// The canvas's own rectangle transform.
    RectTransform* GetRectTransform() const;

    /// Re-places a screen-space root canvas for the current screen and camera.
    void RefreshPlacement();

    /// The size of the screen in pixels, shared by every overlay canvas (portrait phone by default).
    static glm::vec2 ScreenSize();
    /// Sets the screen size and re-places every root canvas.
    static void SetScreenSize(glm::vec2 size);
    /// Re-places every root canvas (after cameras moved); the front end calls it before drawing.
    static void RefreshAll();
    /// The enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& ActiveCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    ICanvasCamera* _worldCamera = nullptr;
    float _planeDistance = 100.0f;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    CanvasShaderChannels _shaderChannels = CanvasShaderChannels::None;
    float _scaleFactor = 1.0f;
};

} // namespace Engine
