/*
 * Answers nearest-point and path questions on a baked Detour mesh. Filter turns an area mask into
 * polygon flags and FindNearest snaps a world point to a polygon; CalculatePath searches a chain
 * of polygons between two such ends and pulls it into straight corners. The queries share one
 * query object and one filter, so a filter reference reflects only the latest mask.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Exceptions.h"

namespace Engine {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "NavMeshPath stores 32-bit polygon references");

namespace {
constexpr int MaxSearchNodes = 4096;
}

NavMesh::NavMesh(dtNavMesh* mesh, const NavMeshBuildSettings& settings)
    : _mesh(mesh), _query(dtAllocNavMeshQuery()), _filter(std::make_unique<dtQueryFilter>()), _settings(settings) {
    // The mesh is owned from here on. A constructor that throws gets no destructor call, so both
    // objects are freed by hand.
    if (!_query || dtStatusFailed(_query->init(_mesh, MaxSearchNodes))) {
        dtFreeNavMeshQuery(_query);
        dtFreeNavMesh(_mesh);
        throw InvalidOperationException("Could not create the navigation mesh query.");
    }
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

glm::vec3 NavMesh::QueryExtents() const {
    // These are half sizes of the search box: a radius of 0.5 reaches 1.0 to each side, while 0.2
    // would give 0.4 and is raised to 0.5.
    const float side = std::max(_settings.agentRadius * 2.0f, 0.5f);
    return glm::vec3(side, std::max(_settings.agentHeight, 1.0f), side);
}

int NavMesh::PolygonCount() const {
    int count = 0;
    const dtNavMesh* mesh = _mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // The mesh counts tile slots, and an unused slot has no header.
        if (tile && tile->header)
            count += tile->header->polyCount;
    }
    return count;
}

const dtQueryFilter& NavMesh::Filter(int areaMask) {
    // Polygon flags have 16 bits, so a mask of -1 becomes 0xFFFF and admits a polygon with any
    // flag set.
    _filter->setIncludeFlags(uint16_t(uint32_t(areaMask) & 0xFFFFu));
    _filter->setExcludeFlags(0);
    return *_filter;
}

uint32_t NavMesh::FindNearest(const glm::vec3& point, const glm::vec3& extents, int areaMask, glm::vec3& nearest) {
    dtPolyRef ref = 0;
    // Detour also reports success when the box holds no polygon; the reference then stays 0, and
    // the nearest point means nothing.
    if (dtStatusFailed(_query->findNearestPoly(&point.x, &extents.x, &Filter(areaMask), &ref, &nearest.x)))
        return 0;
    return ref;
}

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
    hit = NavMeshHit{};
    // Written as a negated comparison so that a NaN distance is refused too. An infinite one
    // passes and is capped below.
    if (!(maxDistance >= 0) || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    const float reach = std::min(maxDistance, 1.0e5f);
    glm::vec3 nearest(0.0f);
    const dtPolyRef ref = FindNearest(point, glm::vec3(reach), areaMask, nearest);
    if (ref == 0)
        return false;
    const float distance = glm::distance(point, nearest);
    // The search box reaches farther at its corners than the distance allows: with a reach of 1,
    // an offset of (0.9, 0, 0.9) is inside the box but about 1.27 away.
    if (distance > reach)
        return false;
    unsigned short flags = 0;
    _mesh->getPolyFlags(ref, &flags);
    hit.position = nearest;
    hit.distance = distance;
    hit.mask = flags;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    const glm::vec3 extents = QueryExtents();
    glm::vec3 start(0.0f), end(0.0f);
    const dtPolyRef startRef = FindNearest(from, extents, areaMask, start);
    const dtPolyRef endRef = FindNearest(to, extents, areaMask, end);
    if (startRef == 0 || endRef == 0)
        return false;
    const dtQueryFilter& filter = Filter(areaMask);
    int polygonCount = 0;
    const dtStatus status = _query->findPath(startRef, endRef, &start.x, &end.x, &filter, path._polygons.data(),
                                             &polygonCount, int(path._polygons.size()));
    if (dtStatusFailed(status) || polygonCount == 0)
        return false;
    // The second test also catches a chain cut off because the array is full: its last polygon is
    // then not the goal's.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path._polygons[size_t(polygonCount - 1)] != endRef;
    glm::vec3 target = end;
    if (partial) {
        // Aim for the point of the last reached polygon nearest to the goal.
        _query->closestPointOnPoly(path._polygons[size_t(polygonCount - 1)], &end.x, &target.x, nullptr);
    }
    int cornerCount = 0;
    const dtStatus straight =
        _query->findStraightPath(&start.x, &target.x, path._polygons.data(), polygonCount, &path._corners[0].x,
                                 nullptr, nullptr, &cornerCount, int(path._corners.size()));
    if (dtStatusFailed(straight) || cornerCount == 0)
        return false;
    // Counts and status are written only after both searches succeed, so the early returns leave
    // the path without corners.
    path._cornerCount = cornerCount;
    path._polygonCount = polygonCount;
    path._status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

} // namespace Engine
