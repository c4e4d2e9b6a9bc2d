#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/combat/weapons/WeaponAgent.h"

namespace Tarnvale::Gameplay::Combat {

class CreatureMotion;
class Die;
class EnemyFlow;
class EnemyView;

/// One thing an enemy can do; its flow runs the first of its works that can execute, one at a
/// time. Pausing stops the work's own search and following; moves asked from outside still run.
class EnemyWorkBase : public WeaponAgentBase {
public:
    virtual bool CanExecute() { return true; }
    virtual Engine::Task<> Execute(Engine::CancellationToken ct);

    /// False at once when the work cannot execute; otherwise its execution, then true.
    Engine::Task<bool> TryExecute(Engine::CancellationToken ct);

    /// Walks to `destination` (walk animation, then idle), keeping clear of `enemies` (may be null)
    /// within `nearbyAgentDistance`; at once when already there. A superseded or stopped move ends
    /// cancelled.
    Engine::Task<> MoveToTargetAsync(glm::vec3 destination, const std::vector<EnemyFlow*>* enemies, float nearbyAgentDistance);
    /// As above, then turns toward `endDirection` and calls `action` (may be empty).
    Engine::Task<> MoveToTargetAsync(glm::vec3 destination, glm::vec3 endDirection, const std::vector<EnemyFlow*>* enemies,
                                     float nearbyAgentDistance, std::function<void()> action);
    /// As above with no task (nothing allocated, nobody awaits it): the walk animation now, and on
    /// arrival a turn toward `endDirection`; the idle animation is the caller's, see FinishWalk.
    /// Returns the walk's number, 0 when already there (the creature then only turns).
    std::uint64_t Walk(glm::vec3 destination, glm::vec3 endDirection, const std::vector<EnemyFlow*>* enemies,
                       float nearbyAgentDistance);
    /// For walk `walk`, once it has arrived: plays the idle animation and returns true.
    bool FinishWalk(std::uint64_t walk);
    void StopMoveToTarget(bool playIdle);
    void StopMoveToTarget(glm::vec3 endDirection, bool playIdle);

    void Pause(bool paused) { _isPaused = paused; }
    bool IsPaused() const { return _isPaused; }

    EnemyFlow* Flow() const { return _flow; }
    EnemyView* View() const { return _view; }
    CreatureMotion* Motion() const { return _motion; }
    Combat::Die* GetDie() const { return _die; }

protected:
    EnemyWorkBase() = default;
    EnemyWorkBase(const EnemyWorkBase& other) : WeaponAgentBase(other) {}

    /// Throws InvalidOperationException when the owner is no EnemyFlow.
    void OnInit() override;

private:
    EnemyFlow* _flow = nullptr;
    EnemyView* _view = nullptr;
    CreatureMotion* _motion = nullptr;
    Combat::Die* _die = nullptr;
    bool _isPaused = false;
};

} // namespace Tarnvale::Gameplay::Combat
