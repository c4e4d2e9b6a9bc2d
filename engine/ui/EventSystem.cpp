/*
 * Turns pointer reports into UI events. Each report raycasts the collected draw items, then runs
 * the press or release step, then enter and exit, then drag, on state kept per pointer id. Between
 * reports objects are held as handles, and Sync resolves them into the raw pointers of the event
 * data before handlers receive it. Both raycast methods refill one shared item list, so its
 * contents last only until the next raycast.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

namespace {

bool HasRaycaster(const Canvas* canvas) {
    if (canvas == nullptr)
        return false;
    const auto* raycaster = canvas->GetGameObject()->GetComponent<GraphicRaycaster>();
    return raycaster != nullptr && raycaster->IsActiveAndEnabled();
}

// Fills `result` when the item takes a raycast at `screen`.
bool HitTest(const UiDrawItem& item, glm::vec2 screen, RaycastResult& result) {
    const Graphic& graphic = *item.graphic;
    if (!graphic.RaycastTarget() || !HasRaycaster(item.canvas) || !CanvasGroup::AllowsRaycasts(graphic.GetGameObject()))
        return false;
    const RectTransform* rect = graphic.GetRectTransform();
    const ICanvasCamera* camera = item.canvas->EventCamera();
    // The screen point is projected onto the rectangle's plane and then brought into local space,
    // so the containment test also works for rotated or scaled rectangles.
    glm::vec3 world;
    if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screen, camera, world))
        return false;
    if (!rect->GetRect().Contains(glm::vec2(rect->InverseTransformPoint(world))))
        return false;
    result.gameObject = graphic.GetGameObject();
    result.screenPosition = screen;
    result.worldPosition = world;
    result.eventCamera = camera;
    result.sortingOrder = item.sortingOrder;
    result.depth = item.sequence;
    return true;
}

} // namespace

EventSystem::EventSystem() {
    for (int i = 0; i < MaxPointers; ++i)
        _pointers[i].data.pointerId = i;
}

Handle<GameObject> EventSystem::HandleOf(GameObject* object) {
    return object != nullptr ? object->GetHandle() : Handle<GameObject>();
}

bool EventSystem::Raycast(glm::vec2 screen, RaycastResult& result) {
    CanvasWalk::Collect(_items);
    // Items are collected in drawing order, so walking backwards meets the topmost one first.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it)
        if (HitTest(*it, screen, result))
            return true;
    // A miss wipes what an earlier hit left in the caller's result but keeps the queried position.
    result = RaycastResult{};
    result.screenPosition = screen;
    return false;
}

void EventSystem::RaycastAll(glm::vec2 screen, std::vector<RaycastResult>& results) {
    results.clear();
    CanvasWalk::Collect(_items);
    // One result can serve the whole loop: a successful HitTest writes all of its fields and a
    // failed one leaves it untouched.
    RaycastResult result;
    for (auto it = _items.rbegin(); it != _items.rend(); ++it)
        if (HitTest(*it, screen, result))
            results.push_back(result);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0 || pointerId >= MaxPointers)
        return false;
    // Relies on the object last entered by ProcessMove; no new ray is cast.
    return _pointers[pointerId].enter.Get() != nullptr;
}

glm::vec2 EventSystem::PointerPosition(int pointerId) const {
    if (pointerId < 0 || pointerId >= MaxPointers)
        return glm::vec2(0.0f);
    return _pointers[pointerId].data.position;
}

bool EventSystem::IsPointerPressed(int pointerId) const {
    if (pointerId < 0 || pointerId >= MaxPointers)
        return false;
    return _pointers[pointerId].data.pressed;
}

void EventSystem::Sync(PointerState& state) {
    state.data.pointerPress = state.press.Get();
    state.data.rawPointerPress = state.rawPress.Get();
    state.data.pointerDrag = state.drag.Get();
    state.data.pointerEnter = state.enter.Get();
}

void EventSystem::ProcessPointer(int pointerId, glm::vec2 position, bool pressed) {
    if (pointerId < 0 || pointerId >= MaxPointers || (!_multiTouch && pointerId != 0))
        return;
    PointerState& state = _pointers[pointerId];
    PointerEventData& data = state.data;
    // The first report has no earlier position, so its delta is zero instead of a jump from the
    // origin.
    data.delta = state.known ? position - data.position : glm::vec2(0.0f);
    data.position = position;
    state.known = true;
    Raycast(position, data.pointerCurrentRaycast);
    // Both edges compare against the previous report, so they must be taken before data.pressed is
    // overwritten.
    const bool pressStarted = pressed && !data.pressed;
    const bool pressEnded = !pressed && data.pressed;
    data.pressed = pressed;
    if (pressStarted)
        ProcessPress(state);
    if (pressEnded)
        ProcessRelease(state);
    // On a release this comes after the up and click handlers, which therefore still see the
    // previous pointerEnter. On a press ProcessPress has already made the move, so this call
    // normally finds nothing to change.
    ProcessMove(state, data.pointerCurrentRaycast.gameObject);
    if (pressed)
        ProcessDrag(state);
}

void EventSystem::ProcessPress(PointerState& state) {
    PointerEventData& data = state.data;
    GameObject* hit = data.pointerCurrentRaycast.gameObject;
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Entering first, so a press on a freshly reached object sees it hovered.
    ProcessMove(state, hit);
    state.rawPress = HandleOf(hit);
    // While the down handler runs, rawPointerPress is set but pointerPress is still null, because
    // the taker is recorded only after the call returns.
    Sync(state);
    GameObject* press =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (press == nullptr)
        press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    state.press = HandleOf(press);
    // The drag receiver is fixed at press time and stays the same wherever the pointer moves
    // afterwards.
    state.drag = HandleOf(ExecuteEvents::GetEventHandler<IDragHandler>(hit));
    Sync(state);
}

void EventSystem::ProcessRelease(PointerState& state) {
    PointerEventData& data = state.data;
    Sync(state);
    GameObject* press = state.press.Get();
    // Up goes to the object that took the press, even when the pointer is now over something else.
    if (press != nullptr)
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the pressed object to be the click handler found under the pointer now. With a
    // button whose label and icon have no handlers, pressing the label and releasing on the icon
    // both resolve to the button, so it is clicked.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject);
    if (press != nullptr && press == clickHandler && data.eligibleForClick && !press->IsDestroyed()) {
        Sync(state);
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    GameObject* drag = state.drag.Get();
    if (drag != nullptr && data.dragging) {
        Sync(state);
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Reset only after the end-drag call, whose handler still finds dragging true.
    data.eligibleForClick = false;
    data.dragging = false;
    state.press = {};
    state.rawPress = {};
    state.drag = {};
    Sync(state);
}

void EventSystem::ProcessMove(PointerState& state, GameObject* target) {
    PointerEventData& data = state.data;
    GameObject* old = state.enter.Get();
    if (old == target)
        return;
    // Exit and enter run on the objects below the nearest common ancestor only.
    GameObject* common = nullptr;
    // Walking up from the old object, the first ancestor also found above the target is the
    // nearest shared one. The inner break leaves one loop only; the outer condition ends the
    // other. If either object is null, nothing is shared and the whole chain is notified.
    for (GameObject* a = old; a != nullptr && common == nullptr; a = a->Parent())
        for (GameObject* b = target; b != nullptr; b = b->Parent())
            if (a == b) {
                common = a;
                break;
            }
    Sync(state);
    for (GameObject* o = old; o != nullptr && o != common; o = o->Parent())
        ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    state.enter = HandleOf(target);
    Sync(state);
    for (GameObject* o = target; o != nullptr && o != common; o = o->Parent())
        ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::ProcessDrag(PointerState& state) {
    PointerEventData& data = state.data;
    GameObject* drag = state.drag.Get();
    if (drag == nullptr)
        return;
    Sync(state);
    if (!data.dragging) {
        // The distance is measured from the press position, not from the last report. With a
        // threshold of 10, an offset of (6, 8) has length 10 and starts the drag, while (6, 7)
        // does not.
        if (glm::length(data.position - data.pressPosition) < _dragThreshold)
            return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after the call, so begin-drag handlers still see dragging as false.
        data.dragging = true;
    }
    // A drag taken by another object than the press cancels the press: no click follows.
    GameObject* press = state.press.Get();
    if (press != nullptr && press != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        // With the handle emptied, ProcessRelease sends no second up event.
        state.press = {};
    }
    // Resolved again because the begin-drag and up handlers may have destroyed the object.
    drag = state.drag.Get();
    if (drag == nullptr)
        return;
    Sync(state);
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

} // namespace Engine
