/*
 * Moves an object along a planned path on a navigation mesh. Locate ties the agent to a mesh, a
 * polygon and a world version, and SetDestination plans from there. Each Tick renews that tie if
 * needed, eases the velocity towards a wanted one, moves the agent, and lets ConstrainToMesh bring
 * it back to the surface before the transform is written. The mesh pointer is used only while the
 * version matches the world's, so after a change Locate has to run first.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Resolver.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
constexpr float ArriveEpsilon = 1.0e-3f;
// Tick ignores smaller gaps between the transform and the agent's own position; a larger one
// counts as a move from outside.
constexpr float MovedEpsilon = 1.0e-4f;
constexpr int MaxVisited = 16;
const float Infinity = std::numeric_limits<float>::infinity();

// Steps at most maxDelta and never past the target: from the origin to (3, 0, 4) with a maxDelta
// of 1 gives (0.6, 0, 0.8). The second length test avoids dividing by almost zero.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 delta = target - current;
    const float length = glm::length(delta);
    return length <= maxDelta || length < 1.0e-6f ? target : current + delta / length * maxDelta;
}
} // namespace

NavMeshAgent::NavMeshAgent() { RequestUpdates(UpdateKind::Update); }

// Takes over the settings only. The copy starts with no world, mesh, path or velocity, and finds
// its own in Awake and OnEnable.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other), _speed(other._speed), _angularSpeed(other._angularSpeed), _acceleration(other._acceleration),
      _stoppingDistance(other._stoppingDistance), _updateRotation(other._updateRotation), _areaMask(other._areaMask) {}

void NavMeshAgent::Awake() {
    IResolver* resolver = GetGameObject()->FindResolver();
    auto world = resolver ? resolver->TryResolve<NavMeshWorld>() : nullptr;
    if (!world)
        throw InvalidOperationException("No NavMeshWorld is bound for the agent on '" + GetGameObject()->Path() + "'.");
    // The world is bound for the whole run.
    _world = world.get();
}

void NavMeshAgent::OnEnable() {
    // Like a placed agent in the editor, it stands on the mesh surface from the start.
    if (Locate(GetTransform()->Position()))
        GetTransform()->SetPosition(_position);
}

// Drops the footing and the speed, so an agent enabled again starts from rest wherever OnEnable
// places it.
void NavMeshAgent::OnDisable() {
    _mesh = nullptr;
    _polygon = 0;
    _velocity = glm::vec3(0.0f);
    _hasPath = false;
}

bool NavMeshAgent::Locate(const glm::vec3& position) {
    _mesh = nullptr;
    _polygon = 0;
    if (!_world)
        return false;
    // The version is noted even if no mesh is found below, so a matching version alone does not
    // prove a footing; IsOnNavMesh tests the mesh and polygon as well.
    _worldVersion = _world->Version();
    glm::vec3 nearest(0.0f);
    _mesh = _world->Locate(position, _areaMask, _polygon, nearest);
    if (!_mesh)
        return false;
    _position = nearest;
    return true;
}

bool NavMeshAgent::IsOnNavMesh() const {
    return _mesh != nullptr && _polygon != 0 && _world && _worldVersion == _world->Version();
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    // The path goes first, so it is lost even when no mesh is near and the agent stays where it
    // was.
    ResetPath();
    _velocity = glm::vec3(0.0f);
    if (!Locate(position))
        return false;
    GetTransform()->SetPosition(_position);
    return true;
}

void NavMeshAgent::ResetPath() {
    _hasPath = false;
    _path.ClearCorners();
    _nextCorner = 0;
    _remainingDistance = Infinity;
}

bool NavMeshAgent::SetDestination(const glm::vec3& destination) {
    _destination = destination;
    // The meshes changed since the agent was placed: find its footing again first.
    if (_world && _worldVersion != _world->Version())
        Locate(GetTransform()->Position());
    if (!IsOnNavMesh()) {
        Log::Warning("SetDestination needs an active agent placed on a navigation mesh ('{}').", GetGameObject()->Path());
        return false;
    }
    if (!_mesh->CalculatePath(_position, destination, _areaMask, _path)) {
        _hasPath = false;
        _remainingDistance = Infinity;
        return false;
    }
    _hasPath = true;
    // Corner 0 is the start itself, so the agent heads for corner 1. A path of a single corner
    // gives min(1, 0) = 0, which keeps the index valid.
    _nextCorner = std::min(1, _path.CornerCount() - 1);
    _remainingDistance = PathDistanceLeft();
    return true;
}

float NavMeshAgent::PathDistanceLeft() const {
    const auto corners = _path.Corners();
    if (corners.empty())
        return Infinity;
    // Adds the way to the next corner and the segments after it: 2 to the corner and a last
    // segment of 3 make 5.
    float distance = glm::distance(_position, corners[size_t(_nextCorner)]);
    for (size_t i = size_t(_nextCorner) + 1; i < corners.size(); ++i)
        distance += glm::distance(corners[i - 1], corners[i]);
    return distance;
}

void NavMeshAgent::Arrive() {
    _hasPath = false;
    _velocity = glm::vec3(0.0f);
    // The corners outlive the path flag, so an agent halted by its stopping distance still reports
    // the real rest, and only a tiny one is rounded to zero.
    _remainingDistance = PathDistanceLeft();
    if (_remainingDistance < ArriveEpsilon)
        _remainingDistance = 0.0f;
}

void NavMeshAgent::Update() {
    PlayerLoop* loop = PlayerLoop::Current();
    Tick(loop ? loop->DeltaTime() : 0.0f);
}

void NavMeshAgent::Tick(float deltaTime) {
    if (!IsActiveAndEnabled() || !_world)
        return;
    const glm::vec3 placed = GetTransform()->Position();
    if (_worldVersion != _world->Version() || glm::distance(placed, _position) > MovedEpsilon) {
        // Moved from outside (or the meshes changed): stand where the object is now.
        if (!Locate(placed)) {
            _hasPath = false;
            return;
        }
        GetTransform()->SetPosition(_position);
        // The old corners were planned from another place or on other meshes, so the same
        // destination is planned anew.
        if (_hasPath)
            SetDestination(_destination);
    }
    // A zero delta, which Update passes when there is no player loop, still puts a moved agent
    // back on the mesh above but walks no further.
    if (!IsOnNavMesh() || deltaTime <= 0.0f)
        return;

    // Stays zero without a path, when stopped or within the stopping distance, so the agent slows
    // at its acceleration instead of halting at once.
    glm::vec3 desired(0.0f);
    if (_hasPath && !_isStopped) {
        const float left = PathDistanceLeft();
        if (left <= std::max(_stoppingDistance, ArriveEpsilon)) {
            if (glm::length(_velocity) < 0.05f || left <= ArriveEpsilon) {
                Arrive();
                return;
            }
        } else {
            const glm::vec3 toCorner = _path.Corners()[size_t(_nextCorner)] - _position;
            const float length = glm::length(toCorner);
            // Brake so the agent comes to rest where it should stop.
            const float braking = std::sqrt(2.0f * _acceleration * std::max(0.0f, left - _stoppingDistance));
            if (length > 1.0e-6f)
                desired = toCorner / length * std::min(_speed, braking);
        }
    }
    _velocity = MoveTowards(_velocity, desired, _acceleration * deltaTime);
    const glm::vec3 from = _position;
    const float travel = glm::length(_velocity) * deltaTime;
    // On a path only the length of the velocity counts, and the corners give the direction.
    // Otherwise the agent coasts along the velocity itself.
    if (_hasPath && !_isStopped)
        FollowPath(travel);
    else
        _position += _velocity * deltaTime;
    // The start has to be the position before the move, since that is the point the current
    // polygon belongs to.
    ConstrainToMesh(from, _position);
    GetTransform()->SetPosition(_position);
    Turn(deltaTime);
    if (_hasPath) {
        _remainingDistance = PathDistanceLeft();
        // Tested again after the move, so reaching the last corner counts in this frame and not in
        // the next.
        if (_nextCorner >= _path.CornerCount() - 1 && _remainingDistance <= ArriveEpsilon)
            Arrive();
    }
}

// Carries leftover distance round corners: with 1.0 to go and a corner 0.4 away, the agent lands
// on the corner and spends 0.6 towards the next. At the last corner the rest is dropped.
void NavMeshAgent::FollowPath(float distance) {
    const auto corners = _path.Corners();
    while (distance > 0.0f) {
        const glm::vec3 corner = corners[size_t(_nextCorner)];
        const float toCorner = glm::distance(_position, corner);
        // The strict comparison also keeps the division sound: distance is above zero here, so
        // toCorner is too.
        if (distance < toCorner) {
            _position += (corner - _position) / toCorner * distance;
            return;
        }
        _position = corner;
        distance -= toCorner;
        if (_nextCorner + 1 >= int(corners.size()))
            return;
        ++_nextCorner;
    }
}

void NavMeshAgent::ConstrainToMesh(const glm::vec3& from, glm::vec3 to) {
    dtNavMeshQuery* query = _mesh->Query();
    const dtQueryFilter& filter = _mesh->Filter(_areaMask);
    dtPolyRef visited[MaxVisited];
    int visitedCount = 0;
    glm::vec3 result = to;
    if (dtStatusSucceed(query->moveAlongSurface(_polygon, &from.x, &to.x, &filter, &result.x, visited, &visitedCount,
                                                MaxVisited)) &&
        visitedCount > 0) {
        // The last polygon visited holds the new position and is where the next move starts.
        _polygon = visited[visitedCount - 1];
        float height = result.y;
        // The surface walk does not follow the mesh's detailed height, so the height is looked up
        // separately; if that fails, the walk's own height stays.
        if (dtStatusSucceed(query->getPolyHeight(_polygon, &result.x, &height)))
            result.y = height;
        _position = result;
    }
}

void NavMeshAgent::Turn(float deltaTime) {
    if (!_updateRotation)
        return;
    // Height is left out so that walking up a slope does not tilt the object.
    const glm::vec3 flat(_velocity.x, 0.0f, _velocity.z);
    // At a crawl the direction is unreliable, so the object keeps its heading.
    if (glm::length(flat) < 0.1f)
        return;
    Transform* transform = GetTransform();
    const glm::quat current = transform->Rotation();
    const glm::quat target = Rotation::LookRotation(flat);
    const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(current) * target)));
    const float step = _angularSpeed * deltaTime;
    // Turns by a share of the angle: 120 degrees per second over 0.05 seconds is a step of 6, so a
    // 90 degree turn advances by 6/90. A step that covers the angle lands on the target exactly.
    transform->SetRotation(angle <= step || angle < 1.0e-3f ? target : glm::slerp(current, target, step / angle));
}

} // namespace Engine
