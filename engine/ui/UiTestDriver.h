#pragma once

#include <string_view>

#include <glm/vec2.hpp>

namespace Engine {

class EventSystem;
class GameObject;

/// Drives the UI from tests the way a finger would: widgets are found by path or name under the
/// enabled canvases, and pressed, clicked or dragged by sending pointer input through the event
/// system at their screen positions, so sorting, canvas groups and raycast targets all apply.
/// Uses pointer 0; the driver owns nothing.
class UiTestDriver {
public:
    explicit UiTestDriver(EventSystem& events) : _events(events) {}

    /// The object whose scene path is `path` ("Root/Panel/CloseButton"), or whose path ends with
    /// it, or whose name is it; the first in canvas and hierarchy order. Throws KeyNotFoundException
    /// naming the path when there is none.
    GameObject& Find(std::string_view path) const;
    /// Whether Find would succeed.
    bool Exists(std::string_view path) const;
    /// The screen point of a position inside the widget's rectangle (0,0 bottom left, 1,1 top
    /// right; may lie outside). Throws InvalidOperationException for an inactive widget.
    glm::vec2 ScreenPoint(std::string_view path, glm::vec2 normalized = {0.5f, 0.5f}) const;

    /// Presses and releases at the widget's centre; returns what the pointer hit (null: nothing),
    /// which need not be the widget when something covers it.
    GameObject* Click(std::string_view path);
    /// Presses and releases at a screen point; returns what was hit.
    GameObject* ClickAt(glm::vec2 screen);
    /// Presses at `from` and moves to `to` in `steps` moves, then releases; positions are
    /// normalised in the widget's rectangle.
    void Drag(std::string_view path, glm::vec2 from, glm::vec2 to, int steps = 8);
    /// The same with screen points.
    void DragScreen(glm::vec2 from, glm::vec2 to, int steps = 8);

private:
    EventSystem& _events;
};

} // namespace Engine
