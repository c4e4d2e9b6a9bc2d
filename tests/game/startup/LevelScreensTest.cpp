/*
 * Boots each listed level headless and checks that its screens can be opened through the level's
 * own screen factory. The fixture starts the game once per test and, when the wanted scene is not
 * the one startup lands in, leaves that level and loads the other. The tests then resolve the
 * factory and the pools from the level's container, so they exercise the wiring the level really
 * has. One test follows a popup from the pool to the screen and back, one creates a long list of
 * views in turn, and the others cover the resource popup and the toast pools.
 */
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/shop/liveops/InAppOfferScreen.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/presentation/ads/RateUsScreen.h"
#include "game/presentation/menus/PauseScreen.h"
#include "game/presentation/minimap/MinimapScreen.h"
#include "game/presentation/status/CraftStatusScreen.h"
#include "game/core/pools/level/ConsumableFlyToastsPool.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/core/pools/level/SpeechToastsPool.h"
#include "engine/ui/Image.h"
#include "game/interaction/visuals/IResourcePopups.h"
#include "game/presentation/health/HealthBarScreen.h"
#include "game/presentation/popups/HealthPopupScreenScreen.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/presentation/popups/ResourcePopupScreen.h"
#include "game/presentation/popups/SpeechScreen.h"
#include "game/presentation/popups/TimeSkipPopupScreen.h"
#include "game/presentation/info/CombatPowerRequirementScreen.h"
#include "game/presentation/info/FindsScreen.h"
#include "game/presentation/info/TutorialStepScreen.h"
#include "game/presentation/inventory/PlayerInventoryScreen.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/upgrades/WeaponUpgradeScreenResult.h"
#include "game/progression/dialogs/DialogScreen.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/shop/offers/InterstitialPromoScreen.h"
#include "game/shop/offers/InterstitialScreen.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

// One row of the table at the end. The name becomes the test's suffix and the scene decides both
// what is loaded and which views are expected.
struct LevelCase {
    std::string name;
    std::string scene;
    /// The views its screens pool holds, one prewarmed each (the base levels add their buildings').
    int views;
};

/// A shipped level, booted headless, opening a screen through its screen factory.
class LevelScreensTest : public ::testing::TestWithParam<LevelCase> {
protected:
    // Uses fatal assertions throughout, because a test body would dereference the level container
    // at once; a fatal failure here keeps the body from running.
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        // Startup ends in one level, so a case for another scene must leave it before loading its
        // own. The check after this block holds for both routes.
        if (GetParam().scene != _run.SceneName()) {
            auto leave = _run.Levels().LeaveLevelAsync();
            ASSERT_TRUE(_run.Complete(leave));
            auto enter = _run.Levels().LoadLevelAllAsync(GetParam().scene);
            ASSERT_TRUE(_run.Complete(enter));
            enter.GetResult();
        }
        ASSERT_EQ(_run.SceneName(), GetParam().scene);
        ASSERT_NE(_run.LevelContainer(), nullptr);
    }

    // Declared before the harness because the harness takes its path while being constructed.
    // Members are destroyed in reverse, so the directory also outlives the run that uses it.
    TempDir _data;
    StartupHarness _run{_data.Path()};
};


// Creates one view of type T, checks that it hangs under the factory's parent and gives it up
// again. The name is printed with a failure, since many types go through the same lines.
template <typename T>
void ExpectAView(Gameplay::Ui::ScreenFactory& factory, const char* name) {
    T* view = nullptr;
    // Not fatal, so one view that throws is reported and the caller still tries the rest of its
    // list.
    EXPECT_NO_THROW(view = factory.Create<T>()) << name;
    // A throw leaves the pointer null and has already been recorded; returning here keeps the next
    // lines from dereferencing it.
    if (!view)
        return;
    EXPECT_EQ(view->GetTransform()->Parent(), factory.Parent()) << name;
    // Handing the view back before the next call keeps the checks independent, with no earlier
    // view left open under the parent.
    factory.Destroy(view);
}

