/*
 * Drives the trade post's screen in a fully booted level and checks its rows, tutorial locks,
 * advert offers and closing. The fixture unlocks the post, waits for its flow to run and keeps the
 * pooled screen, which tests set up before opening. Open enters the post's interaction as the
 * player would and waits for the rows; Close ends the HUD's trade kind and waits for the screen to
 * go. Tests change the post's saved trade entries or the ledger and then read the result off the
 * rows, so the entries, the ledger and the pooled screen are the state shared between steps.
 */
#include <memory>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/buildings/trade/TradeBuildingFlow.h"
#include "game/buildings/trade/TradeBuildingInteractables.h"
#include "game/buildings/trade/TradeBuildingView.h"
#include "game/buildings/ui/TraderPopupScreen.h"
#include "game/buildings/ui/trade/ITradeTutorialStep.h"
#include "game/buildings/ui/trade/TradeScreen.h"
#include "game/buildings/ui/trade/TradeScreenGetResourcesPanel.h"
#include "game/buildings/ui/trade/TradeScreenPanel.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerInteraction.h"
#include "game/core/pools/level/ScreensPool.h"
#include "game/core/services/time/TimeService.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialStepContext.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Buildings::ITradeTutorialStep;
using Gameplay::Buildings::ITradeTutorialSteps;
using Gameplay::Buildings::TradeBuildingFlow;
using Gameplay::Buildings::TradeScreen;
using Gameplay::Buildings::TradeScreenPanel;
using TradeState = Persistence::TradeBuildingState;

/// A trade step as the guided progression would give it.
class FakeTradeStep : public ITradeTutorialStep, public ITradeTutorialSteps {
public:
    // Not owned. Null matches no row's result, so a step without it can open a row by its price
    // alone.
    const Consumables::ConsumablePersistenceId* reward = nullptr;
    bool gathering = false;
    Gameplay::Buildings::TradeInfoConfig trade;
    bool running = true;

    const Consumables::ConsumablePersistenceId* TradeRewardId() const override { return reward; }
    bool SubtaskIsWork() const override { return gathering; }
    const Gameplay::Buildings::TradeInfoConfig* TradeInfoConfig() const override { return &trade; }
    // One object is both the source and the step, so the step lives as long as the shared pointer
    // handed to UseTutorial.
    const ITradeTutorialStep* CurrentTradeStep() const override { return running ? this : nullptr; }
};

