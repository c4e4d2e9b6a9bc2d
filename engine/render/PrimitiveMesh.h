#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace Engine {

/// The simple shapes mesh renderers draw.
enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane };

/// A triangle list with one normal per vertex (flat faces repeat their normal), in the shape's
/// local space. Sizes follow the usual unit shapes: box 1 x 1 x 1; sphere diameter 1; capsule
/// height 2, diameter 1; cylinder height 2, diameter 1; cone height 1, base diameter 1 (base at
/// y = 0); plane 10 x 10 on y = 0, facing +Y. All but the cone and plane are centred on the origin.
struct PrimitiveMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;

    /// Builds the mesh of a shape (once per shape: the renderer keeps it).
    static PrimitiveMesh Build(PrimitiveType type);
    /// The local bounds of a shape: its minimum and maximum corner.
    static void LocalBounds(PrimitiveType type, glm::vec3& min, glm::vec3& max);
};

} // namespace Engine
