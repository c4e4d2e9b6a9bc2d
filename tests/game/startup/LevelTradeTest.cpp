/*
 * Plays two of the level's buildings in a fully booted game: a trade at the trade post and a stage
 * of work at the quarry, plus the popup over the post. The fixture boots the level and keeps the
 * ledger and the HUD presenter; each test calls Unlock for its plot and then WaitForRunning, since
 * the building's flow does not run until the plot is unlocked. From there control goes through
 * buttons, interaction zones and flow calls, with frames stepped in between, and results are read
 * from the ledger, the saved trades and the views.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/collector/CollectorBuildingFlow.h"
#include "game/buildings/collector/CollectorBuildingInteractable.h"
#include "game/buildings/collector/CollectorBuildingView.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/trade/TradeBuildingInteractables.h"
#include "game/buildings/trade/TradeBuildingView.h"
#include "game/buildings/ui/TraderPopupScreen.h"
#include "game/buildings/ui/trade/TradeScreen.h"
#include "game/buildings/ui/trade/TradeScreenPanel.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/presentation/tweens/ItemsFlyer.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Buildings::CollectorBuildingFlow;
using Gameplay::Buildings::TradeBuildingFlow;
using Gameplay::Buildings::TradeScreen;
using Gameplay::Buildings::UnlockBuildingFlow;
using Gameplay::Buildings::UnlockBuildingStates;
using TradeState = Persistence::TradeBuildingState;

/// The shipped Level_1 booted headless, with its trade post and quarry unlocked by hand.
class LevelTradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _level = _run.LevelContainer();
        ASSERT_NE(_level, nullptr);
        _ledger = _level->Resolve<Consumables::ConsumablesService>().get();
        _hud = _level->Resolve<Gameplay::Hud::GameplayScreenPresenter>().get();
    }
    Engine::GameObject* Find(const std::string& path) {
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            if (auto* found = scene->Find("Level_1/World/" + path))
                return found;
        return nullptr;
    }
    // Skips the price and the countdown; the building may still need frames to start, so follow it
    // with WaitForRunning.
    void Unlock(const std::string& plot) {
        auto* flow = Find(plot)->GetComponent<UnlockBuildingFlow>();
        ASSERT_NE(flow, nullptr);
        flow->ForceUnlock();
    }
    // Looks the object up anew at each poll, because the path may not exist until the unlock has
    // brought the building in. Returns null if the flow is still not running after 600 steps.
    template <typename T>
    T* WaitForRunning(const std::string& path) {
        T* flow = nullptr;
        _run.RunUntil(
            [&] {
                auto* object = Find(path);
                flow = object ? object->GetComponent<T>() : nullptr;
                return flow && flow->IsRunning();
            },
            600);
        return flow && flow->IsRunning() ? flow : nullptr;
    }
    // Includes inactive children, and gives null when the level has no player yet.
    Gameplay::Player::PlayerInteraction* Player() const {
        auto* player = _level->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
        return player ? player->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerInteraction>(true) : nullptr;
    }
    // Starts from 0, so a consumable whose amount is not found reads as none.
    int Amount(const std::string& name) {
        int amount = 0;
        _ledger->TryGetAmount(*_ledger->Data().GetData(name)->Id(), amount);
        return amount;
    }
    void Give(const std::string& name, int amount) {
        _ledger->ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
    }
    // Null while no trade screen is open, so it can be polled for both opening and closing.
    TradeScreen* Screen() const {
        const auto& presenter = _hud->Presenter(Gameplay::Hud::HudScreenKind::Trade);
        return presenter ? dynamic_cast<TradeScreen*>(presenter->Screen()) : nullptr;
    }

    // Built before _run, which needs its path, and removed after it.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    Engine::DiContainer* _level = nullptr;
    Consumables::ConsumablesService* _ledger = nullptr;
    Gameplay::Hud::GameplayScreenPresenter* _hud = nullptr;
};

TEST_F(LevelTradeTest, AtTheTradePostTheCoinsTradeIsStartedSkippedAndCollected) {
    Unlock("TradePostPlot");
    auto* post = WaitForRunning<TradeBuildingFlow>("TradePostPlot/Building/TradePost");
    ASSERT_NE(post, nullptr) << "the unlock brings the trade post into the level";
    auto* agent = Player();
    ASSERT_NE(agent, nullptr);
    // Exactly the price of one Coins trade: 3 are given and 0 are left after the click.
    Give("Planks", 3);
    const int coins = Amount("Coins");

    post->Get<Gameplay::Buildings::TradeBuildingInteractables>()->EnterInteract(*agent);
    ASSERT_TRUE(_run.RunUntil([&] { return Screen() && Screen()->SetItemsIsDone(); }, 120));
    TradeScreen* screen = Screen();
    ASSERT_EQ(screen->Items().size(), 4u);
    // Rows are taken by position, so this relies on the shipped order: Coins first, Metal second,
    // Fuel fourth.
    auto* coinsRow = screen->Items()[0];
    ASSERT_EQ(coinsRow->Config()->TradeResult.Name, "Coins");
    EXPECT_TRUE(coinsRow->TradeButton()->GetGameObject()->ActiveSelf()) << "the Planks are owned";
    auto* metalRow = screen->Items()[1];
    EXPECT_FALSE(metalRow->TradeButton()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(metalRow->TradeButtonDisabled()->ActiveSelf()) << "no Stone or Wood yet";
    auto* fuelRow = screen->Items()[3];
    EXPECT_TRUE(fuelRow->TutorialLockedPanel()->ActiveSelf()) << "no trade step runs";

    // The state and the payment change within the click, before a frame runs; the popup and the
    // row's buttons need a few frames to follow.
    coinsRow->TradeButton()->InvokeClick();
    EXPECT_EQ(post->GetTradePersistentByName("Coins")->State(), TradeState::Work);
    EXPECT_EQ(Amount("Planks"), 0);
    ASSERT_TRUE(_run.RunUntil([&] { return post->Get<Gameplay::Buildings::TradeBuildingView>()->TraderPopupScreen(); }, 60))
        << "the popup over the post shows the running trade";
    _run.Step(3);
    EXPECT_TRUE(coinsRow->SkipButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(coinsRow->TradeButton()->GetGameObject()->ActiveSelf());

    coinsRow->SkipButton()->InvokeClick();
    ASSERT_NE(screen->SpeedUpScreen(), nullptr);
    // The speed-up presenter is there at once but its screen comes later, and the skip has to wait
    // for it.
    ASSERT_TRUE(_run.RunUntil([&] { return screen->SpeedUpScreen()->Screen() != nullptr; }, 60));
    screen->SpeedUpScreen()->ConsumablesSpeedUp(); // a paid skip of the whole time
    ASSERT_TRUE(_run.RunUntil([&] { return post->GetTradePersistentByName("Coins")->State() == TradeState::Done; }, 30));
    _run.Step(3);
    EXPECT_TRUE(coinsRow->CollectButton()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(post->Get<Gameplay::Buildings::TradeBuildingView>()->TraderPopupScreen()->IsDoneShown());

    coinsRow->CollectButton()->InvokeClick();
    // The trade pays 6 Coins and falls back to Idle within the click, before a frame runs.
    EXPECT_EQ(Amount("Coins"), coins + 6);
    EXPECT_EQ(post->GetTradePersistentByName("Coins")->State(), TradeState::Idle);
    Engine::GameObject* flyers = nullptr;
    // The flyer is a direct child of the screen, so one level of children is enough to search.
    Engine::Transform* under = screen->GetGameObject()->GetTransform();
    for (int i = 0; i < under->ChildCount(); ++i)
        if (under->GetChild(i)->GetGameObject()->GetComponent<Gameplay::Tweening::ItemsFlyer>())
            flyers = under->GetChild(i)->GetGameObject();
    EXPECT_NE(flyers, nullptr) << "the result's icons fly to the Coins counter";

    screen->CloseButton()->InvokeClick();
    ASSERT_TRUE(_run.RunUntil([&] { return Screen() == nullptr; }, 120));
}

TEST_F(LevelTradeTest, TheQuarryIsWorkedThroughAStageWhileThePlayerStandsInItsZone) {
    Unlock("QuarryGate");
    auto* quarry = WaitForRunning<CollectorBuildingFlow>("QuarryGate/Building/Quarry");
    ASSERT_NE(quarry, nullptr);
    auto* view = quarry->Get<Gameplay::Buildings::CollectorBuildingView>();
    ASSERT_NE(view, nullptr);
    const int stone = Amount("Stone");

    auto* player = _level->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
    ASSERT_NE(player, nullptr);
    auto* motion = player->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerMotion>(true);
    ASSERT_NE(motion, nullptr);
    // The player is put into the zone and the game's own detection starts the work; no interact
    // call is made here. The quaternion is the identity, w first.
    const glm::vec3 zone = quarry->Get<Gameplay::Buildings::CollectorBuildingInteractable>()->GetGameObject()->GetTransform()->Position();
    motion->Teleport(zone, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(_run.RunUntil([&] { return view->IsProgressPopupShown(); }, 120)) << "working shows the progress popup";
    // At 60 steps a second the limit is 8 s, which leaves room for the 5 s of the stage. Comparing
    // for equality with stone + 2 catches the first payment before another can follow.
    ASSERT_TRUE(_run.RunUntil([&] { return Amount("Stone") == stone + 2; }, 8 * 60)) << "5 s of work pay the first stage";
    EXPECT_TRUE(quarry->IsWorking());
    EXPECT_EQ(quarry->OldStage(), 1);
    EXPECT_EQ(view->TimeSkipPopupScreen(), nullptr) << "no time-skip popup while it works";

    // Below zero the work time is used up, so the quarry leaves Work without the rest of the cycle
    // being played.
    quarry->CollectorPersistent()->SetCurrentWorkTime(-0.5f); // the cycle used up
    ASSERT_TRUE(_run.RunUntil([&] { return view->TimeSkipPopupScreen() != nullptr; }, 120))
        << "in Done with time left the stay shows the time-skip popup";
    _run.Step(30);
    EXPECT_FALSE(view->IsProgressPopupShown()) << "and closes the progress popup";
    // Ends the waiting time in one go. The player has not left the zone, so work resumes without
    // entering again.
    quarry->SpeedUp(1000.0f);
    ASSERT_TRUE(_run.RunUntil([&] { return view->IsProgressPopupShown(); }, 120)) << "back in Work, it is worked again";
    EXPECT_EQ(view->TimeSkipPopupScreen(), nullptr);
}

TEST_F(LevelTradeTest, ThePopupOverThePostShowsTheFirstRunningTradeOrTheDoneLookOrNothing) {
    Unlock("TradePostPlot");
    auto* post = WaitForRunning<TradeBuildingFlow>("TradePostPlot/Building/TradePost");
    ASSERT_NE(post, nullptr);
    auto* view = post->Get<Gameplay::Buildings::TradeBuildingView>();
    _run.Step(5);
    EXPECT_EQ(view->TraderPopupScreen(), nullptr) << "nothing runs, nothing waits";

    // Crystals starts before Metal, so a popup going by starting order would show 600 s and not
    // 180.
    post->GetTradePersistentByName("Crystals")->SetState(TradeState::Work); // 600 s
    post->GetTradePersistentByName("Metal")->SetState(TradeState::Work);    // 180 s, listed first
    ASSERT_TRUE(_run.RunUntil([&] { return view->TraderPopupScreen() != nullptr; }, 60));
    _run.Step(5);
    EXPECT_EQ(view->TraderPopupScreen()->ShownSeconds(), 180) << "the first running trade in list order";

    // SpeedUp works on the entry last set as current, so each trade is selected before its call;
    // 1000 s is more than both 180 and 600.
    post->SetCurrentSpeedUpPersistent(post->GetTradePersistentByName("Metal"));
    post->SpeedUp(1000.0f);
    post->SetCurrentSpeedUpPersistent(post->GetTradePersistentByName("Crystals"));
    post->SpeedUp(1000.0f);
    ASSERT_TRUE(_run.RunUntil([&] { return post->GetTradePersistentByName("Crystals")->State() == TradeState::Done; }, 10));
    _run.Step(2);
    ASSERT_NE(view->TraderPopupScreen(), nullptr);
    EXPECT_TRUE(view->TraderPopupScreen()->IsDoneShown()) << "none runs, one waits";

    // With both entries Idle nothing runs and nothing waits to be collected, so the popup has no
    // reason to stay.
    post->GetTradePersistentByName("Crystals")->SetState(TradeState::Idle);
    post->GetTradePersistentByName("Metal")->SetState(TradeState::Idle);
    ASSERT_TRUE(_run.RunUntil([&] { return view->TraderPopupScreen() == nullptr; }, 120)) << "the popup closes";
}

} // namespace
} // namespace Tarnvale::Testing