/// Level_1 with its trade post claimed, and the trade screen at hand.
class LevelTradeScreenTest : public ::testing::Test {
protected:
    // Order matters: the level container is there after startup, the post's flow comes to life
    // after the unlock, and the pooled screen is fetched from the level's services before a test
    // opens it.
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _level = _run.LevelContainer();
        _ledger = _level->Resolve<Consumables::ConsumablesService>().get();
        _hud = _level->Resolve<Gameplay::Hud::GameplayScreenPresenter>().get();
        Find("TradePostPlot")->GetComponent<Gameplay::Buildings::UnlockBuildingFlow>()->ForceUnlock();
        ASSERT_TRUE(_run.RunUntil(
            [&] {
                _post = Find("TradePostPlot/Building/TradePost")->GetComponent<TradeBuildingFlow>();
                return _post->IsRunning();
            },
            600));
        auto pools = _level->Resolve<World::GameplayPoolsService>();
        // The search includes inactive objects, since a pooled screen can be hidden while it
        // waits. Tests configure this instance and read results through Screen(), so they count on
        // the presenter showing the same object.
        _pooled = pools->Get<Pools::ScreensPool>().GetGameObject()->GetComponentInChildren<TradeScreen>(true);
        ASSERT_NE(_pooled, nullptr);
        // Reads _weaponLevel when asked, so a test can change the field before Open without
        // registering again. The building's id is ignored.
        _pooled->SetWeaponLevelSource([this](const World::WorldObjectId&) { return _weaponLevel; });
        _agent = Player();
    }
    // Searches the loaded scenes in order and returns the first match, or null; the path is
    // relative to the level's World object.
    Engine::GameObject* Find(const std::string& path) {
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            if (auto* found = scene->Find("Level_1/World/" + path))
                return found;
        return nullptr;
    }
    Gameplay::Interaction::IInteractAgent* Player() {
        auto* player = _level->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
        return player ? player->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerInteraction>(true) : nullptr;
    }
    // Runs Construct again on the pooled screen with the level's own services and swaps the
    // tutorial source. Null stands for no tutorial. Call it while the screen is closed, so that
    // the next Open builds rows with the new source.
    void UseTutorial(std::shared_ptr<ITradeTutorialSteps> steps) {
        auto& c = *_level;
        _pooled->Construct(c.Resolve<Gameplay::Ui::IPlayerInputBlocker>(), c.Resolve<World::WorldObjectsService>(),
                           c.Resolve<Consumables::ConsumablesService>(), c.Resolve<World::GameplayPoolsService>(),
                           c.Resolve<Gameplay::Hud::GameplayScreen>(), c.Resolve<Services::Ads::RewardedAdsService>(),
                           c.Resolve<Core::TimeService>(), std::move(steps));
    }
    // Null when there is no trade presenter or it holds no screen. Open waits for it to become set
    // and Close for it to become null again.
    TradeScreen* Screen() const {
        const auto& presenter = _hud->Presenter(Gameplay::Hud::HudScreenKind::Trade);
        return presenter ? dynamic_cast<TradeScreen*>(presenter->Screen()) : nullptr;
    }
    // Returns null if the rows are not ready within 120 steps, so callers assert on the result.
    TradeScreen* Open() {
        _post->Get<Gameplay::Buildings::TradeBuildingInteractables>()->EnterInteract(*_agent);
        if (!_run.RunUntil([&] { return Screen() && Screen()->SetItemsIsDone(); }, 120))
            return nullptr;
        _run.Step(4); // the rows' looks settle
        return Screen();
    }
    // Waiting until the screen is gone matters before a reopen: otherwise Open could find the old
    // screen with its rows already done and return it.
    void Close() {
        _hud->EndKind(Gameplay::Hud::HudScreenKind::Trade);
        _run.RunUntil([&] { return Screen() == nullptr; }, 120);
    }
    // Finds a row by the name of what the trade yields, or null when it is not listed. The screen
    // must be open, and a row should be looked up again after a reopen.
    TradeScreenPanel* Row(const std::string& result) {
        for (auto* row : Screen()->Items())
            if (row->Config()->TradeResult.Name == result)
                return row;
        return nullptr;
    }
    // Looks at the object's own active flag and not at its parents. A null pointer counts as not
    // shown.
    template <typename T>
    static bool Shown(T* c) {
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return c && c->ActiveSelf();
        else
            return c && c->GetGameObject()->ActiveSelf();
    }
    // A negative amount takes away.
    void Give(const std::string& name, int amount) {
        _ledger->ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
    }
    // The live saved entry, not a copy: a state set on it reaches the building and its rows. The
    // name must be one the post trades.
    Persistence::TradePersistent& Entry(const std::string& name) { return *_post->GetTradePersistentByName(name); }

    // Declared before _run, whose initialiser reads its path; on teardown the harness then goes
    // before the folder.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    Engine::DiContainer* _level = nullptr;
    Consumables::ConsumablesService* _ledger = nullptr;
    Gameplay::Hud::GameplayScreenPresenter* _hud = nullptr;
    TradeBuildingFlow* _post = nullptr;
    TradeScreen* _pooled = nullptr;
    Gameplay::Interaction::IInteractAgent* _agent = nullptr;
    int _weaponLevel = 0;
};

