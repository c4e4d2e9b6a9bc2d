/*
 * Exercises the quests screen in the booted level: its tabs and rows, claims through the reward
 * panel, the chests on the progress track, the timer and the HUD button. The fixture stops the
 * clock on a known Monday, resolves the level's services, and records positive ledger changes and
 * the screen's action names. Tests often write progress straight into the saved records, which the
 * screen shows only when it is opened or its tab is rebuilt. Taps go through the pointer, while
 * InvokeClick reaches a button even if it is covered or hidden.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/core/ids/Guid.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/persistence/catalogue/QuestPersistentComponents.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/ui/ScreenActionInfo.h"
#include "game/quests/BaseQuest.h"
#include "game/quests/QuestId.h"
#include "game/quests/QuestInfo.h"
#include "game/quests/QuestsFlow.h"
#include "game/quests/QuestsService.h"
#include "game/quests/ui/QuestsScreen.h"
#include "game/quests/ui/QuestsScreenPanel.h"
#include "game/quests/ui/QuestsScreenPresenter.h"
#include "game/quests/ui/QuestsScreenProgressPanel.h"
#include "game/quests/ui/QuestsScreenProgressPanelReward.h"
#include "game/quests/ui/QuestsScreenRewardPanel.h"
#include "game/quests/ui/QuestsScreenTimePanel.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/player/PlayerFlow.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Hud::HudScreenKind;
using Gameplay::Quests::QuestsService;
using Gameplay::Quests::QuestsType;
using Gameplay::Ui::QuestsScreen;
using Gameplay::Ui::QuestsScreenPanel;
using Gameplay::Ui::QuestsScreenPresenter;
using Gameplay::Ui::QuestsScreenProgressPanelReward;

constexpr double kScreenMonday = 1803891600.0; // 2027-03-01T09:00:00Z
// These ids are parsed by Id() and compared with the drawn quests, so the tests depend on the
// Daily and Weekly sets containing them.
const std::string kDailyLogin = "e78c52eae7044918802dea1950202aac";
const std::string kDailyUpgrade = "40579cef6cb74536a1675be1efa3f742";
const std::string kDailyBreak = "38f0e8a5557a4b0394e82579f296d771";
const std::string kWeeklyLogin = "119314fdf7d2400bb1b3dd4b035fd660";
const std::string kWeeklyUpgrade = "2e193f66b1c54c9dad74bae9a72e9a84";
// Ends with a slash so that a row's name can be appended directly.
const std::string kScroll = "Quests/Card/Scroll/Viewport/Content/";

// Asks for the whole hierarchy, so a button that is active itself under a hidden panel does not
// count as shown. Null counts as not shown.
bool Shown(const Engine::Button* button) { return button && button->GetGameObject()->ActiveInHierarchy(); }
bool Shown(const Engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

/// Level_1 booted headless on a stopped UTC clock, its chain stopped, with the HUD's quests screen
/// at hand; taps go through the event system at the widgets' places.
class LevelQuestsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the start, so nothing in the boot reads another time.
        _clock->SetUnixSeconds(kScreenMonday);
        _run.Start({}, nullptr, _clock);
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.StopGuidance());
        _run.Step(5);
        auto* level = _run.LevelContainer();
        // These come from the level's own container, so they are the same services the screen
        // works with: a record changed here is the one it draws.
        _quests = level->Resolve<QuestsService>();
        _hud = level->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
        _ledger = level->Resolve<Consumables::ConsumablesService>();
        _catalogue = level->Resolve<Consumables::ConsumablesData>();
        _input = level->Resolve<Gameplay::Player::PlayerInputService>();
        ASSERT_TRUE(_quests->IsInitialized());
        // Spending is filtered out, so the list holds only grants, in the form
        // dailyRewards/DailyRewards. Tests compare the whole list to prove that nothing else was
        // given.
        _grants = _ledger->OnConsumablesChangeAmountAsObservable().Subscribe([this](const Consumables::ConsumablesChangeAmount& change) {
            if (change.Amount > 0)
                _sources.push_back(change.Source.Name() + "/" + change.Source.Type());
        });
    }
    void TearDown() override {
        // The callbacks capture this fixture, so they are released while the game still runs.
        // Moving each handle out leaves the member empty, and the check skips the action
        // subscription in tests that never opened the screen.
        for (auto* held : {&_actions, &_grants})
            if (auto subscription = std::move(*held))
                subscription->Dispose();
        _run.Step(3);
    }

    // Null when the HUD has made no presenter for the quests, as in an expedition.
    QuestsScreenPresenter* Presenter() const {
        return dynamic_cast<QuestsScreenPresenter*>(_hud->Presenter(HudScreenKind::Quests).get());
    }
    // A presenter outlives its openings, so its presence is not enough: it must also be running
    // and hold a screen.
    bool IsOpen() const { return Presenter() && Presenter()->IsRunning() && Presenter()->Screen(); }
    QuestsScreen& Open() {
        _hud->RunQuestsScreen(Gameplay::Ui::ScreenOpenType::RequiredClick);
        _run.Step(2);
        EXPECT_TRUE(IsOpen());
        // Subscribed at the first opening only. Tests that open the screen several times would
        // otherwise record each action more than once.
        if (!_actions)
            _actions = Presenter()->OnActionAsObservable().Subscribe(
                [this](const Gameplay::Ui::ScreenActionInfo& info) { _actionNames.push_back(info.ActionName()); });
        return *Presenter()->Screen();
    }
    /// A tap at a place inside the widget (its centre by default).
    void Tap(const std::string& path, glm::vec2 at = {0.5f, 0.5f}) {
        // The place is given in fractions of the widget, from 0 to 1. The click fails the test
        // when it hits nothing, and the step afterwards lets the screen react.
        Engine::UiTestDriver driver{_run.Pointer()};
        EXPECT_NE(driver.ClickAt(driver.ScreenPoint(path, at)), nullptr) << path;
        _run.Step(1);
    }
    // Searches the daily set, then the weekly one. A guid in neither is reported as a failure that
    // names it.
    std::shared_ptr<Gameplay::Quests::QuestId> Id(const std::string& guid) const {
        for (const auto type : {QuestsType::Daily, QuestsType::Weekly})
            for (const auto& id : _quests->GetActiveQuestsList(type))
                if (id->GetGuid() == *Core::Guid::TryParse(guid))
                    return id;
        ADD_FAILURE() << guid << " is not drawn";
        return nullptr;
    }
    // Hands out the live record, so tests can set progress and completion without going through
    // the service's own steps.
    Persistence::QuestProgressPersistentComponent& Record(const std::string& guid) const {
        return _quests->GetQuestProgressPersistent(*Id(guid));
    }
    int Amount(const std::string& name) const {
        // Starts at 0 and the lookup's result is ignored, so an item the ledger does not know
        // reads as none.
        int amount = 0;
        _ledger->TryGetAmount(*_catalogue->GetData(name)->Id(), amount);
        return amount;
    }
    // Keeps the order of the rows on the screen, so one comparison checks both the numbers and the
    // sorting.
    static std::vector<std::string> ProgressTexts(const QuestsScreen& screen) {
        std::vector<std::string> texts;
        for (const QuestsScreenPanel* row : screen.Panels())
            texts.push_back(row->ProgressText()->GetText());
        return texts;
    }
    // Finds a row by its target, slash included: "/5" does not match "0/15", and "/15" does not
    // match "0/150". The first fitting row wins, so the target must be unique in the shown tab.
    static const QuestsScreenPanel* RowOf(const QuestsScreen& screen, const std::string& progressSuffix) {
        for (const QuestsScreenPanel* row : screen.Panels())
            if (row->ProgressText()->GetText().ends_with(progressSuffix))
                return row;
        return nullptr;
    }
    static QuestsScreenProgressPanelReward& Chest(const QuestsScreen& screen, int index) {
        return *screen.ProgressPanel()->RewardInfos()[static_cast<std::size_t>(index)];
    }
    // The objects are numbered from one, so index 0 is M1.
    static std::string ChestPath(int index) { return "Quests/Card/Track/Milestones/M" + std::to_string(index + 1); }

    TempDir _data;
    StartupHarness _run{_data.Path()};
    std::shared_ptr<Engine::FakeUtcClock> _clock = std::make_shared<Engine::FakeUtcClock>();
    // The services are declared after the harness, so these references are dropped before it is
    // destroyed.
    std::shared_ptr<QuestsService> _quests;
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _hud;
    std::shared_ptr<Consumables::ConsumablesService> _ledger;
    std::shared_ptr<Consumables::ConsumablesData> _catalogue;
    std::shared_ptr<Gameplay::Player::PlayerInputService> _input;
    Engine::DisposablePtr _actions;
    Engine::DisposablePtr _grants;
    std::vector<std::string> _actionNames;
    std::vector<std::string> _sources;
};

TEST_F(LevelQuestsScreenTest, ARowShowsItsProgressOfFiveAndItsButtonAndTheGroupsOrderClaimableOpenClaimed) {
    struct Case {
        int progress;
        bool claimed;
        const char* text;
        bool go;
        bool claim;
    };
    // 3 of 5 is open and offers go, 5 offers the claim, and 7 is shown capped as 5/5. Once
    // claimed, the row has neither button.
    const Case cases[] = {{3, false, "3/5", true, false}, {5, false, "5/5", false, true}, {7, false, "5/5", false, true},
                          {5, true, "5/5", false, false}};
    Open();
    for (const Case& c : cases) {
        // Writing the record does not redraw the row; the tap on the tab below does.
        Record(kWeeklyLogin).Progress = c.progress;
        Record(kWeeklyLogin).IsComplete = c.claimed;
        Tap("Quests/Card/Tabs/Weekly/Button");
        QuestsScreen& screen = *Presenter()->Screen();
        ASSERT_EQ(screen.ShownType(), QuestsType::Weekly);
        const QuestsScreenPanel* row = RowOf(screen, "/5");
        ASSERT_NE(row, nullptr) << c.progress;
        EXPECT_EQ(row->ProgressText()->GetText(), c.text) << c.progress;
        EXPECT_EQ(Shown(row->GoButton()), c.go) << c.progress;
        EXPECT_EQ(Shown(row->ClaimButton()), c.claim) << c.progress;
        // 3 of 5 fills 0.6 of the bar, and from 5 on it stays at 1, also for a progress of 7.
        EXPECT_FLOAT_EQ(row->ProgressImage()->FillAmount(), c.progress >= 5 ? 1.0f : 0.6f);
        if (c.claimed) {
            EXPECT_EQ(screen.Panels().back(), row) << "a claimed row is placed last";
        }
        // The shown tab hides its own button, so the next pass can only tap Weekly after going
        // back to Daily.
        Tap("Quests/Card/Tabs/Daily/Button");
    }
    // The weekly upgrade done and the login claimed: claimable, then the open ones in drawn order, then claimed.
    Record(kWeeklyUpgrade).Progress = 3;
    Tap("Quests/Card/Tabs/Weekly/Button");
    // The login is still claimed from the loop's last case, so its 5/5 comes last although it is
    // just as complete as the 3/3 in front.
    EXPECT_EQ(ProgressTexts(*Presenter()->Screen()), (std::vector<std::string>{"3/3", "0/150", "0/80", "0/10", "5/5"}));
}

TEST_F(LevelQuestsScreenTest, AClaimOpensThePanelAndOnlyItsButtonOrBackgroundGivesTheRewardUnderTheDailySource) {
    for (const std::string take : {"Quests/RewardPanel/Root/Window/Claim", "Quests/RewardPanel/Root/Background"}) {
        SCOPED_TRACE(take);
        // Each pass claims another of the two done daily quests: login (Coins 40), upgrade (Crystals 3).
        const bool login = take.ends_with("Claim");
        if (!login)
            _quests->GiveQuestProgress(*Id(kDailyUpgrade));
        // Opened after the progress was given, so the upgrade quest of the second pass is already
        // claimable when the rows are built.
        QuestsScreen& screen = Open();
        EXPECT_TRUE(_input->IsBlocked());
        const int progress = _quests->QuestsAllProgress().DailyProgress;
        const int coins = Amount("Coins");
        const int crystals = Amount("Crystals");
        // The finished quest has to head the list, because the tap below names no particular row.
        ASSERT_EQ(ProgressTexts(screen).front(), "1/1");
        Tap(kScroll + "QuestsScreenPanel/Claim");
        EXPECT_TRUE(Shown(screen.RewardPanel()->ClaimButton()));
        EXPECT_EQ(Amount("Coins"), coins) << "the panel only shows";
        Tap(take, {0.5f, 0.05f}); // the background's edge, clear of the panel's window
        // The first pass must add 40 Coins and no Crystals, the second 3 Crystals and no Coins, so
        // each quest pays its own reward only.
        EXPECT_EQ(Amount("Coins"), coins + (login ? 40 : 0));
        EXPECT_EQ(Amount("Crystals"), crystals + (login ? 0 : 3));
        EXPECT_TRUE(Record(login ? kDailyLogin : kDailyUpgrade).IsComplete);
        // A claimed daily quest is worth 20 points on a track of 100, so each pass moves the bar
        // by a fifth.
        EXPECT_EQ(_quests->QuestsAllProgress().DailyProgress, progress + 20);
        EXPECT_FLOAT_EQ(screen.ProgressPanel()->ProgressImage()->FillAmount(), (progress + 20) / 100.0f);
        EXPECT_FALSE(Shown(screen.RewardPanel()->ClaimButton()));
        EXPECT_TRUE(IsOpen()) << "the background of the panel is not the screen's";
        Tap("Quests/Card/Close");
        // The closing takes some steps, and the next pass opens the screen again, so it has to be
        // finished here.
        _run.Step(30);
        EXPECT_FALSE(IsOpen());
    }
    // One entry per pass: each claim paid once, and the way the panel was left makes no difference
    // to the source.
    EXPECT_EQ(_sources, (std::vector<std::string>{"dailyRewards/DailyRewards", "dailyRewards/DailyRewards"}));
    EXPECT_FALSE(_input->IsBlocked());
}

TEST_F(LevelQuestsScreenTest, ClosingTheScreenOverAnOpenPanelGivesNothingAndTheQuestStaysClaimable) {
    const int coins = Amount("Coins");
    Open();
    Tap(kScroll + "QuestsScreenPanel/Claim");
    // The panel covers the screen's own close: the HUD ends the run (the level leaves, a new opening).
    Presenter()->Stop();
    _run.Step(30);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Amount("Coins"), coins);
    // Showing the panel must not touch the record, so the quest can still be claimed after the
    // screen has gone.
    EXPECT_TRUE(_quests->QuestIsClaim(*Id(kDailyLogin)));
    EXPECT_FALSE(Record(kDailyLogin).IsComplete);
    QuestsScreen& again = Open();
    EXPECT_FALSE(Shown(again.RewardPanel()->ClaimButton())) << "the panel opens closed";
    EXPECT_TRUE(Shown(again.Panels().front()->ClaimButton()));
    // Stopping the presenter is not an action of the player, so no "close" is recorded, and the
    // second opening has added nothing yet.
    EXPECT_EQ(_actionNames, std::vector<std::string>{"claim"});
}

TEST_F(LevelQuestsScreenTest, APanelPendingAcrossARefreshClosesWithoutGivingAndALaterTapGivesNothing) {
    QuestsScreen& screen = Open();
    Tap(kScroll + "QuestsScreenPanel/Claim");
    // Kept across the refresh, so that the same button can be pressed once more after its panel
    // has closed.
    Engine::Button* claim = screen.RewardPanel()->ClaimButton();
    ASSERT_TRUE(Shown(claim));
    const int coins = Amount("Coins");
    // Days later the sets are drawn anew while the panel waits: the time passes fast,
    // with the fixed step held off so the world does not step it.
    _clock->Advance(std::chrono::seconds(86401));
    // At 60 steps a second a time scale of 20000 makes each step about 333 s, so a day takes about
    // 260 steps, within the limit of 600. The fixed step is larger than all of that time together,
    // so no fixed update falls due.
    _run.Loop().SetFixedDeltaTime(1.0e9f);
    _run.Loop().SetTimeScale(2.0e4f);
    // The new set's start time shows that the refresh has happened: it must have reached the
    // advanced clock, one day and one second after the Monday.
    ASSERT_TRUE(_run.RunUntil([&] { return _quests->QuestsTime().DailyStartTime >= static_cast<std::int64_t>(kScreenMonday) + 86401; }, 600));
    _run.Loop().SetTimeScale(1.0f);
    _run.Step(2);
    EXPECT_FALSE(Shown(claim)) << "the redraw closed the panel";
    // The shown tab is rebuilt with the new set: five rows, the new day's login to claim, an empty track.
    EXPECT_EQ(screen.Panels().size(), 5u);
    EXPECT_TRUE(Shown(screen.Panels().front()->ClaimButton()));
    EXPECT_FLOAT_EQ(screen.ProgressPanel()->ProgressImage()->FillAmount(), 0.0f);
    // The button is hidden, so a tap would not reach it. Calling the click directly checks that
    // the old claim gives nothing even if a late press arrives.
    claim->InvokeClick();
    _run.Step(1);
    EXPECT_EQ(Amount("Coins"), coins);
    EXPECT_EQ(_quests->QuestsAllProgress().DailyProgress, 0);
    EXPECT_TRUE(_sources.empty());
}

TEST_F(LevelQuestsScreenTest, AQuestClaimedElsewhereWhileThePanelWaitsIsNotGivenAgain) {
    QuestsScreen& screen = Open();
    Tap(kScroll + "QuestsScreenPanel/Claim");
    // The Coins are read before the quest is completed elsewhere and the progress after it. The
    // final checks therefore show that no Coins came at all, and that the tap itself added no
    // points.
    const int coins = Amount("Coins");
    _quests->CompleteQuest(*Id(kDailyLogin));
    const int progress = _quests->QuestsAllProgress().DailyProgress;
    Tap("Quests/RewardPanel/Root/Window/Claim");
    EXPECT_EQ(Amount("Coins"), coins);
    EXPECT_EQ(_quests->QuestsAllProgress().DailyProgress, progress);
    EXPECT_FALSE(Shown(screen.RewardPanel()->ClaimButton()));
}

TEST_F(LevelQuestsScreenTest, TheTrackAtSixtyShowsThreeChestsToTakeAndAChestIsTakenOnceUnderTheChestSource) {
    // Written before the opening, so the track is built with 60 points and needs no refresh.
    _quests->QuestsAllProgress().DailyProgress = 60;
    QuestsScreen& screen = Open();
    int published = 0;
    auto claims = screen.ProgressPanel()->OnClaimQuestsProgressRewardAsObservable().Subscribe([&](const int&) { ++published; });
    const char* thresholds[] = {"20", "40", "60", "80", "100"};
    // The thresholds are 20 apart, so 60 points reach the chests at 20, 40 and 60, indexes 0 to 2.
    // Each chest shows one of its three buttons: claim when reached, preview when not, and the
    // disabled one once taken.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Chest(screen, i).AmountText()->GetText(), thresholds[i]);
        EXPECT_EQ(Shown(Chest(screen, i).ClaimButton()), i < 3);
        EXPECT_EQ(Shown(Chest(screen, i).Button()), i >= 3);
        EXPECT_FALSE(Shown(Chest(screen, i).DisabledButton()));
    }
    EXPECT_FLOAT_EQ(screen.ProgressPanel()->ProgressImage()->FillAmount(), 0.6f);

    const int coins = Amount("Coins");
    Tap(ChestPath(0) + "/Claim");
    EXPECT_EQ(published, 1);
    // The chest turns to taken with the tap on the track, but the Coins come only when the panel
    // is confirmed, so the two are checked apart.
    EXPECT_TRUE(Shown(Chest(screen, 0).DisabledButton())) << "taken at once, before the grant";
    EXPECT_FALSE(Shown(Chest(screen, 0).ClaimButton()));
    EXPECT_EQ(Amount("Coins"), coins);
    Tap("Quests/RewardPanel/Root/Window/Claim");
    EXPECT_EQ(Amount("Coins"), coins + 100);
    // The record stores the threshold, 20, and not the index of the chest.
    EXPECT_EQ(_quests->QuestsAllProgress().DailyQuestsLooted, std::vector<int>{20});
    EXPECT_EQ(_sources, std::vector<std::string>{"dailyRewardsFinal/DailyRewards"});
    EXPECT_TRUE(Shown(Chest(screen, 0).DisabledButton())) << "still taken after the rebuild";
    // Confirming the panel and rebuilding the track must not publish a second claim.
    EXPECT_EQ(published, 1);

    // The second chest taken by the service meanwhile: the panel's tap refuses it.
    const int wood = Amount("Wood");
    Tap(ChestPath(1) + "/Claim");
    // Despite its name, this call takes the chest, and its last argument is the threshold 40 and
    // not the index 1. The panel opened just before does not know of it.
    ASSERT_TRUE(_quests->QuestAllProgressIsLootedByIndex(QuestsType::Daily, 40));
    Engine::Button* take = screen.RewardPanel()->ClaimButton();
    try {
        // The click runs its handler at once, so the error reaches this block directly. Getting
        // past the call means that the chest was not refused.
        take->InvokeClick();
        ADD_FAILURE() << "no error";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Progress reward is looted");
    }
    EXPECT_EQ(Amount("Wood"), wood);
    EXPECT_EQ(_actionNames, (std::vector<std::string>{"claim_chest", "claim_chest"}));
    claims->Dispose();
}

TEST_F(LevelQuestsScreenTest, APreviewShowsItsChestsRewardsAndHidesAnyOtherAndATakenChestShowsNone) {
    _quests->QuestsAllProgress().DailyProgress = 20;
    // The chest at 20 is reached and already taken, which is the state the last preview below
    // needs.
    _quests->QuestsAllProgress().DailyQuestsLooted = {20};
    QuestsScreen& screen = Open();
    Tap(ChestPath(3) + "/Preview");
    EXPECT_TRUE(Shown(Chest(screen, 3).RewardContent()));
    EXPECT_EQ(Chest(screen, 3).ItemInfos().size(), 1u) << "Crystals 5";
    Tap(ChestPath(4) + "/Preview");
    // Opening another preview must both hide the earlier one and clear its items, so a later
    // preview does not start with leftovers.
    EXPECT_FALSE(Shown(Chest(screen, 3).RewardContent()));
    EXPECT_TRUE(Chest(screen, 3).ItemInfos().empty());
    EXPECT_TRUE(Shown(Chest(screen, 4).RewardContent()));
    Tap(ChestPath(0) + "/Preview");
    EXPECT_FALSE(Shown(Chest(screen, 4).RewardContent()));
    EXPECT_FALSE(Shown(Chest(screen, 0).RewardContent())) << "a taken chest previews nothing";
    // The tap on the taken chest is recorded as well, although it shows nothing.
    EXPECT_EQ(_actionNames, (std::vector<std::string>{"chest", "chest", "chest"}));
}

TEST_F(LevelQuestsScreenTest, ATrackShowsNoViewPastItsListAndHidesPastAHundredAndAMismatchIsLogged) {
    QuestsScreen& screen = Open();
    auto* track = screen.ProgressPanel();
    // 100 split over three milestones gives a whole step of 33, so the thresholds are 33, 66 and
    // 99, all within 100 points. The two views beyond the list must be hidden.
    std::vector<Gameplay::Config::QuestProgressConfig> three(3);
    track->SetInfo(100, {}, three, nullptr);
    const char* thresholds[] = {"33", "66", "99"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shown(Chest(screen, i).GetGameObject()), i < 3);
        if (i < 3) {
            EXPECT_EQ(Chest(screen, i).AmountText()->GetText(), thresholds[i]);
            EXPECT_TRUE(Shown(Chest(screen, i).ClaimButton())) << "100 reaches all three";
        }
    }
    // With 101 milestones the whole step, 100 / 101, would be 0, so no thresholds can be laid out
    // and the track is hidden.
    track->SetInfo(0, {}, std::vector<Gameplay::Config::QuestProgressConfig>(101), nullptr);
    EXPECT_FALSE(Shown(track->GetGameObject()));

    // A track of three views over the five milestones of the config: said once per period.
    std::vector<QuestsScreenProgressPanelReward*> views(track->RewardInfos().begin(), track->RewardInfos().begin() + 3);
    track->SetParts(views, track->ProgressImage());
    // Started right before Init, so lines from the boot or the first opening are not counted.
    LogCapture log;
    screen.Init(_catalogue, *_ledger, *_quests, nullptr);
    int errors = 0;
    // Each matching line adds one: it has to be an error, begin with the config's name and state
    // both counts.
    for (const auto& line : log.Lines())
        errors += line.level == Engine::LogLevel::Error && line.text.find("has 5 milestones for the quests track's 3 views") != std::string::npos &&
                  line.text.starts_with("QuestsAllProgress");
    EXPECT_EQ(errors, 2) << "daily and weekly";
}

TEST_F(LevelQuestsScreenTest, OpeningShowsTheDailyTabAndTheWeeklyBadgeFollowsWhatWaitsThere) {
    struct Case {
        const char* name;
        int weeklyLogin;
        int weeklyProgress;
        bool badge;
    };
    // In the first case the login stands at 1 of 5 and nothing waits. The last one sets it back to
    // 1, so the badge there can come only from the chest at 20.
    const Case cases[] = {{"nothing", 1, 0, false}, {"a done quest", 5, 0, true}, {"a reached chest", 1, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record(kWeeklyLogin).Progress = c.weeklyLogin;
        _quests->QuestsAllProgress().WeeklyProgress = c.weeklyProgress;
        QuestsScreen& screen = Open();
        EXPECT_EQ(screen.ShownType(), QuestsType::Daily);
        EXPECT_TRUE(Shown(screen.GetGameObject()->GetTransform()->Find("Card/Tabs/Daily/Title")->GetGameObject()));
        // The shown tab has a title in place of its button, so only the other tab can be tapped.
        EXPECT_FALSE(Shown(screen.DailyButton()->GetButton()));
        EXPECT_TRUE(Shown(screen.WeeklyButton()->GetButton()));
        EXPECT_EQ(Shown(screen.GetGameObject()->GetTransform()->Find("Card/Tabs/Weekly/Button/Dot")->GetGameObject()), c.badge);
        EXPECT_TRUE(Shown(screen.DailyNotificationIcon())) << "the daily login and upgrade are done";
        Tap("Quests/Card/Tabs/Weekly/Button");
        Tap("Quests/Card/Close");
        // Lets the closing finish, because the next case opens the screen again and has to start
        // on the Daily tab.
        _run.Step(30);
    }
    EXPECT_EQ(_actionNames, (std::vector<std::string>{"weekly", "close", "weekly", "close", "weekly", "close"}));
}

TEST_F(LevelQuestsScreenTest, TheTimerADayAfterARestartShowsAFullBarAndTwoUnits) {
    QuestsScreen& screen = Open();
    // One second into the day about 86399 of its 86400 seconds remain: the bar is full within the
    // tolerance, and the time reads 23h 59m.
    _clock->Advance(std::chrono::seconds(1));
    _run.Step(2);
    auto* panel = screen.TimePanel()->Panel();
    ASSERT_NE(panel, nullptr);
    const auto* fill = panel->GetGameObject()->GetTransform()->Find("Fill")->GetGameObject()->GetComponent<Engine::Image>();
    EXPECT_NEAR(fill->FillAmount(), 1.0f, 0.001f);
    const auto* time = panel->GetGameObject()->GetTransform()->Find("Time")->GetGameObject()->GetComponent<Engine::Text>();
    // Only the two leading units are compared, so whatever follows them does not matter.
    EXPECT_EQ(time->GetText().substr(0, 7), "23h 59m");
}

TEST_F(LevelQuestsScreenTest, TheHudButtonShowsOnceTheAxeIsRaisedToItsSecondLevelAndOpensTheScreen) {
    auto* level = _run.LevelContainer();
    Gameplay::Hud::QuestsButton* button = level->Resolve<Gameplay::Hud::GameplayScreen>()->QuestsButton();
    ASSERT_NE(button, nullptr);
    // The presenter is there before the button is, so a hidden button does not mean that the
    // screen was not made.
    EXPECT_NE(Presenter(), nullptr) << "made for a base level whose quests run";
    auto* player = level->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
    ASSERT_NE(player, nullptr);
    Gameplay::Combat::WeaponAgent* carrier = nullptr;
    ASSERT_TRUE(player->TryGet(carrier));
    ASSERT_TRUE(carrier->TryAddWeapon("Axe"));
    _run.Step(5);
    // Stored levels count from 0, so a newly added Axe is at its first level and the button has to
    // stay hidden.
    EXPECT_FALSE(button->IsActive()) << "the Axe at its stored level 0";
    // The upgrade is found through the id of the carried weapon, here the first in the list.
    level->Resolve<World::WorldObjectsService>()->GetObject<Gameplay::Combat::UpgradeFlow>(*carrier->Weapons().front())->Upgrade(false);
    ASSERT_TRUE(_run.RunUntil([&] { return button->IsActive(); }, 30)) << "stored 1: the Axe's level 2";
    const auto* dot = button->GetGameObject()->GetTransform()->Find("Dot")->GetGameObject();
    ASSERT_TRUE(_run.RunUntil([&] { return Shown(dot); }, 60)) << "the login quest waits";
    // Ends the weapon upgrade's result screen, so it is not in the way when the quests screen is
    // opened.
    _hud->EndKind(HudScreenKind::WeaponUpgradeResult);
    _run.Step(30);
    button->GetButton()->InvokeClick();
    _run.Step(2);
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(_input->IsBlocked());
}

// Uses no fixture, because the fixture boots into the base level while this needs a game that
// enters an expedition.
TEST(LevelQuestsScreenExpedition, AnExpeditionMakesNoQuestsScreenAndHidesTheButton) {
    TempDir data;
    StartupHarness run(data.Path());
    run.Start();
    ASSERT_TRUE(run.RunUntilStarted());
    ASSERT_TRUE(run.EnterExpedition(0));
    run.Step(10);
    auto* level = run.LevelContainer();
    // The quests themselves still run here, so the missing screen and button are not just the
    // result of quests that failed to start.
    ASSERT_TRUE(level->Resolve<QuestsService>()->IsInitialized()) << "the expedition counts into its base level's quests";
    EXPECT_EQ(level->Resolve<Gameplay::Hud::GameplayScreenPresenter>()->Presenter(HudScreenKind::Quests), nullptr);
    EXPECT_FALSE(level->Resolve<Gameplay::Hud::GameplayScreen>()->QuestsButton()->IsActive());
}

/// A quest kind that records when its go runs.
class RecordingQuest : public Gameplay::Quests::BaseQuest {
public:
    std::function<void()> onGo;
    void OnClickGo() override {
        if (onGo)
            onGo();
    }
    bool CanPerform() override { return true; }
};

TEST_F(LevelQuestsScreenTest, GoClosesTheScreenAndThenRunsTheQuestsGo) {
    QuestsScreen& screen = Open();
    auto* flow = _quests->Flow();
    // A copy of the daily set, kept to undo the swap at the end.
    const Gameplay::Quests::QuestsInfos daily = flow->DailyQuests();
    Engine::GameObject* holder = flow->GetGameObject()->GetScene()->CreateGameObject("RecordingQuest");
    auto* recording = holder->AddComponent<RecordingQuest>();
    std::vector<std::string> seen;
    // Takes a snapshot of the actions at the moment the go runs. If "close" is already in it, the
    // screen was closed first.
    recording->onGo = [&] { seen = _actionNames; };
    Gameplay::Quests::QuestsInfos swapped = daily;
    // Replaces only the quest object of one entry. Its id, config and order stay, so the row and
    // its progress remain those of the original quest.
    for (auto& info : swapped.QuestInfos())
        if (info.Id()->GetGuid() == *Core::Guid::TryParse(kDailyBreak))
            info.Set(info.Id(), info.ConfigId(), recording, info.Order());
    flow->Set(flow->ConfigId(), flow->Id(), swapped, flow->WeeklyQuests());
    const QuestsScreenPanel* row = RowOf(screen, "/15");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Shown(row->GoButton()));
    row->GoButton()->InvokeClick();
    EXPECT_EQ(seen, (std::vector<std::string>{"go", "close"})) << "closed before the go";
    // Put back before the holder is destroyed, so the flow does not keep a pointer to the
    // recording quest.
    flow->Set(flow->ConfigId(), flow->Id(), daily, flow->WeeklyQuests());
    _run.Step(30);
    EXPECT_FALSE(IsOpen());
    Engine::GameObject::Destroy(holder);
}

} // namespace
} // namespace Tarnvale::Testing
