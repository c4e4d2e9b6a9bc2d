#pragma once

#include "engine/async/PlayerLoop.h"

namespace Engine {

/// Advances every enabled PlayableDirector once per frame at the Update timing, beside the
/// animators (PlayerLoopOrder::Animators), with the loop's scaled and unscaled deltas.
/// Registers itself on construction; destroying it removes it.
class TimelineSystem : public IPlayerLoopSystem {
public:
    static constexpr int Order = PlayerLoopOrder::Animators + 10;

    explicit TimelineSystem(PlayerLoop& loop);
    ~TimelineSystem() override;

    /// One frame of every director (tests call it without a loop).
    static void Update(float deltaTime, float unscaledDeltaTime);

    void OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) override;

private:
    PlayerLoop& _loop;
};

} // namespace Engine