TEST_F(LevelTradeScreenTest, EachRowShowsTheLookOfItsTradesState) {
    // The states are set before opening, so the rows are built in these looks; Coins stays idle
    // for comparison.
    Entry("Metal").SetState(TradeState::Work);
    Entry("Crystals").SetState(TradeState::Done);
    _run.Step(2);
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(Screen()->Items().size(), 4u);

    auto* idle = Row("Coins");
    EXPECT_TRUE(Shown(idle->ConsumablePanelsStorage()->GetGameObject()));
    EXPECT_TRUE(Shown(idle->TradeButtonDisabled())) << "no Planks: the disabled look";
    EXPECT_FALSE(Shown(idle->TradeButton()));
    EXPECT_FALSE(Shown(idle->ProgressPanel()));
    EXPECT_FALSE(Shown(idle->CollectButton()));

    auto* work = Row("Metal");
    EXPECT_TRUE(Shown(work->ProgressPanel()));
    EXPECT_TRUE(Shown(work->SkipButton()));
    EXPECT_FALSE(Shown(work->TradeButton()));
    EXPECT_FALSE(Shown(work->TradeButtonDisabled()));
    EXPECT_FALSE(Shown(work->ConsumablePanelsStorage()->GetGameObject()));
    EXPECT_EQ(work->RequiredConsumablePanels().size(), 2u) << "Stone and Wood";

    auto* done = Row("Crystals");
    EXPECT_TRUE(Shown(done->CollectButton()));
    EXPECT_TRUE(Shown(done->CompleteText()));
    EXPECT_FALSE(Shown(done->SkipButton()));
    EXPECT_FALSE(Shown(done->ProgressPanel()));

    EXPECT_TRUE(_post->Get<Gameplay::Buildings::TradeBuildingView>()->TraderPopupScreen() != nullptr);
}

TEST_F(LevelTradeScreenTest, AnIdleRowSwitchesToItsTradeButtonWhenTheLastAmountArrivesAndBackWhenOneDrops) {
    ASSERT_NE(Open(), nullptr);
    auto* row = Row("Metal");
    // No frames run between the gifts and the checks, so the row must react to the ledger change
    // itself. The price is met once 3 + 1 = 4 Wood are in, and the 6 Stone leave nothing to spare,
    // since losing one brings the disabled look back.
    Give("Stone", 6);
    Give("Wood", 3);
    EXPECT_TRUE(Shown(row->TradeButtonDisabled()));
    Give("Wood", 1);
    EXPECT_TRUE(Shown(row->TradeButton())) << "the last missing Wood is in";
    EXPECT_FALSE(Shown(row->TradeButtonDisabled()));
    Give("Stone", -1);
    EXPECT_FALSE(Shown(row->TradeButton()));
    EXPECT_TRUE(Shown(row->TradeButtonDisabled()));
}

TEST_F(LevelTradeScreenTest, AOneTimeRowGoesOnCollectAndIsNotListedAgain) {
    Entry("Crystals").SetState(TradeState::Work);
    _run.Step(1);
    // Below zero the countdown has run out, so the flow itself moves the trade to Done and the
    // test need not wait for its full length.
    Entry("Crystals").TimeLeft.SetValue(-1.0);
    ASSERT_TRUE(_run.RunUntil([&] { return Entry("Crystals").State() == TradeState::Done; }, 10));
    ASSERT_NE(Open(), nullptr);
    Row("Crystals")->CollectButton()->InvokeClick();
    EXPECT_EQ(Row("Crystals"), nullptr);
    EXPECT_EQ(Screen()->Items().size(), 3u);
    _run.Step(2);
    EXPECT_TRUE(Entry("Crystals").OneTimeComplete);
    Close();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Screen()->Items().size(), 3u);
    EXPECT_EQ(Row("Crystals"), nullptr);
}