// Uses the child count of the pool's object as the measure of what is at rest in it. For a base
// level it goes 41, then 40 while the popup is open, then 41 again; for the expedition 29, 28, 29.
TEST_P(LevelScreensTest, OpensAPopupThroughTheScreenFactoryFromTheAuthoredScreensPool) {
    auto factory = _run.LevelContainer()->Resolve<Gameplay::Ui::ScreenFactory>();
    auto pools = _run.LevelContainer()->Resolve<World::GameplayPoolsService>();
    Engine::GameObject* screensObject = pools->Get<Pools::ScreensPool>().GetGameObject();
    const int views = GetParam().views;
    EXPECT_EQ(screensObject->GetTransform()->ChildCount(), views)
        << "the level prewarms one of each view behind the loading screen";

    Gameplay::Ui::SimplePopupScreenPresenter presenter(*factory);
    // The presenter runs until this source is cancelled, so the test decides when the popup
    // closes.
    Engine::CancellationTokenSource close;
    auto run = presenter.RunAsync(Gameplay::Ui::ScreenOpenType::Auto, close.Token());
    // The screen is looked up only after a couple of steps, which gives the presenter time to
    // create and show it.
    _run.Step(2);
    Gameplay::Ui::SimplePopupScreen* popup = presenter.Screen();
    // Fatal, because every later check reads through this pointer.
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(popup->GetTransform()->Parent(), factory->Parent());
    EXPECT_EQ(screensObject->GetTransform()->ChildCount(), views - 1) << "the prewarmed popup was handed out";

    close.Cancel();
    // Cancelling only asks for the close. The task, the presenter and the pool's child count must
    // all settle before the checks below mean anything; 600 is the limit on the wait.
    ASSERT_TRUE(_run.RunUntil([&] { return run.IsCompleted() && !presenter.IsRunning() &&
                                           screensObject->GetTransform()->ChildCount() == views; },
                              600));
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf()) << "given back to the pool, inactive";
    // Compares addresses: with one prewarmed view of the type, a second request must yield the
    // very object just returned, not a new instance.
    EXPECT_EQ(factory->Create<Gameplay::Ui::SimplePopupScreen>(), popup) << "the pool reuses the view";
}

// Goes through 19 views expected in each listed level, then two more for the base levels. A view
// missing from the factory shows up as a throw under its own label, and the remaining ones are
// still tried.
TEST_P(LevelScreensTest, EveryWorldPopupAndTheBossBarComeFromTheLevelsScreensPool) {
    auto factory = _run.LevelContainer()->Resolve<Gameplay::Ui::ScreenFactory>();
    ExpectAView<Gameplay::Ui::SpeechScreen>(*factory, "speech bubble");
    ExpectAView<Gameplay::Ui::HealthPopupScreenScreen>(*factory, "health popup");
    ExpectAView<Gameplay::Ui::ProgressScreen>(*factory, "progress popup");
    ExpectAView<Gameplay::Ui::ResourcePopupScreen>(*factory, "resource popup");
    ExpectAView<Gameplay::Ui::TimeSkipPopupScreen>(*factory, "time-skip popup");
    ExpectAView<Gameplay::Ui::HealthBarScreen>(*factory, "boss bar");
    ExpectAView<Gameplay::Buildings::SpeedUpScreen>(*factory, "speed-up screen");
    ExpectAView<Gameplay::Menus::PauseScreen>(*factory, "pause screen");
    ExpectAView<Gameplay::Ui::Ads::RateUsScreen>(*factory, "rate-us screen");
    ExpectAView<Shop::Offers::InterstitialScreen>(*factory, "interstitial pre-roll");
    ExpectAView<Shop::Offers::InterstitialPromoScreen>(*factory, "no-ads promo");
    ExpectAView<Gameplay::Minimap::MinimapScreen>(*factory, "minimap");
    ExpectAView<Gameplay::Inventory::PlayerInventoryScreen>(*factory, "inventory");
    ExpectAView<Gameplay::Info::FindsScreen>(*factory, "finds picture");
    ExpectAView<Gameplay::Info::FindsScreenVideo>(*factory, "finds video");
    ExpectAView<Gameplay::Info::CombatPowerRequirementScreen>(*factory, "combat power requirement");
    ExpectAView<Gameplay::Info::TutorialStepScreen>(*factory, "tutorial step");
    ExpectAView<Gameplay::Upgrades::WeaponUpgradeScreenResult>(*factory, "weapon upgrade result");
    ExpectAView<Shop::Liveops::InAppOfferScreen>(*factory, "live-ops offer");
    // Compares the scene, not the case's name: the row called "expedition" is the one whose scene
    // is "Mines".
    if (GetParam().scene != "Mines") { // the base levels craft and talk; an expedition does not
        ExpectAView<Gameplay::Ui::CraftStatusScreen>(*factory, "craft status");
        ExpectAView<DialogRequests::DialogScreen>(*factory, "dialog");
    }
}

