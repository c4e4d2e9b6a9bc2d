#pragma once

#include <utility>

namespace Engine {
class Canvas;
class GameObject;
class GraphicRaycaster;
} // namespace Engine

namespace Tarnvale::Utils::Extensions {

/// Canvas helpers for UI objects.
struct CanvasExtension {
    /// Gives `uiObject` a canvas of its own (every shader channel, override sorting at
    /// `sortingOrder`) and a raycaster. Throws InvalidOperationException "there is already a
    /// Canvas" and adds nothing when the object has one.
    static std::pair<Engine::Canvas*, Engine::GraphicRaycaster*> AddUICanvasSorting(Engine::GameObject& uiObject,
                                                                                   int sortingOrder);
};

} // namespace Tarnvale::Utils::Extensions