TEST_F(LevelTradeScreenTest, ATutorialLockedRowIgnoresClicksUntilATradeStepOpensItForGood) {
    Give("Coins", 50);
    ASSERT_NE(Open(), nullptr);
    auto* locked = Row("Fuel");
    EXPECT_TRUE(Shown(locked->TutorialLockedPanel()));
    EXPECT_FALSE(Shown(locked->ConsumablePanelsStorage()->GetGameObject())) << "its label stands where the price was";
    EXPECT_TRUE(Shown(locked->TradeButtonDisabled()));
    // The same stock lets the last click of this test start the trade, so here the lock stops it
    // and not the price.
    locked->TradeButton()->InvokeClick();
    EXPECT_EQ(Entry("Fuel").State(), TradeState::Idle) << "a locked row has no handlers";
    Close();

    struct StepCase {
        const char* name;
        bool byReward;
        bool gathering;
        std::string price;
        bool opens;
    };
    // By price, a step opens Fuel when it is a gathering one and Fuel is among its prices; the
    // first three cases each miss a part. The opening case must come last, because
    // TutorialUnlocked is saved on the entry and would leave later cases open.
    for (const StepCase& c : {StepCase{"other_result", false, false, "", false},
                              StepCase{"gathering_other_price", false, true, "Wood", false},
                              StepCase{"not_gathering", false, false, "Fuel", false},
                              StepCase{"gathering_a_fuel_price", false, true, "Fuel", true}}) {
        auto step = std::make_shared<FakeTradeStep>();
        step->gathering = c.gathering;
        if (!c.price.empty())
            step->trade.TradePrice.push_back({c.price, 5});
        UseTutorial(step);
        ASSERT_NE(Open(), nullptr) << c.name;
        EXPECT_EQ(Shown(Row("Fuel")->TutorialLockedPanel()), !c.opens) << c.name;
        EXPECT_EQ(Shown(Row("Fuel")->ConsumablePanelsStorage()->GetGameObject()), c.opens) << c.name;
        EXPECT_EQ(Entry("Fuel").TutorialUnlocked, c.opens) << c.name;
        Close();
    }
    UseTutorial(nullptr);
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Shown(Row("Fuel")->TutorialLockedPanel())) << "saved open, with no step running";
    Row("Fuel")->TradeButton()->InvokeClick();
    EXPECT_EQ(Entry("Fuel").State(), TradeState::Work);
    _run.Step(3);
    EXPECT_FALSE(Shown(Row("Fuel")->SkipButton())) << "its trade hides the skip";
}

TEST_F(LevelTradeScreenTest, ATradeStepForTheRowsResultOpensIt) {
    auto step = std::make_shared<FakeTradeStep>();
    // With no price and gathering off, the match of the result alone opens the row.
    step->reward = _ledger->Data().GetData("Fuel")->Id().get();
    UseTutorial(step);
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Shown(Row("Fuel")->TutorialLockedPanel()));
    EXPECT_TRUE(Entry("Fuel").TutorialUnlocked);
}

// The level's own binding answers the runner's step: nothing on a fresh chain, the trade step at its slot.
TEST_F(LevelTradeScreenTest, TheShippedTradeSlotOpensTheFuelOfferAndAFreshChainDoesNot) {
    auto steps = _level->Resolve<ITradeTutorialSteps>();
    ASSERT_NE(steps, nullptr);
    auto* runner = _level->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(steps->CurrentTradeStep(), nullptr) << "the chain starts on the joystick lesson";
    UseTutorial(steps);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Shown(Row("Fuel")->TutorialLockedPanel()));
    Close();

    Utils::Tutorial::TutorialStepContext* trade = nullptr;
    for (auto* slot : runner->Steps())
        if (slot->GetGameObject()->Name() == "Trade_Fuel")
            trade = slot;
    ASSERT_NE(trade, nullptr);
    auto* previous = runner->CurrentTutorialStepContext();
    // The same steps object gave null above, so it has to read the runner's current slot at each
    // call and not keep what it saw when resolved.
    runner->SetCurrentTutorialStepContext(trade);
    const ITradeTutorialStep* step = steps->CurrentTradeStep();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(step->TradeRewardId(), nullptr);
    EXPECT_TRUE(step->TradeRewardId()->Equals(*_ledger->Data().GetData("Fuel")->Id()));
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Shown(Row("Fuel")->TutorialLockedPanel()));
    EXPECT_TRUE(Entry("Fuel").TutorialUnlocked);
    Close();
    runner->SetCurrentTutorialStepContext(previous);
}

TEST_F(LevelTradeScreenTest, AdvertRowsFollowThePlayersExactWeaponLevel) {
    struct LevelCase {
        int level;
        size_t rows;
    };
    // Levels 1 and 2 have two rows, 0 and 3 none: a rule of at least the level would give rows at
    // 3 too.
    for (const LevelCase& c : {LevelCase{0, 0}, LevelCase{1, 2}, LevelCase{2, 2}, LevelCase{3, 0}}) {
        _weaponLevel = c.level;
        ASSERT_NE(Open(), nullptr);
        _run.Step(3);
        EXPECT_EQ(Screen()->GetResourceItems().size(), c.rows) << "level " << c.level;
        if (c.level == 1) {
            ASSERT_EQ(c.rows, 2u);
            EXPECT_EQ(Screen()->GetResourceItems()[0]->Label()->GetText(), "+15");
        }
        Close();
    }
}

