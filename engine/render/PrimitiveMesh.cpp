/*
 * Generates the vertices of the built-in shapes and reports their extents. Build picks a builder
 * by type, and the builders append through Triangle, so the result is a plain list in which every
 * three entries form a triangle. Nothing is indexed: corners that meet are repeated, which lets
 * each face carry its own normals. LocalBounds holds the same extents as constants, so a change to
 * a builder's size has to be made there too.
 */
#include "engine/render/PrimitiveMesh.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;
// Must stay even, so that ring kRings / 2 falls on the equator in BuildRounded.
constexpr int kRings = 12;

// Appends to both arrays in step, so entry i of normals belongs to entry i of positions.
void Triangle(PrimitiveMesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc) {
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {na, nb, nc});
}

// Splits along the diagonal from a to c, so the corners must be given in order around the edge.
void Quad(PrimitiveMesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    Triangle(m, a, b, c, n, n, n);
    Triangle(m, a, c, d, n, n, n);
}

// Makes six faces of two triangles each, 36 vertices in all. For the z axis with sign +1, u runs
// along x and v along y, the centre is (0, 0, 0.5) and the first corner is (-0.5, -0.5, 0.5).
void BuildBox(PrimitiveMesh& m) {
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            const glm::vec3 u = axes[(axis + 1) % 3] * 0.5f;
            const glm::vec3 v = axes[(axis + 2) % 3] * 0.5f;
            const glm::vec3 c = n * 0.5f;
            Quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
}

/// A sphere of radius 0.5 whose upper half is lifted by `lift` and lower half lowered by it
/// (lift 0: a sphere; lift 0.5: a capsule of height 2).
void BuildRounded(PrimitiveMesh& m, float lift) {
    auto point = [&](int ring, int segment, glm::vec3& normal) {
        // Latitude runs from -90 degrees at ring 0 through 0 at ring 6 to 90 at ring 12.
        const float phi = -kPi / 2 + kPi * float(ring) / kRings;
        const float theta = 2 * kPi * float(segment) / kSegments;
        normal = {std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
        glm::vec3 p = normal * 0.5f;
        // Only the position is shifted; the normal stays that of the sphere. With lift 0.5, ring 5
        // sits at about y -0.63 and ring 6 at 0.5, so the band between them forms the long side.
        p.y += ring >= kRings / 2 ? lift : -lift;
        return p;
    };
    for (int ring = 0; ring < kRings; ++ring) {
        // For a capsule, the band across the equator spans the straight middle.
        const int upper = ring + 1;
        // At the poles a ring shrinks to a point, so one of the two triangles in each cell there
        // has practically no area.
        for (int s = 0; s < kSegments; ++s) {
            glm::vec3 n00, n01, n10, n11;
            glm::vec3 p00 = point(ring, s, n00), p01 = point(ring, s + 1, n01);
            glm::vec3 p10 = point(upper, s, n10), p11 = point(upper, s + 1, n11);
            Triangle(m, p00, p10, p11, n00, n10, n11);
            Triangle(m, p00, p11, p01, n00, n11, n01);
        }
    }
}

// Segment kSegments comes back round to segment 0, so callers can pass s + 1 without wrapping it.
glm::vec3 Ring(int segment, float radius, float y) {
    const float theta = 2 * kPi * float(segment) / kSegments;
    return {std::cos(theta) * radius, y, std::sin(theta) * radius};
}

void BuildCylinder(PrimitiveMesh& m) {
    for (int s = 0; s < kSegments; ++s) {
        const glm::vec3 b0 = Ring(s, 0.5f, -1), b1 = Ring(s + 1, 0.5f, -1);
        const glm::vec3 t0 = Ring(s, 0.5f, 1), t1 = Ring(s + 1, 0.5f, 1);
        // Side normals point straight out at each edge, so neighbouring segments shade smoothly.
        // The caps below repeat the rim points with vertical normals, which keeps the rim sharp.
        const glm::vec3 n0 = glm::normalize(glm::vec3(b0.x, 0, b0.z)), n1 = glm::normalize(glm::vec3(b1.x, 0, b1.z));
        Triangle(m, b0, t0, t1, n0, n0, n1);
        Triangle(m, b0, t1, b1, n0, n1, n1);
        Triangle(m, {0, 1, 0}, t1, t0, {0, 1, 0}, {0, 1, 0}, {0, 1, 0});
        Triangle(m, {0, -1, 0}, b0, b1, {0, -1, 0}, {0, -1, 0}, {0, -1, 0});
    }
}

void BuildCone(PrimitiveMesh& m) {
    const glm::vec3 apex{0, 1, 0};
    for (int s = 0; s < kSegments; ++s) {
        const glm::vec3 b0 = Ring(s, 0.5f, 0), b1 = Ring(s + 1, 0.5f, 0);
        // The side normal leans up by the slope: radius 0.5 over height 1.
        auto sideNormal = [](glm::vec3 p) { return glm::normalize(glm::vec3(p.x, 0.25f, p.z)); };
        // The apex lies on the axis and has no outward direction of its own, so each segment gives
        // it one halfway between its two base points.
        const glm::vec3 mid = Ring(s, 0.5f, 0) + Ring(s + 1, 0.5f, 0);
        Triangle(m, b0, apex, b1, sideNormal(b0), sideNormal(mid), sideNormal(b1));
        Triangle(m, {0, 0, 0}, b0, b1, {0, -1, 0}, {0, -1, 0}, {0, -1, 0});
    }
}

} // namespace

PrimitiveMesh PrimitiveMesh::Build(PrimitiveType type) {
    PrimitiveMesh mesh;
    switch (type) {
    case PrimitiveType::Box:
        BuildBox(mesh);
        break;
    case PrimitiveType::Sphere:
        BuildRounded(mesh, 0.0f);
        break;
    case PrimitiveType::Capsule:
        BuildRounded(mesh, 0.5f);
        break;
    case PrimitiveType::Cylinder:
        BuildCylinder(mesh);
        break;
    case PrimitiveType::Cone:
        BuildCone(mesh);
        break;
    case PrimitiveType::Plane:
        // A single quad of 10 by 10 units at y 0, with its normal up.
        Quad(mesh, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
        break;
    }
    return mesh;
}

// Written as constants so that bounds can be had without building a mesh.
// MeshRenderer::BlendShapeMatrix relies on the same lowest y values.
void PrimitiveMesh::LocalBounds(PrimitiveType type, glm::vec3& min, glm::vec3& max) {
    switch (type) {
    case PrimitiveType::Box:
    case PrimitiveType::Sphere:
        min = glm::vec3(-0.5f);
        max = glm::vec3(0.5f);
        return;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
        min = {-0.5f, -1.0f, -0.5f};
        max = {0.5f, 1.0f, 0.5f};
        return;
    case PrimitiveType::Cone:
        min = {-0.5f, 0.0f, -0.5f};
        max = {0.5f, 1.0f, 0.5f};
        return;
    case PrimitiveType::Plane:
        // The plane has no thickness, so min and max share y 0.
        min = {-5.0f, 0.0f, -5.0f};
        max = {5.0f, 0.0f, 5.0f};
        return;
    }
}

} // namespace Engine
