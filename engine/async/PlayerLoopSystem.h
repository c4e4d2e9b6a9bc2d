#pragma once

#include <cstdint>

namespace Engine {

/// The points of a frame where systems run and waiting tasks resume, in frame order.
enum class PlayerLoopTiming : std::uint8_t {
    FixedUpdate = 0,       ///< once per fixed step (zero or more per frame)
    Update = 1,            ///< once per frame: scripts, then yields, delays, wait-until, main-thread returns
    LastPreLateUpdate = 2, ///< once per frame after Update: the late update of scripts
    PostLateUpdate = 3,    ///< once per frame, last: rendering of the window
};
inline constexpr int kPlayerLoopTimingCount = 4;

/// Suggested system orders, so facilities that share a timing agree on their sequence. Lower runs first;
/// equal orders run in registration order.
namespace PlayerLoopOrder {
inline constexpr int Scripts = 0;     ///< scene components (Start/Update, FixedUpdate, LateUpdate)
inline constexpr int Physics = 100;   ///< FixedUpdate: the physics step and its trigger events
inline constexpr int Tweens = 200;    ///< tweens (scaled, unscaled and fixed)
inline constexpr int Animators = 300; ///< animators and timelines
inline constexpr int Render = 1000;   ///< PostLateUpdate: cameras and the window
} // namespace PlayerLoopOrder

class PlayerLoop;

/// A facility that hooks into the frame (scene, physics, tweens, animators, rendering). Derive from it
/// and register with PlayerLoop::AddSystem once per timing you need; the links live inside this object,
/// so registering allocates nothing. Destroying the system removes it from every loop.
class IPlayerLoopSystem {
public:
    virtual ~IPlayerLoopSystem();

    /// Called at each run of a timing the system was added for (for FixedUpdate: once per fixed step).
    virtual void OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) = 0;

protected:
    IPlayerLoopSystem() = default;
    IPlayerLoopSystem(const IPlayerLoopSystem&) = delete;
    IPlayerLoopSystem& operator=(const IPlayerLoopSystem&) = delete;

private:
    friend class PlayerLoop;
    struct Link {
        IPlayerLoopSystem* prev = nullptr;
        IPlayerLoopSystem* next = nullptr;
        PlayerLoop* loop = nullptr;
        int order = 0;
        std::uint64_t firstRun = 0;
    };
    Link _links[kPlayerLoopTimingCount];
};

} // namespace Engine
