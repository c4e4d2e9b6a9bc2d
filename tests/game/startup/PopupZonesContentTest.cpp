/*
 * Turns a level template into popup zones on the ground plane and reports pairs of objects whose
 * zones would hold the player at once. CollectZones walks the JSON tree, carrying the world matrix
 * and the current owner path downward, and adds a PopupZone for each usable trigger collider.
 * OverlappingPopupZones then compares the zones pair by pair, leaves out related owners and hands
 * the rest to Overlap. One parameterized suite runs this over level templates on disk and expects
 * no pairs; the other runs it over a small built-in camp with known answers, which checks the
 * geometry and the ownership rules themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/Rotation.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing::PopupZones {
namespace {

using Json = nlohmann::json;

// The interactables that open a world popup while the player stands in their zone.
const std::set<std::string> kPopupInteractables = {
    "CollectorBuildingInteractable", "CraftBuildingInteractable", "LevelLeaveBuildingInteractable",
    "ShieldPickupInteractable",      "SpeedUpPickupInteractable", "SurvivorInteractable",
    "TradeBuildingInteractables",    "UnlockBuildingInteractable", "UpgradeBuildingInteractable",
    "ExpeditionChestInteractable",   "PuzzleInteractable"};

/// A zone's footprint on the ground: a circle (`axisX` unused) or a rectangle with half-axes.
struct Footprint {
    glm::vec2 center{0.0f};
    float radius = 0.0f;
    // The half-axes are world-space ground vectors that already hold rotation and scale, so their
    // lengths are the half-widths and their directions the box's sides.
    glm::vec2 axisX{0.0f};
    glm::vec2 axisZ{0.0f};
    // A zero radius is what marks a box, so code that fills in a circle has to set a non-zero
    // radius.
    bool IsBox() const { return radius == 0.0f; }
};

/// One popup zone: the object whose popup it opens (its flow, or itself) and its footprint.
struct PopupZone {
    std::string owner;
    Footprint footprint;
};

// Each coordinate falls back on its own, so {"x": 2} with fallback 1 gives (2, 1, 1). Callers pass
// 0 for positions and angles and 1 for scales and sizes.
glm::vec3 Vec(const Json& j, float fallback) {
    return glm::vec3(j.value("x", fallback), j.value("y", fallback), j.value("z", fallback));
}

// Builds translation * rotation * scale: a point is scaled first, then turned, then moved. Absent
// parts leave the identity in place.
glm::mat4 Local(const Json& object) {
    glm::mat4 m(1.0f);
    if (object.contains("position")) {
        const glm::vec3 p = Vec(object["position"], 0.0f);
        // Overwriting the translation column is enough because the matrix is still the identity
        // here; after a rotation or scale the position would have to be multiplied in.
        m[3] = glm::vec4(p, 1.0f);
    }
    if (object.contains("rotation"))
        m = m * glm::mat4_cast(Engine::Rotation::Euler(Vec(object["rotation"], 0.0f)));
    if (object.contains("scale")) {
        const glm::vec3 s = Vec(object["scale"], 1.0f);
        // Scaling the first three columns equals multiplying by a scale matrix on the right, so
        // the scale acts along the object's own axes and leaves its position alone.
        m[0] *= s.x;
        m[1] *= s.y;
        m[2] *= s.z;
    }
    return m;
}

// Drops the height, so two zones at different heights but over the same spot count as overlapping.
glm::vec2 Ground(const glm::vec4& v) { return glm::vec2(v.x, v.z); }

// Adds the zones of an object and its descendants to out. The owner is the path of the closest
// flow above, so a trigger on a child such as PumpRepair/Point is reported under PumpRepair.
void CollectZones(const Json& object, const std::string& path, const std::string& owner, const glm::mat4& parent,
                  std::vector<PopupZone>& out) {
    const glm::mat4 world = parent * Local(object);
    bool isFlow = false;
    bool opensPopup = false;
    // All components are looked at before any collider is used, since the collider may stand
    // before the interactable in the list, as it does in the camp below.
    for (const Json& component : object.value("components", Json::array())) {
        const std::string type = component.value("type", "");
        // The length test keeps compare from starting before the string's beginning, and a type
        // named just "Flow" does not count.
        isFlow = isFlow || (type.size() > 4 && type.compare(type.size() - 4, 4, "Flow") == 0);
        opensPopup = opensPopup || kPopupInteractables.contains(type);
    }
    // A flow starts a new owner even below another flow, so the FuelPump inside PumpRepair is
    // named by its own path.
    const std::string own = isFlow || owner.empty() ? path : owner;
    if (opensPopup)
        for (const Json& component : object["components"]) {
            const std::string type = component.value("type", "");
            // Solid colliders, and components without the flag, are no zones. An object with
            // several triggers adds one zone for each.
            if (!component.value("_isTrigger", false))
                continue;
            const glm::vec3 c = component.contains("_center") ? Vec(component["_center"], 0.0f) : glm::vec3(0.0f);
            Footprint f;
            // w = 1 makes this a point, so the translations of the object and its parents apply to
            // the collider's offset.
            f.center = Ground(world * glm::vec4(c, 1.0f));
            if (type == "BoxCollider") {
                const glm::vec3 size = component.contains("_size") ? Vec(component["_size"], 1.0f) : glm::vec3(1.0f);
                // w = 0 makes this a direction: it is turned and scaled but not moved. A size of
                // 1.8 gives a half-axis 0.9 long when nothing above it is scaled.
                f.axisX = Ground(world * glm::vec4(size.x / 2.0f, 0.0f, 0.0f, 0.0f));
                f.axisZ = Ground(world * glm::vec4(0.0f, 0.0f, size.z / 2.0f, 0.0f));
            } else if (type == "SphereCollider" || type == "CapsuleCollider") {
                // A circle cannot become an ellipse here, so under uneven scale the larger of the
                // two ground scales is used, which errs toward a wider zone. The height scale
                // plays no part.
                const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[2]))});
                f.radius = component.value("_radius", 0.5f) * scale;
            } else {
                continue;
            }
            out.push_back({isFlow ? path : own, f});
        }
    for (const Json& child : object.value("children", Json::array()))
        CollectZones(child, path + "/" + child.value("name", ""), isFlow ? path : own, world, out);
}

/// The distance by which two footprints reach into each other along an axis (negative: apart).
float Reach(const Footprint& a, const Footprint& b, glm::vec2 axis) {
    // Half the width of the footprint's shadow on the axis. A box adds the shadows of both
    // half-axes, while a circle casts its radius in every direction.
    auto extent = [&](const Footprint& f) {
        return f.IsBox() ? std::abs(glm::dot(f.axisX, axis)) + std::abs(glm::dot(f.axisZ, axis)) : f.radius;
    };
    // The axis must have length 1, or the result is no distance. Half-widths of 1 and 0.9 with
    // centres 1.5 apart along the axis give 1 + 0.9 - 1.5 = 0.4.
    return extent(a) + extent(b) - std::abs(glm::dot(b.center - a.center, axis));
}

// Tests by shape: box against box by separating axes, circle against box by the nearest point,
// circle against circle by the distance of the centres.
bool Overlap(const Footprint& a, const Footprint& b) {
    constexpr float kTouch = 0.01f; // zones that only touch do not hold the player in both
    std::vector<glm::vec2> axes;
    // The candidate axes are the side directions of the boxes, as two rectangles that are apart
    // can be separated along one of those. Zero-length half-axes are left out because they cannot
    // be normalized.
    for (const Footprint* f : {&a, &b})
        if (f->IsBox())
            for (glm::vec2 axis : {f->axisX, f->axisZ})
                if (glm::length(axis) > 0.0f)
                    axes.push_back(glm::normalize(axis));
    if (!a.IsBox() || !b.IsBox()) {
        // A circle meets a box where the box's nearest point to it is inside the circle.
        const Footprint& circle = a.IsBox() ? b : a;
        const Footprint& other = a.IsBox() ? a : b;
        glm::vec2 nearest = other.center;
        if (other.IsBox()) {
            // The half-axes are taken as perpendicular, so the nearest point is found by clamping
            // along each one separately. A circle centre inside the box is its own nearest point.
            for (glm::vec2 half : {other.axisX, other.axisZ}) {
                const float length = glm::length(half);
                const glm::vec2 axis = half / length;
                // With the circle's centre 2.7 away along one half-axis of length 0.9, the clamp
                // stops at 0.9 and leaves 1.8 between the nearest point and the centre.
                nearest += axis * std::clamp(glm::dot(circle.center - other.center, axis), -length, length);
            }
            return glm::distance(nearest, circle.center) < circle.radius - kTouch;
        }
        return glm::distance(a.center, b.center) < a.radius + b.radius - kTouch;
    }
    // One axis with no more than the tolerance of shared reach is enough to keep the boxes apart;
    // they overlap only when each axis shows more.
    for (glm::vec2 axis : axes)
        if (Reach(a, b, axis) <= kTouch)
            return false;
    return true;
}

// True for a path strictly below another. The slash test stops a shared prefix from counting:
// "Camp/Shield_10" is not within "Camp/Shield_1". The size test comes first so that the index
// stays inside the string.
bool Within(const std::string& inner, const std::string& outer) {
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

/// Every pair of objects of a level whose popup zones overlap, as "A and B". The zones of one object,
/// and of an object and what it becomes (a plot and the building inside it), never stand at once.
std::vector<std::string> OverlappingPopupZones(const Json& level) {
    std::vector<PopupZone> zones;
    const std::string root = level.value("name", "");
    CollectZones(level, root, "", glm::mat4(1.0f), zones);
    // Several zones of the same two objects can overlap, and the set keeps one line for them. It
    // also sorts the result, so tests can compare it with a fixed list.
    std::set<std::string> pairs;
    for (size_t i = 0; i < zones.size(); ++i)
        for (size_t j = i + 1; j < zones.size(); ++j) {
            const std::string& a = zones[i].owner;
            const std::string& b = zones[j].owner;
            if (a == b || Within(a, b) || Within(b, a))
                continue;
            // The smaller path goes first, so a pair reads the same whichever zone was collected
            // first.
            if (Overlap(zones[i].footprint, zones[j].footprint))
                pairs.insert(std::min(a, b) + " and " + std::max(a, b));
        }
    return {pairs.begin(), pairs.end()};
}

// The parser throws on a file that cannot be opened or holds no valid JSON, so a missing template
// fails its test instead of passing as a level without zones.
Json Read(const std::filesystem::path& path) { return Json::parse(std::ifstream(path)); }

struct LevelRow {
    std::string name;
};

// GoogleTest finds this through the row's namespace and prints the name where it would otherwise
// dump the row's bytes.
void PrintTo(const LevelRow& row, std::ostream* out) { *out << row.name; }

class ShippedPopupZones : public ::testing::TestWithParam<LevelRow> {};

// ADD_FAILURE does not stop the test, so one run lists each overlapping pair of the level.
TEST_P(ShippedPopupZones, NoTwoObjectsShowTheirPopupsFromOneSpot) {
    const Json level = Read(SourceDir() / "content" / "templates" / (GetParam().name + ".template.json"));
    for (const std::string& pair : OverlappingPopupZones(level))
        ADD_FAILURE() << "the popup zones of " << pair << " overlap";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedPopupZones,
                         ::testing::Values(LevelRow{"Level_1"}, LevelRow{"Level_2"}, LevelRow{"Mines"}, LevelRow{"City"}),
                         [](const auto& info) { return info.param.name; });

/// A made-up camp: a pump plot whose zone is a sphere on a child point, and a booster's box.
Json Camp(glm::vec3 booster, float yaw) {
    // The patch addresses the booster as child 2 of World, so Shield_1 must stay third in the
    // list. WoodPile lies right on the pump's sphere but has no popup interactable, so it must
    // never show up in a result.
    return Json::parse(R"({"name": "Camp", "children": [{"name": "World", "children": [
        {"name": "PumpRepair", "position": {"x": -5.5, "y": 0, "z": -4.5}, "components": [{"type": "UnlockBuildingFlow"}],
         "children": [{"name": "Point", "position": {"x": 0, "y": 0, "z": -2}, "components": [
            {"type": "SphereCollider", "_isTrigger": true, "_radius": 1.6}, {"type": "UnlockBuildingInteractable"}]},
           {"name": "Building", "children": [{"name": "FuelPump", "components": [{"type": "CraftBuildingFlow"},
            {"type": "BoxCollider", "_isTrigger": true, "_size": {"x": 2, "y": 2, "z": 2}},
            {"type": "CraftBuildingInteractable"}]}]}]},
        {"name": "WoodPile", "position": {"x": -5.5, "y": 0, "z": -6.5}, "components": [
            {"type": "BoxCollider", "_isTrigger": true}, {"type": "PickupInteractable"}]},
        {"name": "Shield_1", "components": [{"type": "ShieldPickupFlow"},
            {"type": "BoxCollider", "_isTrigger": true, "_center": {"x": 0, "y": 1, "z": 0}, "_size": {"x": 1.8, "y": 2, "z": 1.8}},
            {"type": "ShieldPickupInteractable"}]}]}]})")
        .patch(Json::parse("[" +
                           Json({{"op", "add"},
                                 {"path", "/children/0/children/2/position"},
                                 {"value", {{"x", booster.x}, {"y", booster.y}, {"z", booster.z}}}})
                               .dump() +
                           "," +
                           Json({{"op", "add"}, {"path", "/children/0/children/2/rotation"}, {"value", {{"x", 0}, {"y", yaw}, {"z", 0}}}})
                               .dump() +
                           "]"));
}

struct CampRow {
    std::string name;
    glm::vec3 booster;
    float yaw;
    // The exact list the check must return; empty means that the booster stands clear.
    std::vector<std::string> overlapping;
};

void PrintTo(const CampRow& row, std::ostream* out) { *out << row.name; }

class CampPopupZones : public ::testing::TestWithParam<CampRow> {};

// Comparing the whole list also catches extra pairs, such as the pump plot paired with its own
// building.
TEST_P(CampPopupZones, ANearBoosterIsNamedWithThePump) {
    EXPECT_EQ(OverlappingPopupZones(Camp(GetParam().booster, GetParam().yaw)), GetParam().overlapping);
}

// The sphere sits at x -5.5, z -6.5 on the ground: the plot's position plus the child point's -2
// in z.
const std::vector<std::string> kOnThePump = {"Camp/World/PumpRepair and Camp/World/Shield_1"};
const std::vector<std::string> kInTheBuilding = {"Camp/World/PumpRepair/Building/FuelPump and Camp/World/Shield_1"};

// The turned and face-on rows differ only in yaw. The sphere's centre is 2.7 away and its radius
// is 1.6. Face on, the box reaches 0.9 and leaves 1.8, which is clear; turned by 45 degrees its
// corner reaches about 1.27 and leaves about 1.43, which overlaps.
INSTANTIATE_TEST_SUITE_P(
    Zones, CampPopupZones,
    ::testing::Values(CampRow{"a_metre_from_the_pump_point", {-4.5f, 0.0f, -6.5f}, 0.0f, kOnThePump},
                      CampRow{"inside_the_built_pump", {-5.5f, 0.0f, -3.0f}, 0.0f, kInTheBuilding},
                      CampRow{"a_box_corner_turned_toward_the_sphere", {-2.8f, 0.0f, -6.5f}, 45.0f, kOnThePump},
                      CampRow{"the_same_box_face_on_stays_clear", {-2.8f, 0.0f, -6.5f}, 0.0f, {}},
                      CampRow{"far_off", {-1.0f, 0.0f, -10.0f}, 0.0f, {}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Testing::PopupZones
