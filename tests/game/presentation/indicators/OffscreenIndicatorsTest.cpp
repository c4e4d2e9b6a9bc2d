#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/ids/ScriptableId.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsPool.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Indicators {
namespace {

using Ui::UiTesting::PresentationFixture;

// Gives the service a player whose position the test controls through `transform`. The rest is
// inert: the death subject never fires and the enemy count stays 0.
class ScriptedPlayer final : public Hud::IHudPlayer {
public:
    Engine::Observable<Engine::Unit> OnDeathAfterAnimEndPlayerAsObservable() const override { return _died.AsObservable(); }
    Engine::Task<> RespawnPlayerAsync() override { co_return; }
    Engine::Transform* PlayerTransform() const override { return transform; }
    const Engine::IReadOnlyReactiveProperty<int>& EnemiesCount() const override { return _enemies; }
    Engine::Transform* transform = nullptr;

private:
    Engine::Subject<Engine::Unit> _died;
    Engine::ReactiveProperty<int> _enemies{0};
};

class ScriptedWorld final : public Hud::IHudWorld {
public:
    bool AnyCraftBuildingWorkingOrDone() const override { return false; }
    std::vector<Hud::IHudTradeBuilding*> TradeBuildings() const override { return {}; }
    Engine::Observable<Hud::IHudTradeBuilding*> OnTradeBuildingAddedAsObservable() const override { return _added.AsObservable(); }
    Hud::IHudPlayer* FindPlayer() const override { return player; }
    // Not owned, and null until SetUp points it at the fixture's player.
    Hud::IHudPlayer* player = nullptr;

private:
    Engine::Subject<Hud::IHudTradeBuilding*> _added;
};

// One number drives both answers: a limit above 0 means an expedition with that enemy distance,
// and 0 means no expedition. A test switches between the two by setting `limit`, even while the
// service runs.
class ScriptedExpeditions final : public Hud::IHudExpeditions {
public:
    bool IsExpedition() const override { return limit > 0.0f; }
    bool ShouldShowRevive() const override { return false; }
    float ExpeditionEnemyIndicatorLimit() const override { return limit; }
    Engine::Task<> LeaveExpeditionAsync(bool) override { co_return; }
    float limit = 0.0f;
};

/// A 1000 x 500 screen, a camera at the origin looking down +Z, the indicator canvas, a keyed pool
/// with an enemy and a chest template, and the service over a scripted player at the origin.
class OffscreenIndicatorsTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // Set before any target is made, because Target() turns screen points into world points
        // with the current size.
        Engine::Camera::SetScreenSize({1000, 500});
        Engine::GameObject* cameraObject = _scene->CreateGameObject("GameCamera");
        cameraObject->SetTag("MainCamera");
        _camera = cameraObject->AddComponent<Engine::Camera>();
        _enemyId.SetGuid(Core::Guid::NewGuid());
        _chestId.SetGuid(Core::Guid::NewGuid());
        Engine::GameObject* poolObject = _scene->CreateGameObject("Indicators");
        // The pool object is inactive until its bindings are set, so the pool first becomes active
        // with both templates known.
        poolObject->SetActive(false);
        _pool = poolObject->AddComponent<OffscreenIndicatorsPool>();
        _pool->SetBindings({{_enemyId, MakeTemplate("Enemy")}, {_chestId, MakeTemplate("Chest")}});
        poolObject->SetActive(true);
        _pool->Construct(_container);
        _indicatorCanvas = _scene->CreateGameObject("IndicatorCanvas")->GetTransform();
        _player = _scene->CreateGameObject("Player")->GetTransform();
        _scriptedPlayer.transform = _player;
        _world.player = &_scriptedPlayer;
        // The service keeps working with _world and _expeditions after this line, so a later
        // change to `limit` reaches it.
        _service = std::make_unique<OffscreenIndicatorsService>(OffscreenIndicatorsServiceArgs{_indicatorCanvas, _pool}, _world,
                                                                _expeditions);
    }
    /// Disposing ends the indicator loop; one more frame lets its wait unwind, so no coroutine
    /// frame outlives the loop.
    void TearDown() override {
        _service->Dispose();
        _loop.Step();
        _service.reset();
        // The size is shared by every camera in the process, so without this the tests that run
        // later would see 1000 x 500, or the size a resize test left behind.
        Engine::Camera::SetScreenSize({1280, 720});
    }

    // Builds a root, a child that turns, and an icon below it that starts switched off until
    // SetIcon. The factor 0.8 sets the inner rectangle: half of 1000 x 500 is (500, 250), times
    // 0.8 gives (400, 200).
    Engine::GameObject* MakeTemplate(const std::string& name) {
        Engine::GameObject* root = _scene->CreateGameObject(name);
        Engine::GameObject* rotation = root->CreateChild("Rotation");
        Engine::GameObject* icon = rotation->CreateChild("Icon");
        auto* image = icon->AddComponent<Engine::Image>();
        icon->SetActive(false);
        root->AddComponent<OffscreenIndicator>()->SetParts(image, rotation->GetTransform(), 0.8f);
        root->SetActive(false);
        return root;
    }
    /// A target that the camera projects to the screen point (x, y) at `depth`.
    Engine::Transform* Target(float x, float y, float depth = 10.0f) {
        Engine::Transform* t = _scene->CreateGameObject("Target")->GetTransform();
        // A negative depth puts the point behind the camera and flips its side: (1500, 250) at -10
        // lies behind and to the left, although it projects to the right.
        t->SetPosition(_camera->ScreenToWorldPoint({x, y, depth}));
        return t;
    }
    static glm::vec2 Placed(OffscreenIndicator* indicator) { return glm::vec2(indicator->GetTransform()->Position()); }
    static float Degrees(OffscreenIndicator* indicator) {
        // Reads the turn about Z from the child that rotates, since the root itself only moves.
        // The angle runs from -180 to 180, so down and to the left reads -153.4 and not 206.6.
        const glm::quat q = indicator->RotationRoot()->Rotation();
        return glm::degrees(glm::roll(q));
    }

    Engine::Camera* _camera = nullptr;
    Core::ScriptableId _enemyId, _chestId;
    OffscreenIndicatorsPool* _pool = nullptr;
    Engine::Transform* _indicatorCanvas = nullptr;
    Engine::Transform* _player = nullptr;
    ScriptedPlayer _scriptedPlayer;
    ScriptedWorld _world;
    ScriptedExpeditions _expeditions;
    // Declared after the scripted world and expeditions, so it is destroyed before them.
    std::unique_ptr<OffscreenIndicatorsService> _service;
};

