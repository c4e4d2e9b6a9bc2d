#pragma once

namespace Tarnvale::Utils::Extensions {

/// Line point helpers, for any renderer with PositionCount / SetPositionCount / SetPosition.
struct LineRendererExtension {
    /// Writes the points in order, growing the count as needed, then trims the count to the
    /// number written.
    template <typename Renderer, typename Points>
    static void SetPointsFromEnumerable(Renderer& renderer, const Points& points) {
        int index = 0;
        for (const auto& point : points) {
            if (index >= renderer.PositionCount())
                renderer.SetPositionCount(index + 1);
            renderer.SetPosition(index, point);
            ++index;
        }
        if (renderer.PositionCount() > index)
            renderer.SetPositionCount(index);
    }
};

} // namespace Tarnvale::Utils::Extensions
