/*
 * Checks how the area views turn a position, size and direction in world units into transforms,
 * canvas sizes, fill amounts and line points. The fixture builds one radial view by hand for the
 * circle, sector and debug switch tests, while the line and stroke tests build their own objects
 * in the same scene. Only the debug switch test needs the container and a world object flow; the
 * others call UpdateView directly and read the result back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/di/DiContainer.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/services/IDebugAreas.h"
#include "game/presentation/areas/CircleStrokeAreaView.h"
#include "game/presentation/areas/LineAreaView.h"
#include "game/presentation/areas/RadialAreaView.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"

namespace Tarnvale::Gameplay::Areas {
namespace {

// For values of a few units. Canvas sizes are compared within 1e-2 instead, because neighbouring
// floats near 600 are already about 0.00006 apart.
constexpr float kEps = 1e-4f;

class DebugAreas final : public Core::IDebugAreas {
public:
    explicit DebugAreas(bool enabled) : _enabled(enabled) {}
    bool DebugAreasEnabled() const override { return _enabled; }

private:
    bool _enabled;
};

/// Area views as their templates build them: a view object over a world-space canvas rectangle of
/// scale 0.01, with a radial fill image.
class AreaViewsTest : public ::testing::Test {
protected:
    AreaViewsTest() : _scene(_scenes.CreateScene("Level")) {
        Engine::GameObject* radial = _scene->CreateGameObject("RadialArea");
        _radialCanvas = radial->CreateChild("Canvas")->AddComponent<Engine::RectTransform>();
        _radialCanvas->SetLocalScale({0.01f, 0.01f, 0.01f});
        Engine::GameObject* fill = _radialCanvas->GetGameObject()->CreateChild("Fill");
        _fillRect = fill->AddComponent<Engine::RectTransform>();
        _fill = fill->AddComponent<Engine::Image>();
        _fill->SetType(Engine::ImageType::Filled);
        // With a full radial fill, the fill amount is the share of the circle, so 0.25 is a
        // quarter turn.
        _fill->SetFillMethod(Engine::FillMethod::Radial360);
        _radial = radial->AddComponent<RadialAreaView>();
        _radial->SetParts(_radialCanvas, _fill, _fillRect);
    }

    /// A world object whose scope binds the debug-areas switch; the radial view sits under it.
    World::WorldObjectFlow& FlowWithDebugAreas(bool enabled) {
        // The binding, the id provider and the parenting are all in place before flow->Init
        // receives the container, so the scope is set up over a complete object.
        _container.Bind<Core::IDebugAreas>().FromInstance(std::make_shared<DebugAreas>(enabled));
        Engine::GameObject* object = _scene->CreateGameObject("Weapon");
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(provider);
        _radial->GetTransform()->SetParent(object->GetTransform());
        flow->Init(_container);
        return *flow;
    }

    Engine::DiContainer _container;
    // Must stay above _scene: members are initialised in the order they are declared, and _scene
    // comes from a call on this one.
    Engine::SceneManager _scenes;
    Engine::Scene* _scene;
    Engine::RectTransform* _radialCanvas = nullptr;
    Engine::RectTransform* _fillRect = nullptr;
    Engine::Image* _fill = nullptr;
    RadialAreaView* _radial = nullptr;
};

TEST_F(AreaViewsTest, ACircleIsSizedInWorldUnitsOnAScaledCanvas) {
    _radial->UpdateView({1, 0, 2}, 3.0f);
    EXPECT_EQ(_radial->GetTransform()->Position(), glm::vec3(1, 0, 2));
    // Radius 3 is a diameter of 6 world units, and at scale 0.01 that takes 6 / 0.01 = 600 canvas
    // units.
    EXPECT_NEAR(_radialCanvas->SizeDelta().x, 600.0f, 1e-2f);
    EXPECT_NEAR(_radialCanvas->SizeDelta().y, 600.0f, 1e-2f);
    EXPECT_FLOAT_EQ(_fill->FillAmount(), 1.0f);
}

/// A sector's yaw and fill, by its direction and angle.
struct SectorCase {
    const char* name;
    glm::vec3 direction;
    float angle;
    float yaw;
    float fill;
};

class Sector : public AreaViewsTest, public ::testing::WithParamInterface<SectorCase> {};

TEST_P(Sector, TurnsToTheYawOfItsDirectionAndFillsItsShareOfTheCircle) {
    const SectorCase& row = GetParam();
    _radial->UpdateView({0, 0, 0}, row.direction, 2.0f, row.angle);
    const glm::quat expected = Engine::Rotation::Euler(0.0f, row.yaw, 0.0f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is near 1
    // when the two rotations agree, whichever sign comes back.
    EXPECT_NEAR(std::abs(glm::dot(_radial->GetTransform()->Rotation(), expected)), 1.0f, kEps);
    EXPECT_NEAR(_fill->FillAmount(), row.fill, kEps);
    // The fill is turned by half its angle so that the sector is centred on its direction: a 90
    // degree sector turns by 45.
    const glm::quat fillTurn = Engine::Rotation::Euler(0.0f, 0.0f, row.angle / 2.0f);
    EXPECT_NEAR(std::abs(glm::dot(_fillRect->LocalRotation(), fillTurn)), 1.0f, kEps);
    EXPECT_NEAR(_radialCanvas->SizeDelta().x, 400.0f, 1e-2f);
}

// Yaw is measured from +z towards +x, so {1, 0, 0} gives 90. In the third case the height of 5 is
// ignored and -z alone gives 180. The zero direction has no yaw, so the view keeps the unturned
// rotation it started with.
INSTANTIATE_TEST_SUITE_P(RadialAreaView, Sector,
                         ::testing::Values(SectorCase{"quarter_ahead", {0, 0, 1}, 90.0f, 0.0f, 0.25f},
                                           SectorCase{"half_to_the_right", {1, 0, 0}, 180.0f, 90.0f, 0.5f},
                                           SectorCase{"pitch_is_dropped", {0, 5, -1}, 60.0f, 180.0f, 60.0f / 360.0f},
                                           SectorCase{"zero_direction_does_not_turn", {0, 0, 0}, 90.0f, 0.0f, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AreaViewsTest, TheDebugSwitchDecidesWhetherInitShowsARadialViewAndSetActiveStillShowsIt) {
    World::WorldObjectFlow& flow = FlowWithDebugAreas(false);
    _radial->Init(flow);
    EXPECT_FALSE(_radial->GetGameObject()->ActiveSelf());
    // The switch affects only what Init does; a later explicit call still shows the view.
    _radial->SetActive(true);
    EXPECT_TRUE(_radial->GetGameObject()->ActiveSelf());
}

TEST_F(AreaViewsTest, ALineStandsAheadOfItsOriginAlongTheOriginsForward) {
    Engine::GameObject* lineObject = _scene->CreateGameObject("LineArea");
    auto* canvas = lineObject->CreateChild("Canvas")->AddComponent<Engine::RectTransform>();
    canvas->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* line = lineObject->AddComponent<LineAreaView>();
    line->SetCanvasTransform(canvas);
    Engine::GameObject* boss = _scene->CreateGameObject("Boss");
    boss->GetTransform()->SetPosition({2, 0, 0});
    boss->GetTransform()->SetRotation(Engine::Rotation::Euler(0.0f, 90.0f, 0.0f));
    // The boss is turned by 90 degrees, so its forward is +x while the direction passed in is +z.
    // That tells the two inputs apart: the position follows the forward, 2 + 4 = 6 on x, and the
    // rotation follows the direction. The sizes are halves, so 4 and 0.5 become 8 by 1 world
    // units, or 800 by 100 on the canvas.
    line->UpdateView(*boss->GetTransform(), {0, 0, 1}, 4.0f, 0.5f);
    const glm::vec3 at = line->GetTransform()->Position();
    EXPECT_NEAR(at.x, 6.0f, kEps) << "the origin's forward, not the direction";
    EXPECT_NEAR(at.z, 0.0f, kEps);
    // glm::quat takes w first, so this is the identity rotation.
    EXPECT_NEAR(std::abs(glm::dot(line->GetTransform()->Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, kEps);
    EXPECT_NEAR(canvas->SizeDelta().x, 100.0f, 1e-2f);
    EXPECT_NEAR(canvas->SizeDelta().y, 800.0f, 1e-2f);
}

TEST_F(AreaViewsTest, ACircleStrokeDrawsStepsPointsInItsPlane) {
    Engine::GameObject* object = _scene->CreateGameObject("CircleStroke");
    auto* renderer = object->AddComponent<Engine::LineRenderer>();
    // Points are then relative to the object, which is why the expected corners lie around zero
    // and not around {3, 0, 3}.
    renderer->SetUseWorldSpace(false);
    auto* stroke = object->AddComponent<CircleStrokeAreaView>();
    stroke->SetRenderer(renderer);
    // Zero steps must give no points, yet the object still moves to the requested position.
    stroke->UpdateView({3, 0, 3}, 2.0f, 0);
    EXPECT_EQ(renderer->PositionCount(), 0);
    EXPECT_EQ(object->GetTransform()->Position(), glm::vec3(3, 0, 3));
    stroke->UpdateView({3, 0, 3}, 2.0f, 4);
    ASSERT_EQ(renderer->PositionCount(), 4);
    EXPECT_TRUE(renderer->Loop());
    // Four steps are 90 degrees apart, starting on +x at radius 2. The first corner is not
    // repeated at the end, because the renderer's loop closes the shape.
    const glm::vec3 corners[] = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(renderer->GetPosition(i).x, corners[i].x, kEps);
        EXPECT_NEAR(renderer->GetPosition(i).y, corners[i].y, kEps);
        EXPECT_NEAR(renderer->GetPosition(i).z, 0.0f, kEps);
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Areas
