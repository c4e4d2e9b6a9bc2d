/*
 * Exercises offer packs in a really started level: a trigger in the world that activates a pack
 * and opens its screen, and a shop screen that lists the active packs by type. Boot comes first in
 * each test, since it waits until the service has built its pack definitions. The harness is made
 * by the test and not by the fixture, which only owns the data folder, so the first test can start
 * the game twice over the same saved data.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/async/Cancellation.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/shop/liveops/InAppOfferRootView.h"
#include "game/shop/liveops/InAppOfferView.h"
#include "game/shop/screens/ShopScreenPresenter.h"
#include "game/shop/service/ShopService.h"
#include "game/shop/liveops/InAppOfferScreen.h"
#include "game/shop/liveops/LiveopsOneTimeTriggerFlow.h"
#include "game/shop/liveops/LiveopsService.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

/// The shipped Level_1 booted headless, its live-ops trigger by the garage fired by hand.
class LevelLiveopsTest : public ::testing::Test {
protected:
    // Returns only after all twelve packs are defined, so that a test can activate one by its id.
    // If the number of shipped packs changes, the count has to change with it, or the wait runs
    // out after 600 frames and the boot fails.
    static void Boot(StartupHarness& run) {
        run.Start();
        ASSERT_TRUE(run.RunUntilStarted());
        ASSERT_TRUE(run.Startup().IsCompleted());
        auto service = Liveops(run);
        // The definitions are built once their pictures are found, one per update.
        ASSERT_TRUE(run.RunUntil([&] { return service->TotalPackCount() == 12; }, 600));
    }
    static std::shared_ptr<Shop::Liveops::LiveopsService> Liveops(StartupHarness& run) {
        return run.LevelContainer()->Resolve<Shop::Liveops::LiveopsService>();
    }
    // Takes the first trigger of this type in the world, or null if there is none. A second
    // trigger placed in the level could be found instead, and the check of the pack id would then
    // fail.
    static Shop::Liveops::LiveopsOneTimeTriggerFlow* Trigger(StartupHarness& run) {
        return run.LevelContainer()->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Shop::Liveops::LiveopsOneTimeTriggerFlow>();
    }
    // Only this child is hidden once the trigger has fired. The trigger itself stays in the world,
    // which is why it can still be found and asked for its state after a restart.
    static Engine::GameObject* Visual(Shop::Liveops::LiveopsOneTimeTriggerFlow& trigger) {
        return trigger.GetGameObject()->GetTransform()->Find("Visual")->GetGameObject();
    }
    TempDir _data;
};

TEST_F(LevelLiveopsTest, TheGarageTriggerFiresOnceOpensTheOfferAndStaysHiddenAfterARestart) {
    {
        // The block ends this harness before the next one starts, so the second game can know only
        // what the first one left in the data folder.
        StartupHarness run(_data.Path());
        Boot(run);
        auto service = Liveops(run);
        auto* trigger = Trigger(run);
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->LiveopsPackId(), "firsttimebonus");
        EXPECT_TRUE(Visual(*trigger)->ActiveSelf());
        std::vector<std::string> fired;
        auto subscription = trigger->OnTriggeredAsObservable().Subscribe([&](const std::string& id) { fired.push_back(id); });

        trigger->TriggerManually();
        // A trigger that has already fired ignores the second call, so the list below holds the id
        // once.
        trigger->TriggerManually();
        run.Step(2);
        EXPECT_EQ(fired, std::vector<std::string>{"firsttimebonus"});
        EXPECT_TRUE(trigger->IsTriggered());
        EXPECT_FALSE(Visual(*trigger)->ActiveSelf());
        EXPECT_TRUE(service->IsPackActive("firsttimebonus"));
        ASSERT_NE(service->OfferScreenPresenter(), nullptr);
        EXPECT_TRUE(service->OfferScreenPresenter()->IsRunning());
        auto* button = run.LevelContainer()->Resolve<Gameplay::Hud::GameplayScreen>()->InAppOfferButton();
        EXPECT_TRUE(button->GetGameObject()->ActiveSelf());
        // The HUD button's sprite is named after the pack's id, behind a fixed prefix.
        EXPECT_EQ(button->Image()->SpriteName(), "Pack_firsttimebonus");

        // Reset: it fires again at once, but the active pack opens no second screen.
        service->OfferScreenPresenter()->Stop();
        run.Step(2);
        // The reset clears only the trigger's own state. The pack stays active in the service, and
        // that is what the next firing runs into.
        trigger->ResetTriggerState();
        EXPECT_TRUE(Visual(*trigger)->ActiveSelf());
        // Capturing starts just before the second firing, so the message cannot come from the
        // first.
        LogCapture log;
        trigger->TriggerManually();
        // The observable reports each firing, whether or not the pack could be activated, so the
        // count rises to two here.
        EXPECT_EQ(fired.size(), 2u);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info,
                                 "[LiveopsOneTimeTrigger] Liveops pack was not activated, skipping auto-show: firsttimebonus"));
        EXPECT_FALSE(service->OfferScreenPresenter()->IsRunning());
        // The handler writes into the local list, so the subscription ends before that list goes
        // out of scope.
        subscription->Dispose();
    }
    StartupHarness again(_data.Path());
    Boot(again);
    auto* trigger = Trigger(again);
    ASSERT_NE(trigger, nullptr);
    // Nothing has fired the trigger in this game, so its state can only have come from the saved
    // data.
    EXPECT_TRUE(trigger->IsTriggered());
    EXPECT_FALSE(Visual(*trigger)->ActiveSelf()) << "a fired trigger stays hidden in a later game";
    EXPECT_TRUE(Liveops(again)->IsPackActive("firsttimebonus")) << "the active pack is kept in the shared storage";
}

TEST_F(LevelLiveopsTest, TheShopListsTheActivePacksUnderTheRootOfTheirTypeWhileItRuns) {
    StartupHarness run(_data.Path());
    Boot(run);
    Engine::DiContainer& level = *run.LevelContainer();
    auto service = Liveops(run);
    // Three packs of two types: the roots below show two under starter and one under base, which
    // leaves expedition empty.
    ASSERT_TRUE(service->ActivatePack("firsttimebonus"));
    ASSERT_TRUE(service->ActivatePack("newstartpack"));
    ASSERT_TRUE(service->ActivatePack("bosspack"));

    Shop::Screens::ShopScreenServices services;
    services.Shop = level.Resolve<Shop::ShopService>();
    services.Consumables = level.Resolve<Consumables::ConsumablesService>();
    services.ConsumablesData = level.Resolve<Consumables::ConsumablesData>();
    // This has to be the service the packs were activated on, because the test reads the spawned
    // cards from it afterwards.
    services.Liveops = service;
    Shop::Screens::ShopScreenPresenter presenter(*level.Resolve<Gameplay::Ui::ScreenFactory>(), services);
    // The token is never cancelled here. The run ends through Stop, and the source is disposed of
    // only after that.
    Engine::CancellationTokenSource close;
    auto shown = presenter.RunAsync(Gameplay::Ui::ScreenOpenType::Auto, close.Token());
    run.Step(2);
    ASSERT_NE(presenter.Screen(), nullptr);
    auto& roots = presenter.Screen()->InAppOfferRoots();
    ASSERT_EQ(roots.size(), 3u);
    // Indexing the map with a type that has no root would create a null entry, so the lookups
    // below need all three types to be present. The pointers refer into the screen's own list and
    // are used only while the screen is shown.
    std::map<std::string, Shop::Liveops::InAppOfferRootView*> byType;
    for (auto& root : roots)
        byType[root.Type()] = &root;
    EXPECT_TRUE(byType["starter"]->Root()->ActiveSelf());
    EXPECT_TRUE(byType["starter"]->Arrow()->ActiveSelf()) << "two starter packs";
    EXPECT_EQ(byType["starter"]->Content()->ChildCount(), 2);
    EXPECT_TRUE(byType["base"]->Root()->ActiveSelf());
    // The arrow depends on the number of cards: two starter cards show it, the single base card
    // does not.
    EXPECT_FALSE(byType["base"]->Arrow()->ActiveSelf());
    EXPECT_FALSE(byType["expedition"]->Root()->ActiveSelf());
    // Two starter cards, one base card and none for expedition make three.
    EXPECT_EQ(service->SpawnedViews().size(), 3u);
    EXPECT_EQ(byType["base"]->Header()->GetText(), "Base offers");

    presenter.Stop();
    run.Step(2);
    EXPECT_TRUE(service->SpawnedViews().empty()) << "the cards go back with the roots";
    close.Dispose();
}

} // namespace
} // namespace Tarnvale::Testing
