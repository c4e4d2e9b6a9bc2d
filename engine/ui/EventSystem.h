#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Handle.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/EventData.h"

namespace Engine {

/// Turns pointer input from the front end into UI events: each frame the front end reports every
/// pointer's screen position and whether it is pressed, and the event system raycasts the
/// canvases (topmost first, see CanvasWalk) and sends enter/exit, down/up/click and
/// begin-drag/drag/end-drag to the handler components of what was hit.
///
/// Multi-touch is off by default: only pointer 0 (the mouse, or the first touch) is processed.
/// Objects are tracked through handles, so a handler that destroys its object is safe.
class EventSystem {
public:
    static constexpr int MaxPointers = 10;

    EventSystem();

    /// Reports one pointer for this frame. A press starts when `pressed` turns true, ends when it
    /// turns false. Ignores pointer ids other than 0 while multi-touch is off.
    void ProcessPointer(int pointerId, glm::vec2 position, bool pressed);
    /// Pointer 0 (the primary pointer).
    void Process(glm::vec2 position, bool pressed) { ProcessPointer(0, position, pressed); }

    bool MultiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }
    /// Pixels a pressed pointer must move before a drag begins.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    /// The topmost raycast-target graphic under `screen`; false when nothing is hit.
    bool Raycast(glm::vec2 screen, RaycastResult& result);
    /// Every hit under `screen`, topmost first.
    void RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& results);
    /// Whether pointer `pointerId`'s last reported position is over a UI graphic.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    /// The last reported state of a pointer.
    glm::vec2 PointerPosition(int pointerId = 0) const;
    bool IsPointerPressed(int pointerId = 0) const;

private:
    struct PointerState {
        PointerEventData data;
        Handle<GameObject> press;
        Handle<GameObject> rawPress;
        Handle<GameObject> drag;
        Handle<GameObject> enter;
        bool known = false;
    };

    void Sync(PointerState& state);
    void ProcessPress(PointerState& state);
    void ProcessRelease(PointerState& state);
    void ProcessMove(PointerState& state, GameObject* target);
    void ProcessDrag(PointerState& state);
    static Handle<GameObject> HandleOf(GameObject* object);

    std::array<PointerState, MaxPointers> _pointers;
    std::vector<UiDrawItem> _items;
    bool _multiTouch = false;
    float _dragThreshold = 10.0f;
};

} // namespace Engine
