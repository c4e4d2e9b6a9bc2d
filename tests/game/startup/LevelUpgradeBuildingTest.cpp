/*
 * Drives the weapon bench's upgrade popup in a headless run, clicking its buttons and comparing
 * its labels with the amounts held by the consumables service. Each test calls Boot first, because
 * the helpers read the pointers it fills, then sets the amounts and opens the popup. Changed
 * amounts show in the popup within the same call, while opening or closing the extra-consumables
 * screen is checked after a step. That is why some checks follow a Step and others come straight
 * after the change. The tests cover paying, buying what is short, adverts, skipping the wait,
 * collecting, and the bench of a second level.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/IStreamingAssets.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/buildings/ExtraConsumablesScreen.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/ui/UpgradeBuildingScreen.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingInteractable.h"
#include "game/buildings/upgrade/UpgradeBuildingView.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/widgets/ConsumablesButton.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/world/WorldObjectsService.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "tests/game/startup/EditedShippedConfigs.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Buildings::UpgradeBuildingFlow;
using Gameplay::Buildings::UpgradeBuildingScreen;
using Gameplay::Buildings::UpgradeBuildingStates;
using Gameplay::Buildings::UpgradeBuildingView;
using Gameplay::Ui::ExtraConsumablesScreen;
using Gameplay::Ui::ExtraConsumablesScreenPresenter;

/// The shipped configs with the Axe's level-2 offers cut to Wood, and no advert amount for Stone.
inline std::shared_ptr<Engine::IStreamingAssets> ThinOfferConfigs() {
    return std::make_shared<EditedShippedConfigs>([](nlohmann::json& configs) {
        // Index 1 is the second entry, since the array counts from 0. The reference matters: a
        // copy would leave the configs unchanged.
        auto& level = configs["Axe"]["Upgrade"]["Levels"][1];
        // Assigning replaces the whole list, so Wood is the only consumable left with a price to
        // buy it at.
        level["ConsumablePrices"] = nlohmann::json::parse(
            R"([{"Consumable": {"Name": "Wood", "Amount": 1}, "Price": {"Name": "Coins", "Amount": 1}}])");
        // Coins keep an advert amount here although they have no price entry above, which gives
        // the tests a row with only half an offer.
        level["RewardedAdConsumablesAmounts"] =
            nlohmann::json::parse(R"([{"Name": "Wood", "Amount": 10}, {"Name": "Coins", "Amount": 5}])");
    });
}

/// The shipped Level_1 booted headless on a fixed clock, its player spawned, with the WeaponBench's
/// popup and the consumables changes at hand.
class LevelUpgradeBuildingTest : public ::testing::Test {
protected:
    // Follows the order in which things come to exist: startup, the level container, the player,
    // then the bench and the services. It returns void because gtest's ASSERT macros can't be used
    // in a function that returns a value.
    void Boot(std::shared_ptr<Engine::IStreamingAssets> configs = nullptr) {
        _run.Start({}, std::move(configs), std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _level = _run.LevelContainer();
        ASSERT_NE(_level, nullptr);
        // The player appears some time after startup has completed, so this polls. Player()
        // returns null until then, which makes it usable as the condition.
        ASSERT_TRUE(_run.RunUntil([&] { return Player() != nullptr; }, 600));
        Engine::Transform* bench = Find("World/WeaponBench");
        ASSERT_NE(bench, nullptr);
        _bench = bench->GetGameObject()->GetComponent<UpgradeBuildingFlow>();
        _view = bench->GetGameObject()->GetComponent<UpgradeBuildingView>();
        ASSERT_NE(_bench, nullptr);
        ASSERT_NE(_view, nullptr);
        ASSERT_TRUE(_bench->IsInited()) << "the bench found the Axe's UpgradeFlow";
        // The raw pointers own nothing, so they are valid only as long as something else keeps the
        // services alive.
        _ledger = _level->Resolve<Consumables::ConsumablesService>().get();
        _input = _level->Resolve<Gameplay::Player::PlayerInputService>().get();
        // Keeps one "Name/Type" string per reported change, in the order they arrive. Changes made
        // through Set are reported with the source "Test/Test", so a test that compares the list
        // clears it first.
        _changes = _ledger->OnConsumablesChangeAmountAsObservable().Subscribe(
            [this](const Consumables::ConsumablesChangeAmount& change) {
                _sources.push_back(change.Source.Name() + "/" + change.Source.Type());
            });
        _run.Step(5);
    }
    // gtest also runs this after a fatal failure in the test body, when Boot may not have
    // subscribed yet, hence the null check. The callback captures this, so the subscription ends
    // before the fixture's members go away.
    void TearDown() override {
        if (_changes)
            _changes->Dispose();
    }

    // Looks everything up anew on each call and returns null while the container, the service or
    // the player is not there.
    Gameplay::Player::PlayerFlow* Player() {
        auto world = _run.LevelContainer() ? _run.LevelContainer()->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>() : nullptr;
    }
    // The path is relative to the Level_1 root. The search ends at the first root with that name,
    // so a path missing below it isn't looked for elsewhere.
    Engine::Transform* Find(const std::string& path) {
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (root->Name() == "Level_1")
                    return root->GetTransform()->Find(path);
        return nullptr;
    }
    // Starts from 0, which is the answer if TryGetAmount writes nothing.
    int Amount(const std::string& name) {
        int amount = 0;
        _ledger->TryGetAmount(*_ledger->Data().GetData(name)->Id(), amount);
        return amount;
    }
    // The service takes a difference, not a target, so this sends the target minus what is owned:
    // going from 5 to 20 sends 15, and going from 20 to 3 sends -17. It uses the same call as
    // other changes, so the popup's rows follow it.
    void Set(const std::string& name, int amount) {
        _ledger->ChangeAmount(name, amount - Amount(name), Consumables::TransactionSource("Test", "Test"));
    }
    // Doesn't check whether the wait succeeded, but returns whatever screen the view has then.
    // Callers therefore assert that it isn't null.
    UpgradeBuildingScreen* Popup() {
        _view->ShowPopup();
        _run.RunUntil([&] { return _view->IsPopupShown(); }, 60);
        return _view->Screen();
    }
    // Resolves the path from the component's own object. The result is null for an unknown path,
    // which Active and Label handle and Click doesn't.
    static Engine::Transform* At(Engine::Component* root, const std::string& path) {
        return root->GetGameObject()->GetTransform()->Find(path);
    }
    // Counts hidden parents too: a row inside a hidden panel is inactive even if its own flag is
    // on. A path that doesn't exist also gives false.
    static bool Active(Engine::Component* root, const std::string& path) {
        Engine::Transform* t = At(root, path);
        return t && t->GetGameObject()->ActiveInHierarchy();
    }
    // For an unknown path the text names the path, so a failed comparison shows which one was
    // wrong. An object that is found must carry a Text.
    static std::string Label(Engine::Component* root, const std::string& path) {
        Engine::Transform* t = At(root, path);
        return t ? t->GetGameObject()->GetComponent<Engine::Text>()->GetText() : "<missing " + path + ">";
    }
    // Needs an existing path whose object has a Button, as nothing is checked on the way.
    static void Click(Engine::Component* root, const std::string& path) {
        At(root, path)->GetGameObject()->GetComponent<Engine::Button>()->InvokeClick();
    }
    ExtraConsumablesScreenPresenter* Extra(UpgradeBuildingScreen* popup) {
        return popup->UpgradePanel()->ExtraConsumablesScreen();
    }
    // The presenter can be null, so it is tested before it is asked whether it runs.
    bool ExtraOpen(UpgradeBuildingScreen* popup) { return Extra(popup) && Extra(popup)->IsRunning(); }
    /// Opens the extra-consumables screen through the popup's get-consumables button.
    ExtraConsumablesScreen* OpenExtra(UpgradeBuildingScreen* popup) {
        // EXPECT rather than ASSERT, because this function returns a value. If the screen isn't
        // running after one step the result is null, which callers assert on.
        EXPECT_TRUE(Active(popup, "Layout/Idle/GetConsumables")) << "the popup offers help";
        Click(popup, "Layout/Idle/GetConsumables");
        _run.Step(1);
        return ExtraOpen(popup) ? Extra(popup)->Screen() : nullptr;
    }

    // Must stay above _run: members are built in the order of declaration and _run takes this
    // path. They are destroyed in reverse, so the harness goes before the directory.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    Engine::DiContainer* _level = nullptr;
    UpgradeBuildingFlow* _bench = nullptr;
    UpgradeBuildingView* _view = nullptr;
    Consumables::ConsumablesService* _ledger = nullptr;
    Gameplay::Player::PlayerInputService* _input = nullptr;
    std::shared_ptr<Engine::IDisposable> _changes;
    std::vector<std::string> _sources;
};

TEST_F(LevelUpgradeBuildingTest, TheIdlePopupShowsClampedRowsAndFollowsTheAmountsAtOnce) {
    Boot();
    // The price is 20 Wood and 10 Coins, so this gives one row with more than enough and one that
    // is 6 short.
    Set("Wood", 30);
    Set("Coins", 4);
    UpgradeBuildingScreen* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Active(popup, "Layout/Idle"));
    EXPECT_FALSE(Active(popup, "Layout/Work"));
    EXPECT_EQ(Label(popup, "Layout/Idle/Rows/Row0/Amount"), "20/20") << "an amount above the price shows the price";
    EXPECT_EQ(Label(popup, "Layout/Idle/Rows/Row1/Amount"), "4/10");
    EXPECT_FALSE(Active(popup, "Layout/Idle/Rows/Row2")) << "two rows for a price of two";
    EXPECT_EQ(Label(popup, "Layout/Idle/Result/Level"), "Level 2");
    EXPECT_FALSE(Active(popup, "Layout/Idle/Result/Max"));
    EXPECT_FALSE(Active(popup, "Layout/Idle/Upgrade"));
    EXPECT_TRUE(Active(popup, "Layout/Idle/UpgradeDisabled"));
    EXPECT_TRUE(Active(popup, "Layout/Idle/GetConsumables")) << "Coins are short and offered";
    EXPECT_EQ(Label(popup, "Layout/Idle/GetConsumables/Enabled/Amount"), "10") << "the row's full price";

    // With 4 Coins owned the change is -4 - 5 = -9, which asks for a balance of -5. The next check
    // runs without a step, so the label must follow within this call.
    _ledger->ChangeAmount("Coins", -Amount("Coins") - 5, Consumables::TransactionSource("Test", "Test"));
    EXPECT_EQ(Label(popup, "Layout/Idle/Rows/Row1/Amount"), "0/10") << "never below 0";

    Set("Coins", 10);
    EXPECT_TRUE(Active(popup, "Layout/Idle/Upgrade")) << "usable as soon as the price is owned";
    EXPECT_FALSE(Active(popup, "Layout/Idle/UpgradeDisabled"));
    EXPECT_FALSE(Active(popup, "Layout/Idle/GetConsumables")) << "nothing left to help with";

    // Now Wood is the short row and Coins are covered, so the help button has to switch rows and
    // show 20 instead of 10.
    Set("Wood", 3);
    EXPECT_TRUE(Active(popup, "Layout/Idle/GetConsumables"));
    EXPECT_EQ(Label(popup, "Layout/Idle/GetConsumables/Enabled/Amount"), "20") << "moved to Wood";
    EXPECT_FALSE(Active(popup, "Layout/Idle/Upgrade"));
}

TEST_F(LevelUpgradeBuildingTest, TheExtraScreenBuysTheMissingAmountExactlyAndCloses) {
    Boot();
    Set("Wood", 5);
    Set("Coins", 30);
    UpgradeBuildingScreen* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ExtraConsumablesScreen* screen = OpenExtra(popup);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Extra(popup)->Location(), "give_consumables_upgrade");
    EXPECT_TRUE(_input->IsBlocked());
    EXPECT_EQ(Label(screen, "Card/Progress/Amount"), "5/20");
    EXPECT_EQ(Label(screen, "Card/Advert/Amount"), "+10");
    EXPECT_EQ(Label(screen, "Card/Buy/Amount"), "+15") << "need = 1 x 20 - 5";
    EXPECT_TRUE(screen->ConsumablesAmountButton()->IsEnabled());
    EXPECT_EQ(Label(screen, "Card/Buy/BuyButton/Enabled/Amount"), "15") << "cost = 15 x 1";

    // Drops the entries left by the Set calls above, so only the purchase is compared.
    _sources.clear();
    Click(screen, "Card/Buy/BuyButton");
    EXPECT_EQ(Amount("Wood"), 20) << "exactly the row with factor 1";
    // 30 Coins less the cost of 15.
    EXPECT_EQ(Amount("Coins"), 15);
    // One purchase reports two changes, the Coins paid and the Wood gained. Both entries read the
    // same, so this checks their number and source but not which came first.
    EXPECT_EQ(_sources, (std::vector<std::string>{"RewardedAd/RV", "RewardedAd/RV"}));
    // The amounts change within the click, but the screen's closing is only checked after a step.
    _run.Step(1);
    EXPECT_FALSE(ExtraOpen(popup)) << "nothing short any more";
    EXPECT_FALSE(_input->IsBlocked());
    EXPECT_TRUE(Active(popup, "Layout/Idle/Upgrade"));
}

TEST_F(LevelUpgradeBuildingTest, TheExtraScreenShowsAShortPaymentDisabledAndAFailedAdvertChangesNothing) {
    Boot();
    Set("Wood", 5);
    // 3 Coins can't cover the cost of 15 for the missing Wood, which is what disables the button.
    Set("Coins", 3);
    UpgradeBuildingScreen* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ExtraConsumablesScreen* screen = OpenExtra(popup);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->ConsumablesAmountButton()->IsEnabled());
    EXPECT_TRUE(Active(screen, "Card/Buy/BuyButton/Disabled"));
    EXPECT_EQ(Label(screen, "Card/Buy/BuyButton/Disabled/Amount"), "15") << "the full cost, greyed";
    // InvokeClick is called on the button even though it shows as disabled, so the unchanged
    // amounts prove that the click buys nothing.
    Click(screen, "Card/Buy/BuyButton");
    EXPECT_EQ(Amount("Wood"), 5);
    EXPECT_EQ(Amount("Coins"), 3);

    auto adverts = _level->Resolve<Services::Ads::RewardedAdsService>();
    ASSERT_FALSE(adverts->CanShowRewardedAd()) << "no advert loaded yet: a request fails at once";
    adverts->ShowRewardedAd(*_bench->Id(), "give_consumables_upgrade");
    _run.Step(1);
    EXPECT_EQ(Amount("Wood"), 5);
    EXPECT_TRUE(ExtraOpen(popup));

    screen->BackgroundButton()->InvokeClick();
    _run.Step(1);
    EXPECT_FALSE(ExtraOpen(popup)) << "the background closes it";
    EXPECT_FALSE(_input->IsBlocked());
}

TEST_F(LevelUpgradeBuildingTest, AnAdvertGivesItsAmountAndTheScreenRecomputesTheSameRow) {
    Boot();
    auto adverts = _level->Resolve<Services::Ads::RewardedAdsService>();
    // Waits for the advert before the popup is opened, since a request without a loaded one fails,
    // as the test above shows.
    ASSERT_TRUE(_run.RunUntil([&] { return adverts->CanShowRewardedAd(); }, 20000)) << "an advert loads";
    Set("Wood", 5);
    Set("Coins", 30);
    UpgradeBuildingScreen* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ExtraConsumablesScreen* screen = OpenExtra(popup);
    ASSERT_NE(screen, nullptr);
    auto* button = screen->RewardedAdButton();
    // The button is clicked only once its spinner has gone.
    ASSERT_TRUE(_run.RunUntil([&] { return !button->IsSpinnerActive(); }, 60));
    _sources.clear();
    button->Button()->InvokeClick();
    ASSERT_TRUE(_run.RunUntil([&] { return Amount("Wood") == 15; }, 60000)) << "the advert's 10 Wood";
    // A single entry, unlike the two of a purchase, because an advert costs no Coins.
    EXPECT_EQ(_sources, (std::vector<std::string>{"RewardedAd/RV"}));
    // 5 + 10 = 15 Wood is still short of 20, so the screen stays open and now offers the remaining
    // 5.
    EXPECT_TRUE(ExtraOpen(popup));
    EXPECT_EQ(Label(screen, "Card/Progress/Amount"), "15/20");
    EXPECT_EQ(Label(screen, "Card/Buy/Amount"), "+5");
}

TEST_F(LevelUpgradeBuildingTest, StartingTheJobClosesTheExtraScreenAndTheCountdownWaitsForItsFirstValue) {
    Boot();
    Set("Wood", 5);
    Set("Coins", 30);
    UpgradeBuildingScreen* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(OpenExtra(popup), nullptr);
    // Covers the price while the extra screen has just been opened. No step runs until the work
    // side has been checked, so those checks see the state right after the click.
    Set("Wood", 20);
    ASSERT_TRUE(Active(popup, "Layout/Idle/Upgrade"));
    Click(popup, "Layout/Idle/Upgrade");
    EXPECT_EQ(_bench->GetState(), UpgradeBuildingStates::Work);
    // -1 stands for a time not computed yet, so the bar must not be filled from it.
    EXPECT_EQ(_bench->TimeLeft().Value(), -1.0) << "the timer loop computes on its next check";
    auto* fill = At(popup, "Layout/Work/Bar/Fill")->GetGameObject()->GetComponent<Engine::Image>();
    EXPECT_EQ(fill->FillAmount(), 0.0f) << "the reset values stay until then";
    EXPECT_TRUE(Active(popup, "Layout/Work"));
    EXPECT_FALSE(Active(popup, "Layout/Idle"));
    EXPECT_TRUE(Active(popup, "Layout/Work/Skip"));
    EXPECT_FALSE(Active(popup, "Layout/Work/Collect"));
    _run.Step(1);
    EXPECT_FALSE(ExtraOpen(popup)) << "the job's start cancelled it";
    EXPECT_FALSE(_input->IsBlocked());
    // The job takes the whole price at its start: 20 - 20 Wood and 30 - 10 Coins.
    EXPECT_EQ(Amount("Wood"), 0);
    EXPECT_EQ(Amount("Coins"), 20);
}

TEST_F(LevelUpgradeBuildingTest, PaySkipAndCollectRaiseTheAxeToLevelTwo) {
    Boot();
    Set("Wood", 20);
    Set("Coins", 10);
    Set("Crystals", 100);
    UpgradeBuildingScreen* popup = Popup();
    ASSERT_NE(popup, nullptr);
    Click(popup, "Layout/Idle/Upgrade");
    // Waits until the time left has a real value, as it is still -1 right after the click.
    ASSERT_TRUE(_run.RunUntil([&] { return _bench->TimeLeft().Value() > 0; }, 10));

    Click(popup, "Layout/Work/Skip");
    _run.Step(1);
    auto* speedUp = popup->UpgradeWorkPanel()->SpeedUpScreen();
    ASSERT_NE(speedUp, nullptr);
    ASSERT_TRUE(speedUp->IsRunning());
    EXPECT_EQ(speedUp->Location(), "speed_up_upgrade");
    speedUp->Screen()->ConsumablesSpeedUpButton()->GetGameObject()->GetComponent<Engine::Button>()->InvokeClick();
    ASSERT_TRUE(_run.RunUntil([&] { return _bench->GetState() == UpgradeBuildingStates::Done; }, 5));
    _run.Step(1);

    // Away from the bench: the popup stays with a greyed collect, the indicator shows the next level.
    ASSERT_TRUE(_view->IsPopupShown());
    EXPECT_FALSE(Active(popup, "Layout/Work/Collect"));
    EXPECT_TRUE(Active(popup, "Layout/Work/CollectDisabled"));
    EXPECT_FALSE(Active(popup, "Layout/Work/Skip"));
    EXPECT_EQ(Label(popup, "Layout/Work/Result/Level"), "Level 2");
    ASSERT_NE(_view->Indicator(), nullptr);
    Engine::Transform* icon = _view->Indicator()->GetGameObject()->GetTransform()->Find("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetGameObject()->GetComponent<Engine::Image>()->SpriteName(), "Icon_Axe")
        << "the Axe's picture at level 2";
    _view->HidePopup();
    EXPECT_TRUE(_view->IsPopupShown()) << "a ready upgrade keeps its popup";

    // Opening anew on Done shows the work side at once.
    _view->DestroyPopup();
    _run.Step(2);
    popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Active(popup, "Layout/Work"));
    EXPECT_TRUE(Active(popup, "Layout/Work/CollectDisabled"));

    // At the bench the collect button works.
    Engine::Transform* point = Find("World/WeaponBench/Point");
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    Player()->Motion()->Teleport(point->Position(), glm::quat(1, 0, 0, 0));
    // Being at the point isn't enough at once: the interactable has to register the player as its
    // agent before collecting is allowed.
    ASSERT_TRUE(_run.RunUntil([&] { return _view->Interactable()->HasAgent(); }, 120));
    _run.Step(1);
    // Reads the screen from the view again instead of relying on the pointer from before the
    // teleport.
    popup = _view->Screen();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Active(popup, "Layout/Work/Collect"));
    Click(popup, "Layout/Work/Collect");
    EXPECT_EQ(_bench->WeaponUpgrade()->GetLevel(), 2);
    EXPECT_EQ(_bench->WeaponUpgrade()->UpgradeLevelPersistence().Value(), 1) << "saved 0-based";
    EXPECT_EQ(_bench->GetState(), UpgradeBuildingStates::Idle);
    EXPECT_EQ(_view->Indicator(), nullptr);
    EXPECT_TRUE(Active(popup, "Layout/Idle")) << "the following level's price";
    EXPECT_EQ(Label(popup, "Layout/Idle/Result/Level"), "Level 3");
    EXPECT_TRUE(Active(popup, "Layout/Idle/Rows/Row2"));
    _run.Step(3);
    // Looks through all recorded events, as others may have been reported too. A missing level
    // reads as -1 and so can't match the expected 1, the same 0-based number that is saved.
    bool reported = false;
    for (const auto& event : _run.Events())
        if (event.Name == "upgrade" && event.Parameters.value("level", -1) == 1)
            reported = true;
    EXPECT_TRUE(reported) << "the weapon's upgrade event with level 1";

    // Raises the weapon directly, without a job at the bench, and then calls ShowPopup again
    // before the panel is checked.
    _bench->WeaponUpgrade()->Upgrade(2);
    _view->ShowPopup();
    EXPECT_TRUE(Active(popup, "Layout/Idle/Result/Max")) << "the last level shows the max label";
    EXPECT_FALSE(Active(popup, "Layout/Idle/Result/Level"));
    EXPECT_FALSE(Active(popup, "Layout/Idle/Rows"));
    EXPECT_FALSE(Active(popup, "Layout/Idle/Upgrade"));
    EXPECT_FALSE(Active(popup, "Layout/Idle/UpgradeDisabled"));
}

TEST_F(LevelUpgradeBuildingTest, AShortRowWithoutAnOfferHidesTheButtonAndAScreenMeetingItLogsAndCloses) {
    Boot(ThinOfferConfigs());
    Set("Wood", 20);
    // Coins are 8 short and Wood is exactly covered, so the only row that needs help is the one
    // without a price to buy it at.
    Set("Coins", 2);
    UpgradeBuildingScreen* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Active(popup, "Layout/Idle/GetConsumables")) << "Coins have an advert amount but no offer";

    // Has to exist before the screen is opened, so that it catches the error logged on the way.
    LogCapture log;
    // Opens the screen directly, since the popup hides the button that would normally do it.
    popup->UpgradePanel()->ShowExtraConsumablesScreen(*_bench, Gameplay::Ui::ScreenOpenType::RequiredClick);
    _run.Step(1);
    EXPECT_FALSE(ExtraOpen(popup)) << "closed instead of failing";
    EXPECT_FALSE(_input->IsBlocked());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Searching Coins in"));

    // With both rows covered the screen must have stopped when the call returns, so no step is run
    // here, unlike in the case above.
    Set("Coins", 10);
    popup->UpgradePanel()->ShowExtraConsumablesScreen(*_bench, Gameplay::Ui::ScreenOpenType::RequiredClick);
    EXPECT_FALSE(ExtraOpen(popup)) << "a covered price stops it at once";
    EXPECT_FALSE(_input->IsBlocked());
}

TEST_F(LevelUpgradeBuildingTest, Level2HasABenchOfItsOwnForTheAxe) {
    Boot();
    // The first level is left before the second is loaded. The pointers that Boot filled belong to
    // the first one, so the rest of the test doesn't use them.
    auto leave = _run.Levels().LeaveLevelAsync();
    ASSERT_TRUE(_run.Complete(leave));
    auto enter = _run.Levels().LoadLevelAllAsync("Level_2");
    ASSERT_TRUE(_run.Complete(enter));
    enter.GetResult();
    UpgradeBuildingFlow* bench = nullptr;
    // The Find helper only searches below Level_1, so the bench is looked up in the scenes with
    // its full path.
    for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
        if (Engine::GameObject* found = scene->Find("Level_2/World/WeaponBench"))
            bench = found->GetComponent<UpgradeBuildingFlow>();
    ASSERT_NE(bench, nullptr);
    EXPECT_TRUE(bench->IsInited());
    EXPECT_EQ(bench->WeaponUpgrade()->GetLevel(), 1) << "each base level keeps its own weapon levels";
    ASSERT_NE(bench->Price(), nullptr);
    EXPECT_EQ(bench->Duration(), 30.0f);
}

} // namespace
} // namespace Tarnvale::Testing
