#pragma once

namespace Engine {

class RectTransform;

/// Runs the layout pass over a subtree at once.
class LayoutRebuilder {
public:
    /// Over the active objects under and including `rect`: horizontal inputs children first, then
    /// horizontal controllers parents first (self-sizing ones before groups), then the same for
    /// the vertical axis, so heights can depend on the widths just set.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

} // namespace Engine
