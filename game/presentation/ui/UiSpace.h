#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Canvas;
class ICanvasCamera;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {

/// World points on the UI canvas.
struct UiSpace {
    /// The world point projected by `worldCamera` to a screen point, then taken into the local
    /// space of the canvas's rectangle (through the canvas's own camera; none for an overlay).
    static glm::vec2 WorldToUiSpace(const Engine::ICanvasCamera& worldCamera, const Engine::Canvas& canvas,
                                    const glm::vec3& world);
};

} // namespace Tarnvale::Gameplay::Ui
