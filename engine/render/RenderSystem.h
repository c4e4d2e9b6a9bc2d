#pragma once

#include "engine/async/PlayerLoop.h"

namespace Engine {

/// Puts the render model on the frame loop: at the last pre-late-update timing, after the
/// scripts' LateUpdate, it simulates particle systems and trails by the scaled delta, then
/// updates every enabled camera brain (scaled delta, or unscaled for brains that ignore the time
/// scale), so the picture drawn at the post-late-update timing sees this frame's cameras.
/// Registers itself on construction; destroying it removes it.
class RenderSystem : public IPlayerLoopSystem {
public:
    /// After the scripts' LateUpdate (order 0) at the same timing.
    static constexpr int Order = PlayerLoopOrder::Render;

    explicit RenderSystem(PlayerLoop& loop);
    ~RenderSystem() override;

    /// One frame of the model with explicit deltas (tests step it without a loop).
    static void Update(float deltaTime, float unscaledDeltaTime);

    void OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) override;

private:
    PlayerLoop& _loop;
};

} // namespace Engine
