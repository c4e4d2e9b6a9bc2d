#pragma once

#include <glm/glm.hpp>

namespace Engine {

class GameObject;
class ICanvasCamera;

/// What a pointer raycast hit: the topmost graphic's object, where, and by which camera.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    glm::vec2 screenPosition{0.0f};
    glm::vec3 worldPosition{0.0f};
    const ICanvasCamera* eventCamera = nullptr;
    int sortingOrder = 0;
    int depth = 0;
};

/// The state of one pointer, handed to every handler of one event.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object that took the press (the down handler, or the click handler if none).
    GameObject* pointerPress = nullptr;
    /// The object hit when the press began, handler or not.
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    GameObject* pointerEnter = nullptr;
    bool eligibleForClick = false;
    bool dragging = false;
    bool pressed = false;
    /// The camera that maps this pointer to the pressed canvas (null for overlay).
    const ICanvasCamera* PressEventCamera() const { return pointerPressRaycast.eventCamera; }
    const ICanvasCamera* EnterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
};

/// Receivers of pointer events; a component implements the ones it wants. Events go to the first
/// object, from the hit object upwards, that has an enabled handler of that kind.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

} // namespace Engine
