#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class NavMeshAgent;
class NavMeshWorld;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Combat {

class EnemyFlow;

/// Walks a creature over the navigation mesh with its agent, one move at a time, keeping clear of
/// the other enemies it is given while it walks. A newer move, StopMoveToTarget, the owner's Clear
/// and the agent's destruction end a move with cancellation. A move checks its arrival once per
/// frame (the per-frame update) and allocates nothing per frame; a walk (a move nobody awaits)
/// allocates nothing at all, so a follower may start one every frame. Main thread only.
class CreatureMotion : public World::WorldObjectComponentBase {
public:
    /// Below this horizontal distance a destination counts as reached.
    static constexpr float kReachedDistance = 0.01f;

    CreatureMotion() { RequestUpdates(Engine::UpdateKind::Update); }
    /// The authored agent; no move.
    CreatureMotion(const CreatureMotion& other) : WorldObjectComponentBase(other), _agent(other._agent) {
        RequestUpdates(Engine::UpdateKind::Update);
    }

    Engine::NavMeshAgent* Agent() const { return _agent; }
    /// Authoring, for creatures built by code.
    void SetAgent(Engine::NavMeshAgent* agent) { _agent = agent; }

    /// Walks to `destination`; completes on arrival. While it walks, the first of `enemies` within
    /// `nearbyAgentDistance` makes it step aside: to a mesh point sampled near a spot that far
    /// beyond it (plus a random offset up to that far), where the move then ends; with no such
    /// point the move ends where the creature stands. It also ends where the creature stands once
    /// the agent has no path left to follow (no path, or at rest at the end of a partial one).
    /// `enemies` is copied; the enemies must outlive the move, and the list may hold the creature
    /// itself (callers leave it out).
    Engine::Task<> MoveToTargetAsync(glm::vec3 destination, std::vector<EnemyFlow*> enemies, float nearbyAgentDistance);
    /// The same towards `target`'s position, with no enemies.
    Engine::Task<> MoveToTargetAsync(Engine::Transform* target);
    /// A move as MoveToTargetAsync makes, that nobody awaits: `enemies` (may be null) is not copied
    /// and must outlive the walk. On arrival the creature turns toward `endDirection` (a zero
    /// vector leaves its facing). Returns the walk's number (see MoveInFlight), 0 when the creature
    /// was there already and nothing walks.
    std::uint64_t Walk(glm::vec3 destination, const std::vector<EnemyFlow*>* enemies, float nearbyAgentDistance,
                       glm::vec3 endDirection);
    /// The number of the last move that arrived (0 before any).
    std::uint64_t LastArrived() const { return _lastArrived; }
    /// Ends the move in flight (its await ends cancelled), stops the agent and clears its path.
    void StopMoveToTarget();
    /// Moves started and moves re-aimed since the program began, all creatures together (the
    /// combat benchmark's counters).
    static std::uint64_t MovesStarted() { return _movesStarted; }
    static std::uint64_t MovesRetargeted() { return _movesRetargeted; }
    /// The number of the move in flight, 0 when none walks.
    std::uint64_t MoveInFlight() const { return _movementCts || _walk.active ? _moveNumber : 0; }
    /// Sends move `move` (still in flight) to `destination` instead, as a new move would, without
    /// making one (a walk keeps its end direction unless `endDirection` is given); false when that
    /// move has ended.
    bool Retarget(std::uint64_t move, glm::vec3 destination);
    bool Retarget(std::uint64_t move, glm::vec3 destination, glm::vec3 endDirection);

    /// The horizontal (x, z) distance from the agent to `destination` is below kReachedDistance.
    bool IsDestinationReached(const glm::vec3& destination) const;
    /// The length of the agent's path still ahead of it (never more than its corners' length); -1
    /// when there is no usable path.
    float GetRemainDistance() const;
    /// The sum of the distances between consecutive `corners`; -1 without corners, for an invalid
    /// path or while the path is computed. One corner gives 0.
    static float RemainDistance(std::span<const glm::vec3> corners, Engine::NavMeshPathStatus status, bool pending);

    /// Turns the agent's own rotation off and faces `direction` (a zero vector leaves the facing).
    void RotateTowards(const glm::vec3& direction);
    /// Turns the agent's own rotation off and faces `target`.
    void LookAt(Engine::Transform* target);
    void SetSpeed(float speed);
    /// Degrees per second.
    void SetRotateSpeed(float rotateSpeed);
    void SetAcceleration(float acceleration);
    /// The agent has a path, is not stopped and its path is not being computed.
    bool IsMoving() const;

    static const Engine::FieldList<CreatureMotion>& Fields();

protected:
    void OnInit() override;
    /// Enables the agent; when it stands on the mesh, stops it and clears its path.
    void OnRun() override;
    void OnClear() override;
    void OnDestroy() override;
    /// The walk's arrival check.
    void Update() override;

private:
    struct WalkState {
        bool active = false;
        const std::vector<EnemyFlow*>* enemies = nullptr;
        float nearbyAgentDistance = 0.0f;
        glm::vec3 endDirection{0.0f};
    };

    /// One frame's arrival check of a move; may give the agent a side point.
    bool CheckArrival(const std::vector<EnemyFlow*>* enemies, float nearbyAgentDistance);
    /// Ends the move in flight, awaited or not, without touching the agent.
    void EndMove();
    /// Sets the agent walking to `destination`; false when it is there already.
    bool StartAgent(glm::vec3 destination);
    /// Throws InvalidOperationException naming the creature when it has no agent.
    Engine::NavMeshAgent& RequireAgent() const;

    Engine::NavMeshAgent* _agent = nullptr;
    std::shared_ptr<Engine::NavMeshWorld> _navMesh;
    std::unique_ptr<Engine::CancellationTokenSource> _movementCts;
    std::uint64_t _moveNumber = 0;
    std::uint64_t _lastArrived = 0;
    WalkState _walk;
    static inline std::uint64_t _movesStarted = 0;
    static inline std::uint64_t _movesRetargeted = 0;
};

} // namespace Tarnvale::Gameplay::Combat
