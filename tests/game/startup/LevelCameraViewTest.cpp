/*
 * Starts a level through the harness, teleports the player to the position of every interactable
 * it collected and asks whether a mesh cuts the view from the camera to the player. After each
 * teleport the camera brain is advanced by hand, and then three heights on the player are tested
 * by segments against the triangles of the active renderers. The player counts as hidden when none
 * of the three has a free line to the camera. Places where that happens are gathered as text and
 * judged at the end. One parameter row adds a wall and expects the check to report it, which shows
 * that the other rows can fail at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/player/PlayerMotion.h"
#include "game/world/WorldObjectFlow.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing::CameraView {
namespace {

/// Where the segment from `from` to `to` first enters a triangle of the renderer's shape (share of
/// the segment, 0…1), or a negative number when it does not.
float SegmentHit(const Engine::MeshRenderer& renderer, const glm::vec3& from, const glm::vec3& to) {
    // The map is static, so a shape's triangles are built at the first call that meets it and
    // reused for later renderers, places and parameter rows in the same process.
    static std::map<Engine::PrimitiveType, Engine::PrimitiveMesh> meshes;
    auto it = meshes.find(renderer.Shape());
    if (it == meshes.end())
        it = meshes.emplace(renderer.Shape(), Engine::PrimitiveMesh::Build(renderer.Shape())).first;
    // The blend shape matrix acts on a vertex first and the transform second. The triangles end up
    // in world space, where `from` and `to` already are.
    const glm::mat4 world = renderer.GetTransform()->LocalToWorldMatrix() * renderer.BlendShapeMatrix();
    const glm::vec3 d = to - from;
    float nearest = -1.0f;
    const auto& p = it->second.positions;
    // Positions are read as a plain triangle list, three in a row per triangle. The bound `i + 2`
    // leaves out an incomplete tail and handles an empty list.
    for (size_t i = 0; i + 2 < p.size(); i += 3) {
        const glm::vec3 a = glm::vec3(world * glm::vec4(p[i], 1.0f));
        const glm::vec3 e1 = glm::vec3(world * glm::vec4(p[i + 1], 1.0f)) - a;
        const glm::vec3 e2 = glm::vec3(world * glm::vec4(p[i + 2], 1.0f)) - a;
        const glm::vec3 h = glm::cross(d, e2);
        const float det = glm::dot(e1, h);
        // The determinant nears zero when the segment runs parallel to the triangle or the
        // triangle has no area, and the divisions below would blow up. Its sign is ignored, so a
        // triangle counts from either side.
        if (std::abs(det) < 1e-9f)
            continue;
        const glm::vec3 s = from - a;
        const float u = glm::dot(s, h) / det;
        const glm::vec3 q = glm::cross(s, e1);
        const float v = glm::dot(d, q) / det;
        const float t = glm::dot(e2, q) / det;
        // `u` and `v` place the hit inside the triangle. `d` is not normalised, so `t` is a share
        // of the segment: from z 0 to z -10, a triangle at z -2.5 gives 0.25. The limits drop a
        // touch at the start point and whatever lies at or beyond the camera.
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && t > 1e-4f && t < 1.0f && (nearest < 0.0f || t < nearest))
            nearest = t;
    }
    return nearest;
}

// Climbs the parent chain from the object itself, so the root counts as within itself.
// HiderOfPlayer uses it to keep the player's own meshes from hiding the player.
bool Within(const Engine::GameObject* object, const Engine::GameObject* root) {
    for (const Engine::Transform* t = object->GetTransform(); t; t = t->Parent())
        if (t->GetGameObject() == root)
            return true;
    return false;
}

/// Whether the player, put at a place, stands inside the renderer's box below its head: a person or
/// a post it would walk against, not something that hides it.
bool StandsInside(const Engine::MeshRenderer& renderer, const glm::vec3& base) {
    glm::vec3 min, max;
    renderer.WorldBounds(min, max);
    // The top of the box is not compared. With the player at height 0, a box over the same spot
    // counts as stood in when its underside is at 1.0, while a roof with its underside at 3.0 does
    // not and can still hide the player.
    return base.x >= min.x && base.x <= max.x && base.z >= min.z && base.z <= max.z && min.y < base.y + 1.7f;
}

/// The first renderer that stands between every one of the player's sample points (feet, middle,
/// head) and the camera, or null when the camera sees at least one of them.
const Engine::MeshRenderer* HiderOfPlayer(const Engine::GameObject* player, const glm::vec3& camera) {
    const glm::vec3 base = player->GetTransform()->Position();
    const Engine::MeshRenderer* hider = nullptr;
    // One free sample ends the search with null. The samples may be blocked by different
    // renderers, and the one returned belongs to the last height, 1.7.
    for (float height : {0.4f, 1.0f, 1.7f}) {
        const glm::vec3 sample = base + glm::vec3(0.0f, height, 0.0f);
        const Engine::MeshRenderer* blocking = nullptr;
        // The first match in list order is taken, not the nearest, since any hit is enough to
        // block the sample.
        for (const Engine::MeshRenderer* renderer : Engine::MeshRenderer::ActiveRenderers())
            if (!Within(renderer->GetGameObject(), player) && renderer->Shape() != Engine::PrimitiveType::Plane &&
                !StandsInside(*renderer, base) && SegmentHit(*renderer, sample, camera) >= 0.0f) {
                blocking = renderer;
                break;
            }
        if (!blocking)
            return nullptr;
        hider = blocking;
    }
    return hider;
}

struct ViewRow {
    // Also becomes the suffix of the test's name, where GoogleTest accepts letters, digits and
    // underscores and needs each name to be unique.
    std::string name;
    int expedition; // -1: the base level
    bool withWall;  // a wall made up between the camp checkpoint and the camera
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const ViewRow& row, std::ostream* out) { *out << row.name; }

class LevelCameraView : public ::testing::TestWithParam<ViewRow> {
protected:
    TempDir _data;
    // Must stay declared after `_data`: its initialiser reads that path, and members are destroyed
    // in reverse order, so the harness goes before the folder.
    StartupHarness _run{_data.Path()};
};

TEST_P(LevelCameraView, NothingHidesThePlayerAtAnyCheckpointOrPlaceOfInterest) {
    const ViewRow& row = GetParam();
    _run.Start();
    ASSERT_TRUE(_run.RunUntilStarted());
    ASSERT_TRUE(_run.Startup().IsCompleted());
    if (row.expedition >= 0) {
        ASSERT_TRUE(_run.EnterExpedition(row.expedition));
    }
    _run.Step(3);

    Gameplay::Player::PlayerMotion* motion = nullptr;
    std::vector<const Gameplay::Interaction::InteractableBase*> places;
    for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
        for (Engine::GameObject* root : scene->GetRootGameObjects()) {
            if (!motion)
                motion = root->GetComponentInChildren<Gameplay::Player::PlayerMotion>(true);
            for (auto* place : root->GetComponentsInChildren<Gameplay::Interaction::InteractableBase>(false))
                places.push_back(place);
        }
    ASSERT_NE(motion, nullptr);
    // Without a minimum, a level that yields no interactables would pass, because the loop over
    // the places would have nothing to check.
    ASSERT_GT(places.size(), 5u);
    Engine::GameObject* player = motion->GetFlow()->GetGameObject();

    if (row.withWall) {
        Engine::GameObject* wall = _run.Scenes().LoadedScenes().front()->CreateGameObject("MadeUpWall");
        wall->GetTransform()->SetPosition({0.0f, 2.5f, -3.0f});
        wall->GetTransform()->SetLocalScale({6.0f, 5.0f, 0.5f});
        wall->AddComponent<Engine::MeshRenderer>();
    }

    // Collected rather than failed on the spot: the wall row has to search these texts, and the
    // other rows can then report every hidden place in one run.
    std::vector<std::string> hidden;
    for (const auto* place : places) {
        // Zones stand where the player stands: on the ground, on a ledge.
        motion->Teleport(place->GetTransform()->Position(), glm::quat(1, 0, 0, 0));
        _run.Step(3);
        const Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        // No renderer runs the brains here: move the camera as frames would, until it has arrived.
        auto* brain = camera->GetGameObject()->GetComponent<Engine::CameraBrain>();
        ASSERT_NE(brain, nullptr);
        // Twenty updates of 0.5 add up to 10 seconds of camera time per place. The eye position is
        // read after them, so a camera still on its way is not judged.
        for (int i = 0; i < 20; ++i)
            brain->UpdateBrain(0.5f);
        const glm::vec3 eye = camera->GetTransform()->Position();
        if (const Engine::MeshRenderer* hider = HiderOfPlayer(player, eye)) {
            const glm::vec3 p = player->GetTransform()->Position();
            hidden.push_back(place->GetGameObject()->Path() + " (by " + hider->GetGameObject()->Path() + "; player at " +
                             std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                             ", camera at " + std::to_string(eye.x) + ", " + std::to_string(eye.y) + ", " +
                             std::to_string(eye.z) + ")");
        }
    }
    if (row.withWall) {
        bool named = false;
        // Matches the text built above, so the wording "(by " and the wall's name have to change
        // together. Other hidden places do not matter in this row.
        for (const std::string& where : hidden)
            named = named || where.find("by MadeUpWall") != std::string::npos;
        EXPECT_TRUE(named) << "the made-up wall over the camp is not found";
    } else {
        for (const std::string& where : hidden)
            ADD_FAILURE() << "the player is hidden at " << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCameraView,
                         ::testing::Values(ViewRow{"Level_1", -1, false}, ViewRow{"Mines", 0, false},
                                           ViewRow{"Level_1_behind_a_made_up_wall", -1, true}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Testing::CameraView
