/*
 * Finds widgets under the active root canvases and feeds pointer positions to the event system to
 * imitate clicks and drags. A path is resolved to an object, then to a point in its rectangle,
 * then to a screen point. The input methods send that point as up, down and up states in order, so
 * each gesture starts and ends with the pointer released.
 */
#include "engine/ui/UiTestDriver.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

namespace {

// A partial path has to start at a name boundary: "Panel/Close" matches "Root/Panel/Close" because
// the character before it is '/', but not "Root/SidePanel/Close". The size check keeps that index
// from going below zero.
bool Matches(const GameObject& object, std::string_view path) {
    if (object.Name() == path)
        return true;
    const std::string full = object.Path();
    if (full == path)
        return true;
    return full.size() > path.size() && full.compare(full.size() - path.size(), path.size(), path) == 0 &&
           full[full.size() - path.size() - 1] == '/';
}

GameObject* Search(GameObject& object, std::string_view path) {
    if (Matches(object, path))
        return &object;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (GameObject* found = Search(*object.ChildAt(i), path))
            return found;
    return nullptr;
}

// Nested canvases are skipped as starting points because the search from their root walks down
// through them.
GameObject* TryFind(std::string_view path) {
    for (Canvas* canvas : Canvas::ActiveCanvases())
        if (canvas->IsRootCanvas())
            if (GameObject* found = Search(*canvas->GetGameObject(), path))
                return found;
    return nullptr;
}

} // namespace

GameObject& UiTestDriver::Find(std::string_view path) const {
    GameObject* found = TryFind(path);
    if (found == nullptr)
        throw KeyNotFoundException("No UI object '" + std::string(path) + "' under the enabled canvases");
    return *found;
}

bool UiTestDriver::Exists(std::string_view path) const { return TryFind(path) != nullptr; }

glm::vec2 UiTestDriver::ScreenPoint(std::string_view path, glm::vec2 normalized) const {
    GameObject& object = Find(path);
    if (!object.ActiveInHierarchy())
        throw InvalidOperationException("UI object '" + object.Path() + "' is not active");
    const auto* rect = dynamic_cast<const RectTransform*>(object.GetTransform());
    if (rect == nullptr)
        throw InvalidOperationException("UI object '" + object.Path() + "' has no RectTransform");
    const Rect local = rect->GetRect();
    // For a rectangle with minimum (-50, -20) and size (100, 40), normalized (0.5, 0.5) gives
    // local (0, 0) and (1, 1) gives (50, 20).
    const glm::vec3 point(local.Min() + local.Size() * normalized, 0.0f);
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    const ICanvasCamera* camera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    return RectTransformUtility::WorldToScreenPoint(camera, rect->TransformPoint(point));
}

GameObject* UiTestDriver::Click(std::string_view path) { return ClickAt(ScreenPoint(path)); }

GameObject* UiTestDriver::ClickAt(glm::vec2 screen) {
    _events.Process(screen, false);
    _events.Process(screen, true);
    RaycastResult hit;
    // Looks up the target while the pointer is still down, because handlers run by the release may
    // move or hide it.
    _events.Raycast(screen, hit);
    _events.Process(screen, false);
    return hit.gameObject;
}

void UiTestDriver::Drag(std::string_view path, glm::vec2 from, glm::vec2 to, int steps) {
    // Both points are computed before any input is sent, so a widget that moves during the drag
    // does not shift the destination.
    DragScreen(ScreenPoint(path, from), ScreenPoint(path, to), steps);
}

void UiTestDriver::DragScreen(glm::vec2 from, glm::vec2 to, int steps) {
    // With fewer than one step the loop would send no held move before the release.
    if (steps < 1)
        steps = 1;
    _events.Process(from, false);
    _events.Process(from, true);
    // Four steps from x 0 to x 100 send 25, 50, 75 and 100, so the last held move is already at
    // the destination.
    for (int i = 1; i <= steps; ++i)
        _events.Process(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), true);
    _events.Process(to, false);
}

} // namespace Engine
