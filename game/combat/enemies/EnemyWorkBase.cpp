/*
 * Gives enemy works their shared access to the enemy's flow, view, motion and death state, and
 * joins movement with the walk and idle animations. OnInit must run first, as the moves use the
 * pointers it fetches. Movement comes in two forms: tasks that are awaited to their end, and
 * numbered walks whose caller polls FinishWalk.
 */
#include "game/combat/enemies/EnemyWorkBase.h"

#include "engine/core/Exceptions.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/health/Die.h"
#include "game/interaction/animation/CreatureAnimations.h"

namespace Tarnvale::Gameplay::Combat {

void EnemyWorkBase::OnInit() {
    // The flow comes first because the other components are looked up on it.
    _flow = GetFlow<EnemyFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("The enemy work '" + GetGameObject()->Name() + "' is not on an enemy.");
    _view = _flow->Get<EnemyView>();
    _motion = _flow->Get<CreatureMotion>();
    _die = _flow->Get<Combat::Die>();
    _isPaused = false;
}

Engine::Task<> EnemyWorkBase::Execute(Engine::CancellationToken) { co_return; }

Engine::Task<bool> EnemyWorkBase::TryExecute(Engine::CancellationToken ct) {
    if (!CanExecute())
        co_return false;
    co_await Execute(ct);
    co_return true;
}

Engine::Task<> EnemyWorkBase::MoveToTargetAsync(glm::vec3 destination, const std::vector<EnemyFlow*>* enemies,
                                                float nearbyAgentDistance) {
    if (_motion->IsDestinationReached(destination))
        co_return;
    CreatureAnimations* animations = _view ? _view->Animations() : nullptr;
    if (animations)
        animations->PlayWalk();
    // Made outside the await: a temporary list inside it would be destroyed twice by the compiler.
    std::vector<EnemyFlow*> others;
    if (enemies)
        others = *enemies;
    Engine::Task<> move = _motion->MoveToTargetAsync(destination, std::move(others), nearbyAgentDistance);
    co_await move;
    if (animations)
        animations->PlayIdle();
}

Engine::Task<> EnemyWorkBase::MoveToTargetAsync(glm::vec3 destination, glm::vec3 endDirection,
                                                const std::vector<EnemyFlow*>* enemies, float nearbyAgentDistance,
                                                std::function<void()> action) {
    // A cancelled move leaves through the await, so neither the turn nor `action` happens;
    // `action` therefore runs only after an arrival.
    Engine::Task<> move = MoveToTargetAsync(destination, enemies, nearbyAgentDistance);
    co_await move;
    _motion->RotateTowards(endDirection);
    if (action)
        action();
}

std::uint64_t EnemyWorkBase::Walk(glm::vec3 destination, glm::vec3 endDirection, const std::vector<EnemyFlow*>* enemies,
                                  float nearbyAgentDistance) {
    // Already there, the creature just turns. The 0 tells the caller that there is no walk to
    // finish, and FinishWalk returns false for it.
    if (_motion->IsDestinationReached(destination)) {
        _motion->RotateTowards(endDirection);
        return 0;
    }
    if (_view && _view->Animations())
        _view->Animations()->PlayWalk();
    return _motion->Walk(destination, enemies, nearbyAgentDistance, endDirection);
}

bool EnemyWorkBase::FinishWalk(std::uint64_t walk) {
    // The answer stays true while `walk` is the last one to have arrived, so the caller has to
    // forget the number afterwards, as the follow loop does by resetting it to 0; otherwise idle
    // would be played again on each call.
    if (walk == 0 || _motion->LastArrived() != walk)
        return false;
    if (_view && _view->Animations())
        _view->Animations()->PlayIdle();
    return true;
}

void EnemyWorkBase::StopMoveToTarget(bool playIdle) {
    _motion->StopMoveToTarget();
    if (playIdle && _view && _view->Animations())
        _view->Animations()->PlayIdle();
}

void EnemyWorkBase::StopMoveToTarget(glm::vec3 endDirection, bool playIdle) {
    // The walk is stopped before the turn, so the creature turns from a standstill rather than
    // while still under way.
    _motion->StopMoveToTarget();
    _motion->RotateTowards(endDirection);
    if (playIdle && _view && _view->Animations())
        _view->Animations()->PlayIdle();
}

} // namespace Tarnvale::Gameplay::Combat
