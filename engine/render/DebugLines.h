#pragma once

#include <span>

#include <glm/glm.hpp>

#include "engine/ui/Color.h"

namespace Engine {

/// One line of the debug overlay, drawn for `secondsLeft` more seconds.
struct DebugLine {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    Color colour;
    float secondsLeft = 0.0f;
};

/// Lines drawn for a while as a development aid: the window draws them in debug builds only, and
/// they change nothing in play. The render system counts their time down on unscaled time.
class DebugLines {
public:
    /// Up to this many lines at once; further ones are dropped.
    static constexpr int Capacity = 256;

    static void DrawLine(const glm::vec3& a, const glm::vec3& b, const Color& colour, float seconds);
    static std::span<const DebugLine> Lines();
    /// Counts every line down by `unscaledDeltaTime` and drops the ended ones.
    static void Update(float unscaledDeltaTime);
    static void Clear();
};

} // namespace Engine
