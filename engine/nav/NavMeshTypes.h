#pragma once

#include <limits>

#include <glm/glm.hpp>
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

/// Navigation areas: each polygon has one area (0..15); an area mask selects areas by bit.
namespace NavMeshAreas {
inline constexpr int Walkable = 0;
/// Geometry of this area blocks agents and is never walked on.
inline constexpr int NotWalkable = 1;
inline constexpr int Count = 16;
inline constexpr int AllAreas = -1;
} // namespace NavMeshAreas

enum class NavMeshPathStatus { Complete, Partial, Invalid };

/// The result of sampling a navigation mesh.
struct NavMeshHit {
    glm::vec3 position{std::numeric_limits<float>::infinity()};
    float distance = std::numeric_limits<float>::infinity();
    /// The area mask of the polygon found (one bit).
    int mask = 0;
    bool hit = false;
};

/// How a navigation mesh is built for one kind of agent.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    /// The highest ledge an agent steps up.
    float agentClimb = 0.4f;
    /// The steepest walkable slope, degrees.
    float agentSlope = 45.0f;
    /// Voxel size; 0 picks a third of the radius.
    float cellSize = 0.0f;
    /// Voxel height; 0 picks half the cell size.
    float cellHeight = 0.0f;
    /// Islands smaller than this many cells (squared side) are dropped.
    int minRegionSize = 2;

    static const FieldList<NavMeshBuildSettings>& Fields();
};

} // namespace Engine
