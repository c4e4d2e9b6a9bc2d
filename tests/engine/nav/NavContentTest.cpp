/*
 * Loads navigation components from template JSON and checks that the authored values reach the
 * live objects, then checks that wrong fields are reported with their exact path. The fixture
 * combines a gtest fixture with a content folder, and the navigation types must be registered in
 * it before a template naming them is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavRegistration.h"
#include "engine/scene/GameObject.h"
#include "tests/support/ContentFolder.h"

using namespace Engine;

namespace {

struct NavContentFixture : ::testing::Test, Tarnvale::Testing::ContentFolder {
    // The ContentFolder base is constructed before this body runs, so its component registry
    // already exists here.
    NavContentFixture() { RegisterNavTypes(components); }
};

TEST_F(NavContentFixture, TemplatesAuthorAgentsAndSurfaces) {
    WriteTemplate("Island", R"({"components": [
        {"type": "NavMeshSurface", "_settings": {"agentRadius": 0.3, "agentClimb": 0.6, "minRegionSize": 4},
         "_boxes": [{"center": {"x": 1, "y": 0, "z": 2}, "size": {"x": 10, "y": 1, "z": 10}},
                    {"size": {"x": 2, "y": 2, "z": 2}, "area": 1}]},
        {"type": "NavMeshAgent", "_speed": 5, "_angularSpeed": 360, "_acceleration": 12, "_stoppingDistance": 0.5,
         "_updateRotation": false, "_areaMask": 5}]})");
    GameObject* root = content.LoadTemplate("Island");

    auto* surface = root->GetComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Settings().agentRadius, 0.3f);
    // The template gives no agentHeight, so this checks that a partly filled settings object keeps
    // the default for the rest.
    EXPECT_EQ(surface->Settings().agentHeight, 2.0f);
    EXPECT_EQ(surface->Settings().agentClimb, 0.6f);
    EXPECT_EQ(surface->Settings().minRegionSize, 4);
    ASSERT_EQ(surface->Boxes().size(), 2u);
    EXPECT_EQ(surface->Boxes()[0].center, glm::vec3(1, 0, 2));
    // The first box has no area and falls back to Walkable; the second sets area 1, which is
    // NotWalkable.
    EXPECT_EQ(surface->Boxes()[0].area, NavMeshAreas::Walkable);
    EXPECT_EQ(surface->Boxes()[1].size, glm::vec3(2));
    EXPECT_EQ(surface->Boxes()[1].area, NavMeshAreas::NotWalkable);

    auto* agent = root->GetComponent<NavMeshAgent>();
    EXPECT_EQ(agent->Speed(), 5.0f);
    EXPECT_EQ(agent->AngularSpeed(), 360.0f);
    EXPECT_EQ(agent->Acceleration(), 12.0f);
    EXPECT_EQ(agent->StoppingDistance(), 0.5f);
    EXPECT_FALSE(agent->UpdateRotation());
    EXPECT_EQ(agent->AreaMask(), 5);
    EXPECT_FALSE(agent->IsStopped());
}

TEST_F(NavContentFixture, AWrongFieldFailsWithTheFileAndPath) {
    // Each row gives a label, the component JSON, the expected path and the expected message.
    // Array positions in paths count from zero: the empty first box is accepted, so the bad area
    // is reported at _boxes/1.
    const Tarnvale::Testing::BadComponentsRow rows[] = {
        {"speed as text", R"({"type": "NavMeshAgent", "_speed": "fast"})", "/components/0/_speed", "expected a number"},
        {"boxes as object", R"({"type": "NavMeshSurface", "_boxes": {"size": 1}})", "/components/0/_boxes",
         "expected an array"},
        {"box area as float", R"({"type": "NavMeshSurface", "_boxes": [{}, {"area": 0.5}]})", "/components/0/_boxes/1/area",
         "expected an integer"},
        {"unknown setting", R"({"type": "NavMeshSurface", "_settings": {"radius": 1}})", "/components/0/_settings/radius",
         "NavMeshBuildSettings has no field 'radius'"},
    };
    Tarnvale::Testing::ExpectBadComponents(*this, rows);
}

} // namespace
