#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "engine/rx/IDisposable.h"

namespace Engine {
class Animator;
class PlayerLoop;
} // namespace Engine

namespace Tarnvale::Gameplay::Interaction {

/// A development aid for tuning walk speeds against walk clips: measures how far the animator's
/// object moves during one loop of its layer-0 "Walk" state, marks both ends with a cube and logs
/// "#walk distance: <metres>". One measurement per start. The game constructs none.
class MonitorAnimDistance final : public Engine::IDisposable {
public:
    /// `loop` null: the current player loop at start.
    explicit MonitorAnimDistance(Engine::Animator* animator, Engine::PlayerLoop* loop = nullptr);
    ~MonitorAnimDistance() override;

    void StartMonitoringAnimationLoop();
    /// The last measured distance, if one loop was seen since construction.
    std::optional<float> LastDistance() const { return _lastDistance; }
    void Dispose() override;

private:
    void OnFrame();
    void OnAnimationLoop();

    Engine::Animator* _animator;
    Engine::PlayerLoop* _loop;
    glm::vec3 _startPoint{0.0f};
    Engine::DisposablePtr _animationLoopSubscription;
    float _lastLoop = 0.0f;
    bool _firstPass = true;
    std::optional<float> _lastDistance;
};

} // namespace Tarnvale::Gameplay::Interaction
