/*
 * Keeps timed debug lines in one fixed static array whose first s_count entries are the current
 * ones. DrawLine appends, Update closes the gaps left by ended lines, and Lines exposes the used
 * part without copying.
 */
#include "engine/render/DebugLines.h"

#include <array>

namespace Engine {

namespace {
// A fixed store, so drawing and counting down never allocate.
std::array<DebugLine, DebugLines::Capacity> s_lines;
int s_count = 0;
} // namespace

void DebugLines::DrawLine(const glm::vec3& a, const glm::vec3& b, const Color& colour, float seconds) {
    // Written as a negated test so a NaN duration is dropped too.
    if (s_count >= Capacity || !(seconds > 0.0f))
        return;
    s_lines[static_cast<size_t>(s_count++)] = DebugLine{a, b, colour, seconds};
}

std::span<const DebugLine> DebugLines::Lines() { return {s_lines.data(), static_cast<size_t>(s_count)}; }

void DebugLines::Update(float unscaledDeltaTime) {
    int kept = 0;
    for (int i = 0; i < s_count; ++i) {
        DebugLine line = s_lines[static_cast<size_t>(i)];
        line.secondsLeft -= unscaledDeltaTime;
        // Compacts in place and keeps the order; kept never passes i, so no unread line is
        // overwritten.
        if (line.secondsLeft > 0.0f)
            s_lines[static_cast<size_t>(kept++)] = line;
    }
    s_count = kept;
}

void DebugLines::Clear() { s_count = 0; }

} // namespace Engine
