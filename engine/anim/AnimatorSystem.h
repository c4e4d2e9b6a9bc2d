#pragma once

#include <vector>

#include "engine/async/PlayerLoop.h"

namespace Engine {

class Animator;

/// Advances every enabled Animator once per frame at the Update timing, after the scripts'
/// Update (PlayerLoopOrder::Animators), by the scaled delta (or the unscaled one for animators in
/// UnscaledTime mode). Animators join the current system when they are enabled and leave it when
/// disabled or destroyed. Current(): set by whoever owns the frame loop; main thread only.
class AnimatorSystem : public IPlayerLoopSystem {
public:
    AnimatorSystem() = default;
    ~AnimatorSystem() override;

    static AnimatorSystem* TryCurrent() noexcept;
    /// Sets the system new animators join and returns the previous one.
    static AnimatorSystem* SetCurrent(AnimatorSystem* system) noexcept;

    void Attach(PlayerLoop& loop);
    void Detach();

    /// Advances the animators by the given deltas (the loop calls it through OnPlayerLoop).
    void Update(float deltaTime, float unscaledDeltaTime);
    void Add(Animator* animator);
    void Remove(Animator* animator);
    int Count() const;

    void OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) override;

private:
    std::vector<Animator*> _animators;
    PlayerLoop* _loop = nullptr;
    int _updating = 0;
    bool _needsCompact = false;
};

} // namespace Engine