// Drives the popup through the handle that the service returns, then finds the view itself in the
// hierarchy to see that the sprite set on the handle reached its image.
TEST_P(LevelScreensTest, AResourcePopupRunsOverItsPointWithItsSpriteUntilStopped) {
    auto popups = _run.LevelContainer()->Resolve<Gameplay::Interaction::IResourcePopups>();
    auto factory = _run.LevelContainer()->Resolve<Gameplay::Ui::ScreenFactory>();
    auto pools = _run.LevelContainer()->Resolve<World::GameplayPoolsService>();
    // The pools' transform serves merely as a point that exists in any of the levels.
    auto handle = popups->ShowResourcePopup(*pools->GetTransform(), Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    ASSERT_TRUE(handle->HasScreen()) << "a real popup, not the least form";
    handle->SetImage("Icon_Wood");
    Gameplay::Ui::ResourcePopupScreen* shown = nullptr;
    // Other views can sit under the same parent, so the loop looks for the component by type and
    // accepts only an active one; an inactive view leaves the earlier find in place.
    for (int i = 0; i < factory->Parent()->ChildCount(); ++i)
        if (auto* view = factory->Parent()->GetChild(i)->GetGameObject()->GetComponent<Gameplay::Ui::ResourcePopupScreen>())
            shown = view->GetGameObject()->ActiveSelf() ? view : shown;
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->Image(), nullptr);
    EXPECT_EQ(shown->Image()->SpriteName(), "Icon_Wood");
    // The screen may outlast the call to stop, so the handle is polled until it lets go of it,
    // within a limit of 120.
    handle->Stop();
    EXPECT_TRUE(_run.RunUntil([&] { return !handle->HasScreen(); }, 120));
}

// Checks the two toast pools for a template to copy from, and the consumable one also for at least
// one instance already under its transform.
TEST_P(LevelScreensTest, TheToastPoolsAreAuthoredUnderTheLevelsPools) {
    auto pools = _run.LevelContainer()->Resolve<World::GameplayPoolsService>();
    EXPECT_NE(pools->Get<Pools::ConsumableFlyToastsPool>().Template(), nullptr);
    EXPECT_NE(pools->Get<Pools::SpeechToastsPool>().Template(), nullptr);
    EXPECT_GE(pools->Get<Pools::ConsumableFlyToastsPool>().GetTransform()->ChildCount(), 1u) << "prewarmed";
}

// The view counts are compared exactly, so adding or removing a view in a level's screens pool
// means changing its number here. The last argument names each case; GoogleTest accepts only
// letters, digits and underscores there, which is why the names differ from display text.
INSTANTIATE_TEST_SUITE_P(Shipped, LevelScreensTest,
                         // A base level holds its garage's out-of-fuel popup out of the pool at the start.
                         ::testing::Values(LevelCase{"base_level", "Level_1", 41},
                                           LevelCase{"second_base_level", "Level_2", 41},
                                           LevelCase{"expedition", "Mines", 29}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Testing
