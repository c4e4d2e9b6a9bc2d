#pragma once

#include <limits>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshPath.h"
#include "engine/scene/Component.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class NavMesh;
class NavMeshWorld;

/// Walks its object over the navigation meshes of the NavMeshWorld found through the object's
/// resolver. Each Update it follows its path's corners with its speed and acceleration, brakes to
/// stop at the destination (or StoppingDistance short of it), keeps to the mesh surface and, with
/// UpdateRotation, turns towards where it walks at AngularSpeed. Paths are computed at once by
/// SetDestination, so PathPending() is false after it returns. A transform moved from outside is
/// taken as the agent's new position (it is put back on the mesh). Allocates nothing per frame.
class NavMeshAgent : public Component {
public:
    /// The authored fields (NavRegistration.cpp).
    static const FieldList<NavMeshAgent>& Fields();
    NavMeshAgent();
    NavMeshAgent(const NavMeshAgent& other);

    /// Plans a path to `destination`; false (and no path) when the agent or the destination is off
    /// the mesh. A destination that cannot be reached gives a Partial path to the nearest point.
    bool SetDestination(const glm::vec3& destination);
    const glm::vec3& Destination() const { return _destination; }
    /// Drops the path; the agent brakes to a stop.
    void ResetPath();
    /// Puts the agent at the mesh point nearest `position` and drops its path; false when no mesh is near.
    bool Warp(const glm::vec3& position);
    /// Runs one frame of `deltaTime` seconds (Update calls it with the frame's delta).
    void Tick(float deltaTime);

    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool value) { _isStopped = value; }
    /// The distance left along the path; infinity while no path was ever computed or after ResetPath.
    float RemainingDistance() const { return _remainingDistance; }
    bool PathPending() const { return false; }
    bool HasPath() const { return _hasPath; }
    /// Placed on a mesh that is still in the world.
    bool IsOnNavMesh() const;
    NavMeshPathStatus PathStatus() const { return _path.Status(); }
    /// The current path; its corners start at the agent's position when it was planned.
    const NavMeshPath& Path() const { return _path; }
    const glm::vec3& Velocity() const { return _velocity; }
    /// Where the agent stands on the mesh.
    const glm::vec3& NextPosition() const { return _position; }

    float Speed() const { return _speed; }
    void SetSpeed(float value) { _speed = value; }
    /// Degrees per second.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float value) { _angularSpeed = value; }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float value) { _acceleration = value; }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float value) { _stoppingDistance = value; }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool value) { _updateRotation = value; }
    int AreaMask() const { return _areaMask; }
    void SetAreaMask(int value) { _areaMask = value; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Locate(const glm::vec3& position);
    void FollowPath(float distance);
    void ConstrainToMesh(const glm::vec3& from, glm::vec3 to);
    void Turn(float deltaTime);
    void Arrive();
    float PathDistanceLeft() const;

    NavMeshWorld* _world = nullptr;
    NavMesh* _mesh = nullptr;
    int _worldVersion = -1;
    uint32_t _polygon = 0;
    NavMeshPath _path;
    int _nextCorner = 0;
    glm::vec3 _position{0.0f};
    glm::vec3 _destination{0.0f};
    glm::vec3 _velocity{0.0f};
    float _remainingDistance = std::numeric_limits<float>::infinity();
    bool _hasPath = false;
    bool _isStopped = false;

    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    bool _updateRotation = true;
    int _areaMask = -1;
};

} // namespace Engine
