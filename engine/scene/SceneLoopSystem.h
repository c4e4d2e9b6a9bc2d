#pragma once

#include "engine/async/PlayerLoop.h"

namespace Engine {

class SceneManager;

/// Hooks a SceneManager into the frame loop: Start pending components then Update at the Update
/// timing, FixedUpdate at each fixed step, LateUpdate at the last pre-late-update timing (all at
/// the scripts order), and the end-of-frame destroys and unloads at the post-late-update timing
/// just before rendering. Registers itself on construction; destroying it removes it.
class SceneLoopSystem : public IPlayerLoopSystem {
public:
    /// Order of the end-of-frame work at the post-late-update timing: before rendering.
    static constexpr int EndOfFrameOrder = PlayerLoopOrder::Render - 1;

    SceneLoopSystem(PlayerLoop& loop, SceneManager& scenes);
    ~SceneLoopSystem() override;

    void OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) override;

private:
    PlayerLoop& _loop;
    SceneManager& _scenes;
};

} // namespace Engine
