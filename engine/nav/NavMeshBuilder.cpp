/*
 * Collects triangles and boxes into flat arrays and bakes them into a Detour mesh through Recast's
 * voxel stages. AddBox turns a box into triangles for AddTriangles, which checks and stores them.
 * Build derives a voxel configuration, lets Rasterize fill the height field, runs the Recast
 * stages in order and passes the polygons to CreateDetourMesh. Build leaves the gathered geometry
 * in place, so one builder can bake again with other settings until Clear.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

// Detour accepts at most six vertices per polygon; dtCreateNavMeshData rejects more.
constexpr int VertsPerPoly = 6;

void CheckArea(int area) {
    if (area < 0 || area >= NavMeshAreas::Count)
        throw ArgumentException("Navigation area must be between 0 and 15.");
}

// Recast reserves area 0 for "blocked"; walkable areas are stored one higher.
unsigned char RecastArea(int area) { return area == NavMeshAreas::NotWalkable ? RC_NULL_AREA : (unsigned char)(area + 1); }

// Frees its pointer on scope exit, so a throw between bake stages releases the buffers. It must
// not be copied, as both copies would free the same pointer.
template <typename T, void (*Free)(T*)>
struct Owned {
    T* ptr;
    ~Owned() { Free(ptr); }
    T* operator->() const { return ptr; }
    operator T*() const { return ptr; }
};

struct Voxels {
    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact{rcAllocCompactHeightfield()};
    Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    Owned<rcPolyMesh, rcFreePolyMesh> polys{rcAllocPolyMesh()};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
};

rcConfig MakeConfig(const NavMeshBuildSettings& s, const float* min, const float* max) {
    rcConfig cfg{};
    // With the default settings cells are about 0.167 wide and 0.083 high.
    cfg.cs = s.cellSize > 0 ? s.cellSize : s.agentRadius / 3.0f;
    cfg.ch = s.cellHeight > 0 ? s.cellHeight : cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so voxel rounding never favours the agent.
    // With the defaults, height 2.0 becomes 24 voxels, climb 0.4 becomes 4 (from 4.8) and radius
    // 0.5 becomes 3.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = s.minRegionSize * s.minRegionSize;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = VertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcVcopy(cfg.bmin, min);
    rcVcopy(cfg.bmax, max);
    // Counts cells along x and z only, so Build can raise bmax[1] afterwards without making the
    // grid size stale.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

} // namespace

void NavMeshBuilder::AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices, int area) {
    CheckArea(area);
    if (indices.size() % 3 != 0)
        throw ArgumentException("Triangle indices must come in threes.");
    // Every check runs before the first write, so a rejected call leaves the builder unchanged.
    for (int index : indices)
        if (index < 0 || size_t(index) >= vertices.size())
            throw ArgumentException("Triangle index out of range.");
    // Indices are local to each call and shift by the vertices already stored: after one box (24
    // floats, 8 vertices), index 2 becomes 10.
    const int base = int(_vertices.size() / 3);
    for (const glm::vec3& v : vertices) {
        _vertices.push_back(v.x);
        _vertices.push_back(v.y);
        _vertices.push_back(v.z);
    }
    for (size_t i = 0; i < indices.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k)
            _indices.push_back(base + indices[i + k]);
        // One entry per triangle, so the size of _areas is the triangle count used elsewhere.
        _areas.push_back(area);
    }
}

void NavMeshBuilder::AddBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, int area) {
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits of `i` choose the signs: corner 5 (binary 101) is +x, -y, +z. The face table relies
        // on this numbering.
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[i] = center + rotation * (sign * halfExtents);
    }
    // Two triangles per face; the walkable test looks at the slope only, not the winding.
    static constexpr int Faces[] = {
        2, 3, 7, 2, 7, 6, // +y (corner bits: 1 = +x, 2 = +y, 4 = +z)
        0, 4, 5, 0, 5, 1, // -y
        0, 1, 3, 0, 3, 2, // -z
        4, 6, 7, 4, 7, 5, // +z
        0, 2, 6, 0, 6, 4, // -x
        1, 5, 7, 1, 7, 3, // +x
    };
    AddTriangles(corners, Faces, area);
}

void NavMeshBuilder::Clear() {
    _vertices.clear();
    _indices.clear();
    _areas.clear();
}

namespace {

// Stored areas are one higher than the NavMeshAreas values, so subtracting one makes each flag
// match its area mask bit: area 0 gives 1, area 15 gives 0x8000, the top bit of an unsigned short.
// Blocked surfaces yield no polygons, so the shift is never negative.
dtNavMesh* CreateDetourMesh(const Voxels& v, const rcConfig& cfg, const NavMeshBuildSettings& settings) {
    // Queries select polygons by flags; a polygon without flags is never found.
    for (int i = 0; i < v.polys->npolys; ++i)
        v.polys->flags[i] = (unsigned short)(1u << (v.polys->areas[i] - 1));

    dtNavMeshCreateParams params{};
    params.verts = v.polys->verts;
    params.vertCount = v.polys->nverts;
    params.polys = v.polys->polys;
    params.polyAreas = v.polys->areas;
    params.polyFlags = v.polys->flags;
    params.polyCount = v.polys->npolys;
    params.nvp = v.polys->nvp;
    params.detailMeshes = v.detail->meshes;
    params.detailVerts = v.detail->verts;
    params.detailVertsCount = v.detail->nverts;
    params.detailTris = v.detail->tris;
    params.detailTriCount = v.detail->ntris;
    // Detour takes these three in world units, unlike the voxel counts in `cfg`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, v.polys->bmin);
    rcVcopy(params.bmax, v.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        throw InvalidOperationException("Navigation mesh: could not create the mesh data.");
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a successfully initialised mesh frees `data` itself. After a failure
    // the buffer still belongs to this function.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        throw InvalidOperationException("Navigation mesh: could not load the mesh data.");
    }
    return mesh;
}

} // namespace

// `context` must point to an rcContext and `heightfield` to an rcHeightfield already created from
// the same `cfg`, since both are cast unchecked.
void NavMeshBuilder::Rasterize(void* context, void* heightfield, const rcConfig& cfg) const {
    auto* ctx = static_cast<rcContext*>(context);
    auto& solid = *static_cast<rcHeightfield*>(heightfield);
    const int vertexCount = int(_vertices.size() / 3);
    const int triangleCount = int(_areas.size());
    // Triangles that stay RC_NULL_AREA are still rasterized, so steep or NotWalkable geometry
    // blocks space.
    std::vector<unsigned char> areas(size_t(triangleCount), RC_NULL_AREA);
    const float walkableCos = std::cos(glm::radians(cfg.walkableSlopeAngle));
    for (int t = 0; t < triangleCount; ++t) {
        const float* a = &_vertices[size_t(_indices[size_t(t * 3)] * 3)];
        const float* b = &_vertices[size_t(_indices[size_t(t * 3 + 1)] * 3)];
        const float* c = &_vertices[size_t(_indices[size_t(t * 3 + 2)] * 3)];
        const glm::vec3 n = glm::cross(glm::vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                       glm::vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        const float length = glm::length(n);
        // The ratio is the cosine of the slope: at a 45 degree limit (0.707) a 30 degree ramp
        // (0.866) passes and a 60 degree one (0.5) fails. Zero-area triangles have no normal and
        // are skipped before the division.
        if (length > 0 && std::abs(n.y) / length > walkableCos)
            areas[size_t(t)] = RecastArea(_areas[size_t(t)]);
    }
    if (!rcRasterizeTriangles(ctx, _vertices.data(), vertexCount, _indices.data(), areas.data(), triangleCount, solid,
                              cfg.walkableClimb))
        throw InvalidOperationException("Navigation mesh: could not rasterize the geometry.");
    // This filter must run first: it makes low obstacles within climb height walkable and would
    // otherwise undo the ledge filter.
    rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, solid);
    rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, solid);
    rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, solid);
}

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavMeshBuildSettings& settings) const {
    // The negated comparisons also reject NaN. Zero cell sizes pass because MakeConfig derives
    // them.
    if (!(settings.agentRadius > 0) || !(settings.agentHeight > 0) || !(settings.agentClimb >= 0) ||
        !(settings.agentSlope > 0 && settings.agentSlope < 90) || settings.cellSize < 0 || settings.cellHeight < 0)
        throw ArgumentException("Navigation build settings must be positive (slope below 90 degrees).");
    if (_areas.empty())
        throw InvalidOperationException("No geometry to build a navigation mesh from.");

    float min[3], max[3];
    rcCalcBounds(_vertices.data(), int(_vertices.size() / 3), min, max);
    rcConfig cfg = MakeConfig(settings, min, max);
    // Grow the box so agents may stand a full height above the highest surface.
    cfg.bmax[1] += settings.agentHeight;

    rcContext ctx(false);
    Voxels v;
    if (!rcCreateHeightfield(&ctx, *v.solid.ptr, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        throw InvalidOperationException("Navigation mesh: could not create the height field.");
    Rasterize(&ctx, v.solid.ptr, cfg);
    // Each stage reads the results of earlier ones, and the first failure skips the rest. Erosion
    // by the agent radius comes before the regions, so polygons keep that distance from walls and
    // queries can treat the agent as a point.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *v.solid.ptr, *v.compact.ptr) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *v.compact.ptr) ||
        !rcBuildDistanceField(&ctx, *v.compact.ptr) ||
        !rcBuildRegions(&ctx, *v.compact.ptr, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *v.compact.ptr, cfg.maxSimplificationError, cfg.maxEdgeLen, *v.contours.ptr) ||
        !rcBuildPolyMesh(&ctx, *v.contours.ptr, cfg.maxVertsPerPoly, *v.polys.ptr) ||
        !rcBuildPolyMeshDetail(&ctx, *v.polys.ptr, *v.compact.ptr, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *v.detail.ptr))
        throw InvalidOperationException("Navigation mesh: the bake failed.");
    if (v.polys->npolys == 0)
        throw InvalidOperationException("Navigation mesh: nothing is walkable.");
    return std::unique_ptr<NavMesh>(new NavMesh(CreateDetourMesh(v, cfg, settings), settings));
}

} // namespace Engine
