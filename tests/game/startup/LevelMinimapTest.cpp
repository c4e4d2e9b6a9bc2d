/*
 * Checks the level map as the HUD opens it: where its camera stands, how zoom and drags move it,
 * which markers it shows and what it gives back when closed. SetUp waits for the player and hands
 * out the Compass before it looks up the services, because the map button depends on that item.
 * The tests then go through Open, Drag and Close and read the results from the camera, the marker
 * service and the input service. Slider and drag act at once, while opening and closing need
 * frames to be stepped.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Slider.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/time/TimeService.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/player/PlayerFlow.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/minimap/MinimapIndicator.h"
#include "game/presentation/minimap/MinimapIndicatorsService.h"
#include "game/presentation/minimap/MinimapScreen.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Hud::HudScreenKind;
using Gameplay::Minimap::MinimapScreen;

/// The shipped Level_1 booted headless on a fixed clock with a Compass in hand, so its HUD shows
/// the map button.
class LevelMinimapTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_EQ(_run.SceneName(), "Level_1");
        _level = _run.LevelContainer();
        // The player is put into the world some time after start-up, and both the camera's
        // position and the markers depend on it.
        ASSERT_TRUE(_run.RunUntil([&] { return Player() != nullptr; }, 600));
        _run.Step(5);
        _level->Resolve<Consumables::ConsumablesService>()->ChangeAmount("Compass", 1,
                                                                        Consumables::TransactionSource("Test", "Test"));
        _run.Step(2);
        // The shared pointers are dropped at once, so these raw ones rely on the level's container
        // keeping its services alive. They are good only for as long as this level stays loaded.
        _hud = _level->Resolve<Gameplay::Hud::GameplayScreenPresenter>().get();
        _screen = _level->Resolve<Gameplay::Hud::GameplayScreen>().get();
        _markers = _level->Resolve<Gameplay::Minimap::MinimapIndicatorsService>().get();
        _camera = _level->Resolve<Gameplay::Interaction::CameraProvider>()->MinimapCamera();
        ASSERT_NE(_camera, nullptr);
    }

    // Also used as the condition of a wait, so it has to cope with a level or a world service that
    // is not there yet and answers null in both cases.
    Gameplay::Player::PlayerFlow* Player() {
        auto world = _run.LevelContainer() ? _run.LevelContainer()->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>() : nullptr;
    }
    // Gives null when the HUD made no presenter or the presenter holds no screen. One frame is
    // stepped, so the camera and the markers are in place when it returns.
    MinimapScreen* Open() {
        _screen->GetMinimapButton()->GetButton()->InvokeClick();
        _run.Step(1);
        auto& presenter = _hud->Presenter(HudScreenKind::Minimap);
        return presenter ? dynamic_cast<MinimapScreen*>(presenter->Screen()) : nullptr;
    }
    void Close(MinimapScreen* map) {
        map->BackgroundButton()->InvokeClick();
        _run.Step(2);
    }
    // Only the movement is filled in, and it goes straight to the image's drag handler. There is
    // no press before it and no frame after it, so the camera can be read right after the call.
    void Drag(MinimapScreen* map, glm::vec2 delta) {
        Engine::PointerEventData data;
        data.delta = delta;
        map->MinimapImage()->GetGameObject()->GetComponent<Engine::PointerEventTrigger>()->OnDrag(data);
    }
    glm::vec3 CameraAt() const { return _camera->GetTransform()->Position(); }

    TempDir _data;
    StartupHarness _run{_data.Path()};
    Engine::DiContainer* _level = nullptr;
    Gameplay::Hud::GameplayScreenPresenter* _hud = nullptr;
    Gameplay::Hud::GameplayScreen* _screen = nullptr;
    Gameplay::Minimap::MinimapIndicatorsService* _markers = nullptr;
    Engine::Camera* _camera = nullptr;
};

TEST_F(LevelMinimapTest, OpensOverThePlayerWithOneMarkerPerTargetAndGivesEverythingBackOnClose) {
    EXPECT_FALSE(_camera->GetGameObject()->ActiveSelf()) << "the map camera draws only while the map is open";
    auto* input = _level->Resolve<Gameplay::Player::PlayerInputService>().get();
    auto* offscreen = _level->Resolve<Gameplay::Indicators::OffscreenIndicatorsService>().get();
    auto* time = _level->Resolve<Core::TimeService>().get();
    // The first round ends with the zoom and the camera's position changed. The second round
    // repeats the same checks and so shows that opening resets both.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        MinimapScreen* map = Open();
        ASSERT_NE(map, nullptr);
        const glm::vec3 player = Player()->GetTransform()->Position();
        EXPECT_TRUE(_camera->GetGameObject()->ActiveSelf());
        EXPECT_NEAR(CameraAt().x, player.x, 1e-3);
        EXPECT_NEAR(CameraAt().z, player.z, 1e-3);
        EXPECT_FLOAT_EQ(map->MinimapZoomSlider()->Slider()->Value(), 0.5f);
        // Half way along the slider lies half way between the sizes 20 and 13: (20 + 13) / 2 =
        // 16.5.
        EXPECT_FLOAT_EQ(_camera->OrthographicSize(), 16.5f);
        // Four building and exit targets and the player.
        EXPECT_EQ(_markers->Count(), 5u);
        EXPECT_TRUE(input->IsBlocked());
        // The markers at the screen's edge give way to the map while it is open and have to come
        // back when it closes.
        EXPECT_FALSE(offscreen->IndicatorsVisible());
        EXPECT_EQ(time->PauseCount(), 0) << "the world runs on under the map";
        // Whatever this opening leaves, the next starts over.
        map->MinimapZoomSlider()->Slider()->SetValue(1.0f);
        // Setting the value with notification reaches the camera at once, with no frame stepped in
        // between.
        EXPECT_FLOAT_EQ(_camera->OrthographicSize(), 13.0f);
        Drag(map, {0, 60});
        Close(map);
        EXPECT_EQ(_markers->Count(), 0u);
        EXPECT_FALSE(_camera->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(input->IsBlocked());
        EXPECT_TRUE(offscreen->IndicatorsVisible());
    }
}

TEST_F(LevelMinimapTest, DragsPanSlowerWhenZoomedAndStopOnTheBounds) {
    MinimapScreen* map = Open();
    ASSERT_NE(map, nullptr);
    const glm::vec3 start = CameraAt();
    Drag(map, {0, 60});
    // At the opening zoom a drag of 60 moves the camera by 10, one world unit for every six of the
    // drag.
    EXPECT_NEAR(CameraAt().x, start.x + 10.0f, 1e-3) << "up moves the map camera towards +x";
    EXPECT_NEAR(CameraAt().z, start.z, 1e-3);
    Drag(map, {-60, 0});
    EXPECT_NEAR(CameraAt().z, start.z + 10.0f, 1e-3) << "left moves it towards +z (right towards -z)";
    EXPECT_NEAR(CameraAt().y, start.y, 1e-3) << "the height is kept";
    // Far past the camp's east edge (x 15): the camera stops on it.
    for (int i = 0; i < 20; ++i)
        Drag(map, {0, 600});
    // At that rate the twenty drags of 600 would cover 20 * 100 = 2000 units, so only the bound
    // can have stopped the camera.
    EXPECT_NEAR(CameraAt().x, 15.0f, 0.05f);
    Close(map);
}

TEST_F(LevelMinimapTest, ThePlayersMarkerPointsWhereThePlayerFaces) {
    // Turned before the map opens, so the marker has to take up the direction as it is shown.
    Player()->GetTransform()->SetEulerAngles({0, 90, 0});
    MinimapScreen* map = Open();
    ASSERT_NE(map, nullptr);
    Gameplay::Minimap::MinimapIndicator* marker = nullptr;
    // No order of the markers is assumed; the player's one is recognised by the transform it
    // follows.
    for (size_t i = 0; i < _markers->Count(); ++i)
        if (_markers->At(i)->Target() == Player()->GetTransform())
            marker = _markers->At(i);
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(marker->GetTransform()->EulerAngles().y, 90.0f, 0.5f);
    // The marker floats 8 units above the player, and only its height is compared here.
    EXPECT_NEAR(marker->GetTransform()->Position().y, Player()->GetTransform()->Position().y + 8.0f, 1e-3);
    Close(map);
}

TEST_F(LevelMinimapTest, TheZoomRunsFromTheSlidersMaximumToItsMinimum) {
    MinimapScreen* map = Open();
    ASSERT_NE(map, nullptr);
    // The size falls as the slider rises, by 7 over its whole length: 20 - 7 * value gives 13,
    // 16.5 and 20.
    const std::pair<float, float> cases[] = {{1.0f, 13.0f}, {0.5f, 16.5f}, {0.0f, 20.0f}};
    for (const auto& [value, size] : cases) {
        // Set without notifying, so the camera is not driven by the change and CalcZoom has to
        // read the slider itself.
        map->MinimapZoomSlider()->Slider()->SetValueWithoutNotify(value);
        EXPECT_FLOAT_EQ(map->CalcZoom(), size) << value;
    }
    Close(map);
}

TEST_F(LevelMinimapTest, TheTutorialLabelShowsForAnyTextButTheEmptyOne) {
    MinimapScreen* map = Open();
    ASSERT_NE(map, nullptr);
    Engine::GameObject* label = map->GetTransform()->Find("Tutorial")->GetGameObject();
    // An empty string is the one value that hides the label.
    map->TutorialSetText(std::string());
    EXPECT_FALSE(label->ActiveSelf());
    map->TutorialSetText(std::string("Drag"));
    EXPECT_TRUE(label->ActiveSelf());
    // No text at all is not the same as an empty one. The label is already visible here, so this
    // shows that nullopt does not hide it.
    map->TutorialSetText(std::nullopt);
    EXPECT_TRUE(label->ActiveSelf());
    Close(map);
}

TEST_F(LevelMinimapTest, WithoutAPlayerTheMapClosesAtOnce) {
    // Takes the player out of the world's list, which is where lookups such as Player search. The
    // check that follows makes sure there was no second one.
    _level->Resolve<World::WorldObjectsService>()->RemoveObject(*Player());
    ASSERT_EQ(Player(), nullptr);
    Open();
    _run.Step(2);
    // The presenter was made by the click but must have ended by itself, and it must not leave the
    // player's input blocked behind it.
    EXPECT_FALSE(_hud->Presenter(HudScreenKind::Minimap)->IsRunning());
    EXPECT_FALSE(_level->Resolve<Gameplay::Player::PlayerInputService>()->IsBlocked());
}

TEST_F(LevelMinimapTest, AMarkerKindWithoutABindingFailsNamingIt) {
    // A well-formed id that no marker kind uses. It is written without hyphens, while the error is
    // expected to print it in hyphenated groups.
    const Core::ScriptableId unknown(*Core::Guid::TryParse("0123456789abcdef0123456789abcdef"));
    try {
        _markers->Add(unknown, Player()->GetTransform());
        // Reached only if Add accepts the unknown kind, so returning quietly counts as a failure.
        FAIL() << "no throw";
    } catch (const std::exception& e) {
        // The first sixteen digits in their groups are enough to show that the message names the
        // id that was asked for.
        EXPECT_NE(std::string(e.what()).find("01234567-89ab-cdef"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace Tarnvale::Testing
