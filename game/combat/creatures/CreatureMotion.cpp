#include "game/combat/creatures/CreatureMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/DestroyCancellationTrigger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/interaction/navigation/NavMeshAgentExtension.h"

namespace Tarnvale::Gameplay::Combat {

using Interaction::NavAgentView;
using Interaction::NavMeshAgentExtension;
using Utils::CancellationTokenSourceExtension::CancelThenDispose;

namespace {
constexpr float kSameSpot = 0.00001f;
}

const Engine::FieldList<CreatureMotion>& CreatureMotion::Fields() {
    static const Engine::FieldList<CreatureMotion> fields =
        Engine::FieldList<CreatureMotion>("CreatureMotion").Field("_agent", &CreatureMotion::_agent);
    return fields;
}

Engine::NavMeshAgent& CreatureMotion::RequireAgent() const {
    if (!_agent)
        throw Engine::InvalidOperationException("Creature '" + GetGameObject()->Name() + "' has no navigation agent.");
    return *_agent;
}

void CreatureMotion::OnInit() { _navMesh = GetFlow()->Resolve<Engine::NavMeshWorld>(); }

void CreatureMotion::OnRun() {
    Engine::NavMeshAgent& agent = RequireAgent();
    agent.SetEnabled(true);
    if (agent.IsOnNavMesh()) {
        agent.SetIsStopped(true);
        agent.ResetPath();
    }
}

void CreatureMotion::OnClear() { EndMove(); }

void CreatureMotion::OnDestroy() {
    // A move refers to this component: it must not outlive it.
    OnClear();
}

Engine::Task<> CreatureMotion::MoveToTargetAsync(Engine::Transform* target) {
    if (!target)
        throw Engine::ArgumentNullException("target");
    return MoveToTargetAsync(target->Position(), {}, 0.0f);
}

Engine::Task<> CreatureMotion::MoveToTargetAsync(glm::vec3 destination, std::vector<EnemyFlow*> enemies,
                                                 float nearbyAgentDistance) {
    EndMove();
    if (!StartAgent(destination))
        co_return;

    _movementCts = std::make_unique<Engine::CancellationTokenSource>(Engine::CancellationTokenSource::CreateLinkedTokenSource(
        Engine::GetCancellationTokenOnDestroy(_agent), Engine::CancellationToken::None()));
    Engine::CancellationTokenSource* own = _movementCts.get();
    const std::uint64_t number = ++_moveNumber;
    auto arrived = [this, &enemies, nearbyAgentDistance] { return CheckArrival(&enemies, nearbyAgentDistance); };
    co_await Engine::WaitUntil(arrived, own->Token());
    _lastArrived = number;
    if (_movementCts.get() == own) {
        auto move = std::move(_movementCts);
        CancelThenDispose(move);
    }
}

std::uint64_t CreatureMotion::Walk(glm::vec3 destination, const std::vector<EnemyFlow*>* enemies, float nearbyAgentDistance,
                                   glm::vec3 endDirection) {
    EndMove();
    if (!StartAgent(destination)) {
        RotateTowards(endDirection);
        return 0;
    }
    _walk = {true, enemies, nearbyAgentDistance, endDirection};
    return ++_moveNumber;
}

void CreatureMotion::Update() {
    if (!_walk.active || !CheckArrival(_walk.enemies, _walk.nearbyAgentDistance))
        return;
    _walk.active = false;
    _lastArrived = _moveNumber;
    RotateTowards(_walk.endDirection);
}

bool CreatureMotion::StartAgent(glm::vec3 destination) {
    Engine::NavMeshAgent& agent = RequireAgent();
    ++_movesStarted;
    agent.SetUpdateRotation(true);
    agent.SetIsStopped(false);
    agent.SetDestination(destination);
    return !NavMeshAgentExtension::IsDestinationReached(agent, 0.0f);
}

void CreatureMotion::EndMove() {
    if (auto move = std::move(_movementCts))
        CancelThenDispose(move);
    _walk.active = false;
}

bool CreatureMotion::CheckArrival(const std::vector<EnemyFlow*>* enemies, float nearbyAgentDistance) {
    Engine::NavMeshAgent& agent = *_agent;
    const NavAgentView view = NavAgentView::Of(agent);
    if (NavMeshAgentExtension::IsDestinationReached(view, 0.0f))
        return true;
    // Nothing left to walk (no path at all, or at rest at the end of a partial one): a move that
    // can never arrive ends where the creature stands instead of waiting for ever.
    if (!agent.HasPath() && !agent.PathPending())
        return true;
    if (!enemies)
        return false;

    // Every walker reads every listed enemy each frame: their positions come from this frame's
    // snapshot rather than from their transforms' chains.
    const glm::vec3 own = view.Position;
    const float reach = nearbyAgentDistance * nearbyAgentDistance;
    const EnemyFlow* nearby = nullptr;
    glm::vec3 enemyPosition(0.0f);
    for (const EnemyFlow* enemy : *enemies) {
        enemyPosition = enemy->FramePosition();
        const glm::vec3 d = enemyPosition - own;
        if (glm::dot(d, d) <= reach) {
            nearby = enemy;
            break;
        }
    }
    if (!nearby)
        return false;

    const glm::vec3 fromEnemy = own - enemyPosition;
    const float distance = glm::length(fromEnemy);
    const glm::vec3 away = distance <= kSameSpot ? glm::vec3(0.0f) : fromEnemy / distance;
    const glm::vec3 candidate = own + away * nearbyAgentDistance +
                                Utils::Random::EngineRandom::InsideUnitSphere() * nearbyAgentDistance;
    Engine::NavMeshHit hit;
    if (_navMesh && _navMesh->SamplePosition(candidate, nearbyAgentDistance, Engine::NavMeshAreas::AllAreas, hit)) {
        // The first destination is dropped: the move now ends at the side point.
        agent.SetDestination(hit.position);
        return false;
    }
    return true;
}

void CreatureMotion::StopMoveToTarget() {
    EndMove();
    Engine::NavMeshAgent& agent = RequireAgent();
    agent.SetIsStopped(true);
    agent.ResetPath();
}

bool CreatureMotion::Retarget(std::uint64_t move, glm::vec3 destination, glm::vec3 endDirection) {
    if (!Retarget(move, destination))
        return false;
    _walk.endDirection = endDirection;
    return true;
}

bool CreatureMotion::Retarget(std::uint64_t move, glm::vec3 destination) {
    if (move == 0 || move != MoveInFlight())
        return false;
    ++_movesRetargeted;
    Engine::NavMeshAgent& agent = RequireAgent();
    agent.SetUpdateRotation(true);
    agent.SetIsStopped(false);
    agent.SetDestination(destination);
    return true;
}

bool CreatureMotion::IsDestinationReached(const glm::vec3& destination) const {
    const glm::vec3 position = RequireAgent().GetTransform()->Position();
    return glm::length(glm::vec2(position.x - destination.x, position.z - destination.z)) < kReachedDistance;
}

float CreatureMotion::RemainDistance(std::span<const glm::vec3> corners, Engine::NavMeshPathStatus status, bool pending) {
    if (corners.empty() || status == Engine::NavMeshPathStatus::Invalid || pending)
        return -1.0f;
    float distance = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        distance += glm::distance(corners[i - 1], corners[i]);
    return distance;
}

float CreatureMotion::GetRemainDistance() const {
    const Engine::NavMeshAgent& agent = RequireAgent();
    const float planned = RemainDistance(agent.Path().Corners(), agent.PathStatus(), agent.PathPending());
    // The agent's path keeps the corners it was planned with; what is left is measured from where
    // the agent stands now, or a follower would never come within its stoppage distance.
    if (planned <= 0 || !agent.HasPath())
        return planned;
    return std::min(planned, agent.RemainingDistance());
}

void CreatureMotion::RotateTowards(const glm::vec3& direction) {
    Engine::NavMeshAgent& agent = RequireAgent();
    agent.SetUpdateRotation(false);
    if (glm::dot(direction, direction) > 1e-12f)
        agent.GetTransform()->SetRotation(Engine::Rotation::LookRotation(direction));
}

void CreatureMotion::LookAt(Engine::Transform* target) {
    Engine::NavMeshAgent& agent = RequireAgent();
    agent.SetUpdateRotation(false);
    if (target)
        agent.GetTransform()->LookAt(target->Position());
}

void CreatureMotion::SetSpeed(float speed) { RequireAgent().SetSpeed(speed); }
void CreatureMotion::SetRotateSpeed(float rotateSpeed) { RequireAgent().SetAngularSpeed(rotateSpeed); }
void CreatureMotion::SetAcceleration(float acceleration) { RequireAgent().SetAcceleration(acceleration); }

bool CreatureMotion::IsMoving() const {
    const Engine::NavMeshAgent& agent = RequireAgent();
    return agent.HasPath() && !agent.IsStopped() && !agent.PathPending();
}

} // namespace Tarnvale::Gameplay::Combat
