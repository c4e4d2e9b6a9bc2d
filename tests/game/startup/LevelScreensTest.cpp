#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/pools/level/ConsumableFlyToastsPool.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/core/pools/level/SpeechToastsPool.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

struct LevelCase {
    std::string name;
    std::string scene;
};

/// A shipped level, booted headless, opening a screen through its screen factory.
class LevelScreensTest : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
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

    TempDir _data;
    StartupHarness _run{_data.Path()};
};

TEST_P(LevelScreensTest, OpensAPopupThroughTheScreenFactoryFromTheAuthoredScreensPool) {
    auto factory = _run.LevelContainer()->Resolve<Gameplay::Ui::ScreenFactory>();
    auto pools = _run.LevelContainer()->Resolve<World::GameplayPoolsService>();
    Engine::GameObject* screensObject = pools->Get<Pools::ScreensPool>().GetGameObject();
    EXPECT_EQ(screensObject->GetTransform()->ChildCount(), 1u) << "the level prewarms one popup behind the loading screen";

    Gameplay::Ui::SimplePopupScreenPresenter presenter(*factory);
    Engine::CancellationTokenSource close;
    auto run = presenter.RunAsync(Gameplay::Ui::ScreenOpenType::Auto, close.Token());
    _run.Step(2);
    Gameplay::Ui::SimplePopupScreen* popup = presenter.Screen();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(popup->GetTransform()->Parent(), factory->Parent());
    EXPECT_EQ(screensObject->GetTransform()->ChildCount(), 0u) << "the prewarmed popup was handed out";

    close.Cancel();
    ASSERT_TRUE(_run.RunUntil([&] { return run.IsCompleted() && !presenter.IsRunning() &&
                                           screensObject->GetTransform()->ChildCount() == 1u; },
                              600));
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf()) << "given back to the pool, inactive";
    EXPECT_EQ(factory->Create<Gameplay::Ui::SimplePopupScreen>(), popup) << "the pool reuses the view";
}

TEST_P(LevelScreensTest, TheToastPoolsAreAuthoredUnderTheLevelsPools) {
    auto pools = _run.LevelContainer()->Resolve<World::GameplayPoolsService>();
    EXPECT_NE(pools->Get<Pools::ConsumableFlyToastsPool>().Template(), nullptr);
    EXPECT_NE(pools->Get<Pools::SpeechToastsPool>().Template(), nullptr);
    EXPECT_GE(pools->Get<Pools::ConsumableFlyToastsPool>().GetTransform()->ChildCount(), 1u) << "prewarmed";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelScreensTest,
                         ::testing::Values(LevelCase{"base_level", "Level_1"}, LevelCase{"expedition", "Mines"}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Testing