// `projected` is where the target falls on the screen plane, in pixels and possibly far outside
// it; `placed` is where the indicator must stand. Degrees count anticlockwise from the right. The
// name becomes part of the test name, so it may hold only letters, digits and underscores.
struct EdgeCase {
    std::string name;
    glm::vec2 projected;
    float depth;
    glm::vec2 placed;
    float degrees;
};

class OffscreenIndicatorEdgeTest : public OffscreenIndicatorsTest, public ::testing::WithParamInterface<EdgeCase> {};

// Centre (500, 250) and half extents (400, 200) give a rectangle from 100 to 900 across and 50 to
// 450 up. The large limit of 1000 keeps distance out of the test.
TEST_P(OffscreenIndicatorEdgeTest, TheIndicatorStandsOnTheInnerRectangleTurnedTowardsTheTarget) {
    const EdgeCase& c = GetParam();
    OffscreenIndicator* indicator = _service->Add(_chestId, Target(c.projected.x, c.projected.y, c.depth));
    EXPECT_EQ(indicator->ScreenCenter(), glm::vec3(500, 250, 0));
    EXPECT_EQ(indicator->ScreenBounds(), glm::vec3(400, 200, 0));
    indicator->UpdateIndicator(_player, 1000.0f);
    ASSERT_TRUE(indicator->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(Placed(indicator).x, c.placed.x, 0.1f);
    EXPECT_NEAR(Placed(indicator).y, c.placed.y, 0.1f);
    EXPECT_NEAR(Degrees(indicator), c.degrees, 0.1f);
}

// An indicator stands where the line from the centre to the target crosses the rectangle. For
// steep_up_right the offset is (100, 750), a slope of 7.5, so the top edge is met at 200 / 7.5 =
// 26.7 to the right: (526.7, 450), at atan(7.5) = 82.4 degrees. For down_left the offset (-1500,
// -750) has slope 0.5 and meets the corner (100, 50). In straight_up the horizontal offset is 0,
// where a slope of y over x has no value.
INSTANTIATE_TEST_SUITE_P(
    Screen1000x500, OffscreenIndicatorEdgeTest,
    ::testing::Values(EdgeCase{"right", {1500, 250}, 10, {900, 250}, 0.0f},
                      EdgeCase{"steep_up_right", {600, 1000}, 10, {526.7f, 450}, 82.4f},
                      EdgeCase{"down_left", {-1000, -500}, 10, {100, 50}, -153.4f},
                      EdgeCase{"straight_up", {500, 1000}, 10, {500, 450}, 90.0f},
                      // Behind the camera the projected offset is mirrored: the opposite edge.
                      EdgeCase{"behind_projects_right", {1500, 250}, -10, {100, 250}, 180.0f}),
    [](const auto& info) { return info.param.name; });

// The second target is the one from the "right" edge case, which does show with a limit of 1000,
// so here the limit of 0 alone hides it.
TEST_F(OffscreenIndicatorsTest, OnScreenTargetsAndALimitOfZeroHideTheIndicator) {
    OffscreenIndicator* onScreen = _service->Add(_chestId, Target(300, 200));
    onScreen->UpdateIndicator(_player, 20.0f);
    EXPECT_FALSE(onScreen->GetGameObject()->ActiveSelf());
    OffscreenIndicator* offScreen = _service->Add(_chestId, Target(1500, 250));
    offScreen->UpdateIndicator(_player, 0.0f);
    EXPECT_FALSE(offScreen->GetGameObject()->ActiveSelf());
}

TEST_F(OffscreenIndicatorsTest, InAnExpeditionEnemiesShowWithinTheLimitAndOtherKindsAtAnyDistance) {
    // Set before the enemies are added, so AddEnemy sees an expedition.
    _expeditions.limit = 20.0f;
    Engine::Transform* nearEnemy = _scene->CreateGameObject("Near")->GetTransform();
    nearEnemy->SetPosition({-15, 0, 0}); // off screen to the left, 15 units from the player
    Engine::Transform* farEnemy = _scene->CreateGameObject("Far")->GetTransform();
    farEnemy->SetPosition({0, 0, -25}); // behind, 25 units away
    // At 200 units the chest is ten times past the limit and still shows, because the distance
    // applies to enemies.
    Engine::Transform* chest = _scene->CreateGameObject("Chest")->GetTransform();
    chest->SetPosition({0, 0, -200});
    OffscreenIndicator* shown = _service->AddEnemy(_enemyId, nearEnemy);
    OffscreenIndicator* hidden = _service->AddEnemy(_enemyId, farEnemy);
    OffscreenIndicator* chestIndicator = _service->Add(_chestId, chest);
    _service->Run();
    _loop.Step(2);
    EXPECT_TRUE(shown->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(hidden->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(chestIndicator->GetGameObject()->ActiveSelf());

    // Outside expeditions enemies are plain indicators, and the limit 0 hides every indicator.
    _expeditions.limit = 0.0f;
    // The loop started above is still running and takes up the new limit: the chest, shown a step
    // ago, is hidden after one more.
    OffscreenIndicator* baseEnemy = _service->AddEnemy(_enemyId, farEnemy);
    _loop.Step(1);
    EXPECT_FALSE(baseEnemy->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(chestIndicator->GetGameObject()->ActiveSelf());
}

// Centre and bounds are worked out again in UpdateIndicator. At 800 x 600 the centre is (400, 300)
// and the half extents are (320, 240), so a target to the right puts the indicator at 400 + 320 =
// 720.
TEST_F(OffscreenIndicatorsTest, AResizedWindowMovesTheRectangleWithoutANewInit) {
    OffscreenIndicator* indicator = _service->Add(_chestId, Target(2000, 250));
    Engine::Camera::SetScreenSize({800, 600});
    indicator->UpdateIndicator(_player, 10.0f);
    EXPECT_EQ(indicator->ScreenCenter(), glm::vec3(400, 300, 0));
    EXPECT_EQ(indicator->ScreenBounds(), glm::vec3(320, 240, 0));
    EXPECT_NEAR(Placed(indicator).x, 720.0f, 0.1f);
}

TEST_F(OffscreenIndicatorsTest, HiddenIndicatorsStayHiddenWhileAFreshOneShowsAndRemovalReturnsIt) {
    _expeditions.limit = 20.0f;
    OffscreenIndicator* before = _service->Add(_chestId, Target(1500, 250));
    // Reaches the indicators that exist now. One added afterwards starts visible, so the two must
    // differ once the loop has run.
    _service->SetIndicatorsVisible(false);
    OffscreenIndicator* fresh = _service->Add(_chestId, Target(-500, 250));
    _service->Run();
    _loop.Step(2);
    EXPECT_FALSE(before->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(fresh->GetGameObject()->ActiveSelf());

    fresh->SetIcon("Chest");
    // The `true` includes inactive objects; without it the lookup would depend on whether SetIcon
    // had switched the icon on.
    Engine::Image* icon = fresh->GetGameObject()->GetComponentsInChildren<Engine::Image>(true)[0];
    EXPECT_TRUE(icon->GetGameObject()->ActiveSelf());
    EXPECT_EQ(icon->SpriteName(), "Chest");
    _service->Remove(fresh);
    // The hidden indicator still counts, as hiding does not remove it.
    EXPECT_EQ(_service->Count(), 1u);
    EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());
    // The next chest indicator is the same object, from the pool.
    EXPECT_EQ(_service->Add(_chestId, Target(1500, 250)), fresh);

    // TearDown disposes the same service again, so a second Dispose must do no harm.
    _service->Dispose();
    EXPECT_EQ(_service->Count(), 0u);
    EXPECT_FALSE(before->GetGameObject()->ActiveSelf());
}

// Add and AddEnemy hand out indicators separately, so both are checked for the flag.
struct ReuseCase {
    std::string name;
    bool enemy;
};

class PooledIndicatorReuse : public OffscreenIndicatorsTest, public ::testing::WithParamInterface<ReuseCase> {};

// A screen hid the indicators, its target went away while hidden, and the screen closed: the
// object back in the pool kept its hidden flag, which must not reach the next target.
TEST_P(PooledIndicatorReuse, AnIndicatorHandedANewTargetShowsAgain) {
    const ReuseCase& c = GetParam();
    const Core::ScriptableId& id = c.enemy ? _enemyId : _chestId;
    auto add = [&](Engine::Transform* target) { return c.enemy ? _service->AddEnemy(id, target) : _service->Add(id, target); };
    OffscreenIndicator* first = add(Target(1500, 250));
    // The order matters: the indicator is removed while hidden, so the later call with `true` no
    // longer reaches it and the flag can be cleared only when it is handed out again.
    _service->SetIndicatorsVisible(false);
    _service->Remove(first);
    _service->SetIndicatorsVisible(true);

    // Comes before the second add, so in the enemy case the first add happens outside an
    // expedition and the second inside one. The new target is well within 1000 units.
    _expeditions.limit = 1000.0f;
    OffscreenIndicator* reused = add(Target(-500, 250));
    ASSERT_EQ(reused, first) << "the same object, from the pool";
    // Being visible is a flag, not the same as being active: the object is switched on by the
    // update below, which also needs the target to be off screen.
    EXPECT_TRUE(reused->IsVisible());
    reused->UpdateIndicator(_player, 1000.0f);
    EXPECT_TRUE(reused->GetGameObject()->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(AddAndAddEnemy, PooledIndicatorReuse,
                         ::testing::Values(ReuseCase{"add", false}, ReuseCase{"add_enemy", true}),
                         [](const auto& info) { return info.param.name; });

// The id is valid but has no binding, and the pool's error comes out through Add unchanged instead
// of a null indicator.
TEST_F(OffscreenIndicatorsTest, AnIdWithoutATemplateFailsInThePool) {
    Core::ScriptableId unknown;
    unknown.SetGuid(Core::Guid::NewGuid());
    EXPECT_THROW(_service->Add(unknown, Target(1500, 250)), Engine::KeyNotFoundException);
}

} // namespace
} // namespace Tarnvale::Gameplay::Indicators
