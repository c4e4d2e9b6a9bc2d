/*
 * Checks the registry that opens popups above points in the world, once with a health popup that
 * works and once with a view that has no template. The fixture prepares the health template,
 * builds the standard views and puts the registry over the view factory and a flat camera. The
 * tests then show a screen on an anchor and check its position, its cleanup and the registry's
 * count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/ui/Slider.h"
#include "game/presentation/health/HealthBarView.h"
#include "game/presentation/popups/HealthPopupScreenScreen.h"
#include "game/presentation/popups/SpeechScreen.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

/// The world popups registry over the standard views and a health popup built by code.
class WorldPopupsTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // The health template is made before the standard views are built, and the registry comes
        // last because it needs the finished factory.
        auto* popup = MakeViewTemplate<HealthPopupScreenScreen>("HealthPopup", false);
        Engine::GameObject* bar = popup->GetGameObject()->CreateChild("Bar");
        bar->AddComponent<Engine::RectTransform>();
        HealthBarHealthInfo health;
        // Loops over the addresses of the two pointers in `health`, so assigning through `slider`
        // fills the struct itself. Both sliders start full.
        for (Engine::Slider** slider : {&health.FillSlider, &health.ProcessSlider}) {
            Engine::GameObject* object = bar->CreateChild(slider == &health.FillSlider ? "Fill" : "Process");
            object->AddComponent<Engine::RectTransform>();
            *slider = object->AddComponent<Engine::Slider>();
            (*slider)->SetValue(1.0f);
        }
        auto* view = bar->AddComponent<HealthBarView>();
        view->SetParts(health, {});
        popup->SetHealthBarView(view);
        BuildStandardViews();
        // The camera is fetched through a callback that captures the fixture, so the registry must
        // not outlive it.
        _popups = std::make_unique<GameplayScreenPopups>(*_factory, [this] { return &_camera; });
    }
    // Drops the registry while the base fixture's loop and factory still exist, then lets one more
    // frame run.
    void TearDown() override {
        _popups.reset();
        _loop.Step();
    }
    Engine::Transform* MakePoint(const std::string& name, glm::vec3 position) {
        Engine::GameObject* object = _scene->CreateGameObject(name);
        object->GetTransform()->SetPosition(position);
        return object->GetTransform();
    }

    FlatCamera _camera;
    std::unique_ptr<GameplayScreenPopups> _popups;
};

TEST_F(WorldPopupsTest, AHealthPopupSitsOnItsAnchorAndClearsItsBarWhenStopped) {
    Engine::Transform* rock = MakePoint("Rock_1", {3, 4, 0});
    auto presenter = _popups->ShowScreen<HealthPopupScreenPresenter, HealthPopupScreenScreen>(
        rock, ScreenOpenType::Interactable, 0.0f);
    HealthPopupScreenScreen* popup = presenter->Screen();
    ASSERT_NE(popup, nullptr);
    // The flat camera puts the world point (3, 4) at (30, 40), ten units of canvas for each unit
    // of world.
    EXPECT_EQ(glm::vec2(popup->GetTransform()->LocalPosition()), glm::vec2(30, 40)) << "multiplier 0: on the anchor";

    HealthBarView* bar = popup->GetHealthBarView();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetGameObject()->Parent(), nullptr);
    // The drop from 100 to 70 sets the second slider moving towards the new value. One frame later
    // its value is noted, and after the stop ten more frames must leave it there.
    bar->SetHealth(100, 0, 100, 0, false, false);
    bar->SetHealth(70, 0, 100, 0, true, false);
    _loop.Step();
    const float catchingUp = bar->HealthInfo().ProcessSlider->Value();
    presenter->Stop();
    EXPECT_FALSE(bar->HasProcessSource()) << "the stop clears the bar";
    _loop.Step(10);
    EXPECT_FLOAT_EQ(bar->HealthInfo().ProcessSlider->Value(), catchingUp) << "no catch-up runs on a pooled bar";
    EXPECT_EQ(_popups->Count(), 0u);
}

TEST_F(WorldPopupsTest, AViewMissingFromThePoolRethrowsNamingItsTypeAndKeepsNoEntry) {
    Engine::Transform* sawmill = MakePoint("Sawmill", {0, 0, 0});
    // Caught by hand rather than with EXPECT_THROW, because the message has to be read: it must
    // name the missing view's type.
    try {
        _popups->ShowScreen<SpeechScreenPresenter, SpeechScreen>(sawmill, ScreenOpenType::Interactable, 1.0f);
        FAIL() << "a speech bubble without its view template";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("SpeechScreen"), std::string::npos) << e.what();
    }
    // The failed show leaves nothing behind in the registry.
    EXPECT_EQ(_popups->Count(), 0u);
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