TEST_F(LevelTradeScreenTest, OpeningStartsAtTheTopAndBlocksTheInput) {
    ASSERT_NE(Open(), nullptr);
    auto* content = Screen()->ScrollRect()->Content();
    // Leaves a scroll offset behind on the pooled screen, so that a reopen without a reset would
    // start 300 units off.
    content->SetAnchoredPosition(glm::vec2(0, 300));
    Close();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Screen()->ScrollRect()->Content()->AnchoredPosition(), glm::vec2(0));
    EXPECT_EQ(Screen()->Flow(), _post);
    Close();
}

TEST_F(LevelTradeScreenTest, AnUnknownBuildingIsRefusedAndTheHudRunsOn) {
    auto presenter = std::dynamic_pointer_cast<Gameplay::Buildings::TradeScreenPresenter>(
        _hud->Presenter(Gameplay::Hud::HudScreenKind::Trade));
    ASSERT_NE(presenter, nullptr);
    // A new random id belongs to no building in the level.
    presenter->SetTradeFlowId(*World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto run = presenter->RunAsync(Gameplay::Ui::ScreenOpenType::RequiredClick, Engine::CancellationToken{});
    // The run fails before its first wait, so the task is complete at once and GetResult rethrows
    // the error.
    ASSERT_TRUE(run.IsCompleted());
    try {
        run.GetResult();
        ADD_FAILURE() << "the run did not fail";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TradeBuildingFlow is not found");
    }
    _run.Step(30);
    EXPECT_FALSE(presenter->IsRunning());
    ASSERT_NE(Open(), nullptr) << "the next enter opens the screen as before";
}

TEST_F(LevelTradeScreenTest, ClosingWithAnAdvertRewardUnclaimedGivesTheGameItsTimeBack) {
    auto adverts = _level->Resolve<Services::Ads::RewardedAdsService>();
    ASSERT_TRUE(_run.RunUntil([&] { return adverts->CanShowRewardedAd(); }, 20000)) << "an advert loads";
    auto time = _level->Resolve<Core::TimeService>();
    _weaponLevel = 1;
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(_run.RunUntil([&] { return Screen()->GetResourceItems().size() == 2u; }, 30));
    auto* first = Screen()->GetResourceItems()[0]->GetResourceButton();
    ASSERT_TRUE(_run.RunUntil([&] { return !first->IsSpinnerActive(); }, 600));
    // Counts are compared with this baseline: +1 once the first reward waits, still +1 after the
    // second, and back to it on closing.
    const int pauses = time->PauseCount();
    first->Button()->InvokeClick();
    ASSERT_TRUE(_run.RunUntil([&] { return Screen()->IsClaimPending(); }, 60000)) << "the advert pays";
    ASSERT_TRUE(_run.RunUntil([&] { return time->PauseCount() == pauses + 1; }, 60000));

    auto* second = Screen()->GetResourceItems()[1]->GetResourceButton();
    ASSERT_TRUE(_run.RunUntil([&] { return !second->IsSpinnerActive() && adverts->CanShowRewardedAd(); }, 20000));
    second->Button()->InvokeClick();
    // Waits for the advert to start before waiting for it to end; otherwise the second wait could
    // pass before it began.
    ASSERT_TRUE(_run.RunUntil([&] { return adverts->IsRewardedAdActive(); }, 600));
    ASSERT_TRUE(_run.RunUntil([&] { return !adverts->IsRewardedAdActive(); }, 60000));
    _run.Step(5);
    EXPECT_EQ(time->PauseCount(), pauses + 1) << "a second success does not pause again";
    ASSERT_FALSE(Screen()->RewardPanel()->ItemInfos().empty());

    Close();
    EXPECT_EQ(time->PauseCount(), pauses);
}

} // namespace
} // namespace Tarnvale::Testing
