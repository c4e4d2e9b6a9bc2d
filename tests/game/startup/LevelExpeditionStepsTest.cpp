/*
 * Boots the shipped game headless, takes it into the Mines or the City and checks how the tutorial
 * steps there run: goals with their banners and saved flags, the leave phase, the result screen,
 * the City's chest and boss steps, and the base level's notifications. ExpeditionRun does the
 * entering and holds the expedition level's services for the tests. Quests and steps are rewritten
 * right after Enter and before frames are stepped, so the chain starts on the edited values.
 * Progress is mostly made by setting saved flags, adding deaths or clicking buttons, after which
 * frames are stepped until the chain reacts.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/DropPickupableOnDeath.h"
#include "game/combat/health/Health.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/expeditions/ExpeditionsConfig.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionResultScreen.h"
#include "game/expeditions/ui/ExpeditionTutorialScreen.h"
#include "game/expeditions/world/ExpeditionChest.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/catalogue/ExpeditionPersistentComponents.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialNotificationComponent.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/progression/TutorialCheatData.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/progression/steps/ExpeditionBossTutorialStep.h"
#include "game/progression/steps/ExpeditionChestsCollectTutorialStep.h"
#include "game/progression/steps/ExpeditionCompleteTutorialStep.h"
#include "game/progression/steps/ExpeditionTutorialStep.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/MinesEntranceDoor.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Expeditions::ExpeditionChestFlow;
using Gameplay::Tutorial::ExpeditionTutorialStep;
using Persistence::ExpeditionTutorialStepPersistentComponent;

/// The shipped game booted headless on a fixed clock, taken into an expedition before its chain starts.
class ExpeditionRun {
public:
    explicit ExpeditionRun(const std::filesystem::path& data) : run(data) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(run.RunUntilStarted());
    }
    // Loads the base level, enters its expedition and then fills the fields below; Enter(0, 0)
    // leads to the Mines and Enter(1, 0) to the City. False means a load or entry failed or the
    // level has no tutorial runner, and the fields may then be only partly filled.
    bool Enter(int baseLevel, int index) {
        if (baseLevel > 0) {
            auto load = run.Levels().LoadLevelInOrderAsync(baseLevel);
            if (!run.Complete(load))
                return false;
        }
        // Base level 0 is already loaded after the start, but its way into the Mines has to be
        // opened before the expedition can be entered.
        if (baseLevel == 0)
            OpenMinesEntranceDoor(*run.LevelContainer());
        if (!run.EnterExpedition(index))
            return false;
        // Read after the entry, because entering changes the scene and the container held before
        // it belongs to the base level.
        level = run.LevelContainer();
        expeditions = level->Resolve<Gameplay::Expeditions::ExpeditionsService>();
        world = level->Resolve<World::WorldObjectsService>();
        overlay = level->Resolve<Gameplay::Expeditions::Ui::ExpeditionTutorialScreen>();
        screen = &level->Resolve<Gameplay::Tutorial::TutorialScreenPresenter>()->Screen();
        runner = world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
        if (!runner)
            return false;
        // The puzzle slots ahead of the Mines run's own step wait for puzzles these tests do not
        // play: the chain starts at the run's step.
        if (run.SceneName() == "Mines")
            return run.StartChainAt("Expedition");
        // Other scenes keep their chain as shipped, from its first step.
        return true;
    }
    template <typename T>
    T* Step() const {
        // Searches beneath the runner's object and gives null when the chain has no such step, so
        // callers assert on the result.
        return runner->GetGameObject()->GetComponentInChildren<T>();
    }
    // A reference to the config the run itself uses: edits made through it change the quest being
    // played.
    Gameplay::Expeditions::ExpeditionConfig& Config() { return expeditions->GetExpeditionInfo().Config; }
    /// The saved flags of expedition `index` of the running group; all false when none are saved.
    ExpeditionTutorialStepPersistentComponent Flags(int index = 0) {
        // Follows the chain from saved object to component to map to index and stops at the first
        // missing link, leaving the default record. groupId must be set beforehand, and the
        // storage is that of whichever level is loaded now.
        std::shared_ptr<Persistence::PersistentObject> object;
        ExpeditionTutorialStepPersistentComponent record;
        auto storage = run.LevelContainer()->Resolve<Persistence::LevelPersistenceService>();
        if (storage->TryGet(groupId, object) && object)
            if (auto steps = object->FirstOrDefault<Persistence::ExpeditionsTutorialStepPersistentComponent>(); steps && steps->Expeditions)
                if (auto it = steps->Expeditions->find(index); it != steps->Expeditions->end())
                    record = it->second;
        return record;
    }
    std::string TaskText() const { return screen->Task().TaskText ? screen->Task().TaskText->GetText() : std::string(); }
    bool BannerShown() const { return screen->Complete().TaskCompletePanel && screen->Complete().TaskCompletePanel->ActiveSelf(); }
    void Give(const std::string& name, int amount) {
        auto ledger = level->Resolve<Consumables::ConsumablesService>();
        ledger->ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
    }
    /// Steps until `done`, calling `each` every frame and counting the banners that start.
    bool RunCounting(const std::function<bool()>& done, int& banners, const std::function<void(int)>& each = {}, int frames = 60 * 60) {
        // Starting from the present state keeps a banner that is already up from being counted.
        bool shown = BannerShown();
        for (int frame = 0; frame < frames; ++frame) {
            // Tested before each step and once more after the last one, so a condition met by the
            // final frame still counts.
            if (done())
                return true;
            // Runs before the frame is stepped, so what it changes is seen by that same frame. An
            // empty function is skipped.
            if (each)
                each(frame);
            run.Step();
            const bool now = BannerShown();
            // Counts the change from hidden to shown: a banner up for 100 frames adds 1, and two
            // banners add 2 only if a frame without one lies between them.
            if (now && !shown)
                ++banners;
            shown = now;
        }
        return done();
    }

    // Declared first and so destroyed last, after the shared service pointers below have been
    // released.
    StartupHarness run;
    Engine::DiContainer* level = nullptr;
    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions;
    std::shared_ptr<World::WorldObjectsService> world;
    std::shared_ptr<Gameplay::Expeditions::Ui::ExpeditionTutorialScreen> overlay;
    // Borrowed from the level, as are the container and the runner; they are of no use once that
    // level has been left.
    Gameplay::Tutorial::TutorialScreen* screen = nullptr;
    Utils::Tutorial::TutorialFlow* runner = nullptr;
    // Not set by Enter. A test assigns it from the current expedition before it calls Flags.
    Persistence::PersistenceId groupId;
};

// ---- the Mines run step's goals, on the shipped Mines with the quest rewritten -------------

struct GoalCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    /// Rewrites the quest before the chain starts; prepares the world.
    std::function<void(ExpeditionRun&)> arrange;
    /// Each frame while the goals run.
    std::function<void(ExpeditionRun&, int frame)> act;
    /// The banners drawn: one that follows no shown task ends at once, unseen.
    int banners;
    // The saved flags expected once the leave phase begins.
    bool collect, pickups, survivals;
};

/// Only what the case names: every other goal is off.
void QuestOff(Gameplay::Expeditions::ExpeditionConfig& config) {
    // Unset and empty differ: an unset list turns the goal off, while an empty one is a goal that
    // finishes at once and still sets its flag.
    config.Quest.Collect.reset();
    config.Quest.Pickups.reset();
    config.Quest.Survivors = 0;
    config.Quest.Enemies = 0;
    // Quest.Chests keeps its number; emptying this list is what turns the chest goal off, so the
    // chest cases fill both.
    config.Chests.clear();
}

Gameplay::Pickup::PickupFlow* Compass(ExpeditionRun& r) {
    // Matched by object name; null when the level has no pickup so named.
    for (auto* pickup : r.world->GetObjects<Gameplay::Pickup::PickupFlow>())
        if (pickup->GetGameObject()->Name() == "TunnelsCompass")
            return pickup;
    return nullptr;
}

class ExpeditionGoalsTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(ExpeditionGoalsTest, TheGoalsRunInTurnWithTheirBannersAndFlagsThenTheLeavePhase) {
    const GoalCase& c = GetParam();
    TempDir data;
    ExpeditionRun r(data.Path());
    ASSERT_TRUE(r.Enter(0, 0));
    // Set before arrange runs, because one case writes saved flags under this id.
    r.groupId = r.expeditions->CurrentExpedition()->GetId();
    // Clears the shipped quest first, so that arrange adds its goals to an empty one; the other
    // order would wipe them.
    QuestOff(r.Config());
    c.arrange(r);
    auto* step = r.Step<ExpeditionTutorialStep>();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(step->ExitInteractable(), nullptr);
    int banners = 0;
    // The exit object is inactive while goals remain, so its becoming active marks the start of
    // the leave phase.
    auto leaving = [&] { return step->ExitInteractable()->GetGameObject()->ActiveSelf(); };
    ASSERT_TRUE(r.RunCounting(leaving, banners, [&](int frame) {
        if (c.act)
            c.act(r, frame);
    })) << "the leave phase begins";
    EXPECT_EQ(r.TaskText(), "Return to the car");
    EXPECT_EQ(banners, c.banners);
    const auto flags = r.Flags();
    EXPECT_EQ(flags.CollectCompleted, c.collect);
    EXPECT_EQ(flags.PickupsCompleted, c.pickups);
    EXPECT_EQ(flags.SurvivalsCompleted, c.survivals);
}

void GiveEvery(ExpeditionRun& r, int frame, const std::vector<std::string>& names) {
    // Gives one of each name at frames 120, 360, 600 and so on. The collect goals run in turn, so
    // a goal that starts after one gift is met by a later one; a single gift at the start would
    // not serve three tasks.
    if (frame % 240 == 120)
        for (const auto& name : names)
            r.Give(name, 1);
}

// Each row holds the name, arrange, act, the banners expected, and then the collect, pickups and
// survivals flags expected. An empty act means that the chain must reach the leave phase with no
// help beyond arrange.
INSTANTIATE_TEST_SUITE_P(
    Quests, ExpeditionGoalsTest,
    ::testing::Values(
        GoalCase{"nothing_asked", [](ExpeditionRun&) {}, {}, 0, false, false, false},
        GoalCase{"collect_empty_sets_its_flag_without_a_task",
                 [](ExpeditionRun& r) { r.Config().Quest.Collect = std::vector<std::string>{}; }, {}, 0, true, false, false},
        GoalCase{"collect_three_names_three_tasks_a_banner_after_each",
                 [](ExpeditionRun& r) { r.Config().Quest.Collect = std::vector<std::string>{"Metal", "Stone", "Wood"}; },
                 [](ExpeditionRun& r, int frame) { GiveEvery(r, frame, {"Metal", "Stone", "Wood"}); }, 3, true, false, false},
        GoalCase{"collect_an_unknown_name_is_passed_over",
                 [](ExpeditionRun& r) { r.Config().Quest.Collect = std::vector<std::string>{"NoSuchThing", "Metal"}; },
                 [](ExpeditionRun& r, int frame) { GiveEvery(r, frame, {"Metal"}); }, 1, true, false, false},
        GoalCase{"pickups_empty_with_untaken_pickups_sets_its_flag_without_a_task",
                 [](ExpeditionRun& r) { r.Config().Quest.Pickups = std::vector<Consumables::RewardAmountConfig>{}; }, {}, 0, false,
                 true, false},
        GoalCase{"pickups_all_taken_skips_the_goal_and_leaves_the_flag",
                 [](ExpeditionRun& r) {
                     r.Config().Quest.Pickups = std::vector<Consumables::RewardAmountConfig>{{"Compass", 1}};
                     // Marks the pickups taken before the chain starts. With none left to take,
                     // the goal is skipped whole, so its flag stays false, unlike an empty list
                     // with pickups still lying about.
                     for (auto* pickup : r.world->GetObjects<Gameplay::Pickup::PickupFlow>())
                         if (auto* flag = pickup->IsDeactivatePersistence())
                             flag->SetValue(true);
                     // A crate's drop counts among the level's pickups before it falls: its saved flag says taken.
                     auto storage = r.level->Resolve<Persistence::LevelPersistenceService>();
                     for (auto* object : r.world->GetObjects<World::WorldObjectFlow>()) {
                         Gameplay::Combat::DropPickupableOnDeath* drop = nullptr;
                         // The saved record is keyed by the pickup's id, so a drop without one
                         // cannot be marked and is passed over.
                         if (object->TryGet(drop) && drop->PickupFlow() && drop->PickupFlow()->TryGetId())
                             Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PickupPersistentComponent>(
                                 *storage, *drop->PickupFlow()->TryGetId())
                                 ->SetValue(true);
                     }
                 },
                 {}, 0, false, false, false},
        GoalCase{"a_row_already_taken_counts_with_a_banner_then_the_flag",
                 [](ExpeditionRun& r) {
                     r.Config().Quest.Pickups = std::vector<Consumables::RewardAmountConfig>{{"Compass", 1}};
                     // Only the Compass is taken, so the goal still runs: its row counts at once
                     // with one banner and the flag is set. With all pickups taken, as in the case
                     // before last but one, there is neither.
                     Compass(r)->IsDeactivatePersistence()->SetValue(true);
                 },
                 {}, 1, false, true, false},
        GoalCase{"a_row_no_pickup_gives_is_passed_over",
                 [](ExpeditionRun& r) { r.Config().Quest.Pickups = std::vector<Consumables::RewardAmountConfig>{{"Fuel", 1}}; }, {},
                 0, false, true, false},
        GoalCase{"the_compass_taken_during_the_goal_ends_it",
                 [](ExpeditionRun& r) { r.Config().Quest.Pickups = std::vector<Consumables::RewardAmountConfig>{{"Compass", 1}}; },
                 [](ExpeditionRun& r, int frame) {
                     // Four seconds in at 60 frames a second, which gives the goal time to start
                     // and show its task first.
                     if (frame == 240)
                         Compass(r)->IsDeactivatePersistence()->SetValue(true);
                 },
                 1, false, true, false},
        GoalCase{"survivors_all_rescued_set_the_flag_after_one_banner",
                 [](ExpeditionRun& r) {
                     r.Config().Quest.Survivors = 1;
                     // All are rescued before the chain starts, yet the goal still draws its
                     // banner, whereas chests and enemies already dealt with draw none.
                     for (auto* survivor : r.world->GetObjects<Gameplay::Combat::SurvivorFlow>())
                         survivor->SetUnlocked();
                 },
                 {}, 1, false, false, true},
        GoalCase{"flags_of_an_earlier_run_skip_their_goals",
                 [](ExpeditionRun& r) {
                     // All three goals are asked for and nothing is done to meet them, so reaching
                     // the leave phase without a banner shows that the saved flags did it.
                     r.Config().Quest.Collect = std::vector<std::string>{"Metal"};
                     r.Config().Quest.Pickups = std::vector<Consumables::RewardAmountConfig>{{"Compass", 1}};
                     r.Config().Quest.Survivors = 1;
                     auto storage = r.level->Resolve<Persistence::LevelPersistenceService>();
                     auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*storage, r.groupId);
                     auto flags = object->GetOrAdd<Persistence::ExpeditionsTutorialStepPersistentComponent>();
                     // The map is optional and has to exist before it is indexed. The key 0 is the
                     // expedition index that Enter(0, 0) went in with; flags under another index
                     // would not count for this run.
                     flags->Expeditions.emplace();
                     (*flags->Expeditions)[0] = ExpeditionTutorialStepPersistentComponent{true, true, true};
                 },
                 {}, 0, true, true, true},
        GoalCase{"chests_above_the_placed_ones_end_when_all_are_open",
                 [](ExpeditionRun& r) {
                     // Nine chests are asked for and four are configured, so the goal can end only
                     // if its target is brought down to the chests there are. All are opened in
                     // one frame, hence the single banner; chests have no saved goal flag, so all
                     // three stay false.
                     r.Config().Chests.assign(4, {});
                     r.Config().Quest.Chests = 9;
                 },
                 [](ExpeditionRun& r, int frame) {
                     if (frame == 240)
                         for (auto* chest : r.world->GetObjects<ExpeditionChestFlow>())
                             chest->CollectedPersistence()->SetValue(true);
                 },
                 1, false, false, false},
        GoalCase{"chests_all_collected_skip_the_goal",
                 [](ExpeditionRun& r) {
                     // The target of 2 is already met when the chain starts, so neither a task nor
                     // a banner appears.
                     r.Config().Chests.assign(2, {});
                     r.Config().Quest.Chests = 2;
                     for (auto* chest : r.world->GetObjects<ExpeditionChestFlow>())
                         chest->CollectedPersistence()->SetValue(true);
                 },
                 {}, 0, false, false, false},
        GoalCase{"enemies_already_dead_skip_the_goal",
                 [](ExpeditionRun& r) {
                     r.Config().Quest.Enemies = 3;
                     // All three deaths go to the same first spawner: the goal adds up deaths, not
                     // spawners, so 3 on one meets a target of 3.
                     for (int i = 0; i < 3; ++i)
                         r.world->GetObjects<Gameplay::Combat::EnemySpawnerFlow>().front()->AddDied();
                 },
                 {}, 0, false, false, false}),
    [](const ::testing::TestParamInfo<GoalCase>& info) { return std::string(info.param.name); });

// ---- the leave race ---------------------------------------------------------------------------

class ExpeditionLeaveTest : public ::testing::Test {
protected:
    // Brings the run to the leave phase with no goals on the way. A fatal failure here keeps the
    // test body from running, so the tests may use step and its exit without further checks.
    void SetUp() override {
        ASSERT_TRUE(r.Enter(0, 0));
        r.groupId = r.expeditions->CurrentExpedition()->GetId();
        QuestOff(r.Config());
        step = r.Step<ExpeditionTutorialStep>();
        ASSERT_NE(step, nullptr);
        ASSERT_NE(step->ExitInteractable(), nullptr);
        ASSERT_TRUE(r.run.RunUntil([&] { return step->ExitInteractable()->GetGameObject()->ActiveSelf(); }, 600));
    }
    // The presenter and its screen are both checked, since either may still be missing before the
    // run has been completed.
    bool ResultShown() const { return step->ResultPresenter() && step->ResultPresenter()->Screen(); }
    void WalkIntoTheExit() {
        auto* player = r.world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
        // Places the player right on the exit instead of walking there; the quaternion, written w
        // first, is no rotation.
        player->Motion()->Teleport(step->ExitInteractable()->GetTransform()->Position(), glm::quat(1, 0, 0, 0));
    }

    // Declared before r, which saves under its path and must be gone before the folder is.
    TempDir data;
    ExpeditionRun r{data.Path()};
    ExpeditionTutorialStep* step = nullptr;
};

TEST_F(ExpeditionLeaveTest, TheExitEnteredBeforeTheDelayCompletesAtOnceAndTheButtonComesLater) {
    // One second, well short of the leave button's delay, so the exit is entered first.
    r.run.Step(60);
    WalkIntoTheExit();
    ASSERT_TRUE(r.run.RunUntil([&] { return ResultShown(); }, 60));
    EXPECT_FALSE(r.overlay->LeaveButtonShown());
    // The result pauses game time, and with it the leave button's delay.
    r.run.Step(60 * 6);
    EXPECT_FALSE(r.overlay->LeaveButtonShown());
    step->ResultPresenter()->Screen()->BackgroundButton()->InvokeClick();
    ASSERT_TRUE(r.run.RunUntil([&] { return !step->ResultPresenter()->IsRunning(); }, 60));
    // With the result closed, game time runs again and the rest of the delay passes.
    ASSERT_TRUE(r.run.RunUntil([&] { return r.overlay->LeaveButtonShown(); }, 60 * 5));
}

TEST_F(ExpeditionLeaveTest, TheButtonClickedFirstHidesItCompletesAndOpensTheResult) {
    // The player stays away from the exit, so the delay runs out and the button comes first.
    ASSERT_TRUE(r.run.RunUntil([&] { return r.overlay->LeaveButtonShown(); }, 60 * 6));
    EXPECT_FALSE(ResultShown());
    r.overlay->LeaveButton()->InvokeClick();
    ASSERT_TRUE(r.run.RunUntil([&] { return ResultShown(); }, 60));
    EXPECT_FALSE(r.overlay->LeaveButtonShown());
    // The saved value is the index of the expedition completed, here the 0 given to Enter, and not
    // a count.
    EXPECT_EQ(r.expeditions->CurrentExpedition()->CompletedExpeditionIndexPersistence()->Value(), 0);
}

// ---- City's chain: the plaza chests, the Brute, the car ----------------------------------------

class CityChainTest : public ::testing::TestWithParam<int> {};

TEST_P(CityChainTest, TwoPlazaChestsTheBrutesDeathAndTheLeaveButtonCompleteTheRun) {
    TempDir data;
    ExpeditionRun r(data.Path());
    ASSERT_TRUE(r.Enter(1, GetParam()));
    EXPECT_EQ(r.run.SceneName(), "City");
    auto* chests = r.Step<Gameplay::Tutorial::ExpeditionChestsCollectTutorialStep>();
    auto* complete = r.Step<Gameplay::Tutorial::ExpeditionCompleteTutorialStep>();
    ASSERT_NE(chests, nullptr);
    ASSERT_NE(complete, nullptr);
    ASSERT_NE(complete->ExitInteractable(), nullptr) << "the plaza car carries the exit";
    ASSERT_TRUE(r.run.RunUntil([&] { return r.TaskText() == "Open the chests"; }, 600));

    std::vector<ExpeditionChestFlow*> plaza;
    // The level holds other chests too; the path picks out those placed on the plaza.
    for (auto* chest : r.world->GetObjects<ExpeditionChestFlow>())
        if (chest->GetGameObject()->Path().find("/PlazaChests/") != std::string::npos)
            plaza.push_back(chest);
    ASSERT_EQ(plaza.size(), 3u);
    const int chestSlot = r.runner->CurrentTutorialStepIndex();
    // The first of the two chests needed. Half a second later the runner must still be on the same
    // slot.
    plaza[2]->CollectedPersistence()->SetValue(true);
    r.run.Step(30);
    EXPECT_EQ(r.runner->CurrentTutorialStepIndex(), chestSlot) << "one of two";
    // The Brute counted dead before its step: the boss step ends as soon as the spawner is there.
    const auto brute = r.world->GetObjects<Gameplay::Combat::EnemySpawnerFlow>();
    Gameplay::Combat::EnemySpawnerFlow* spawner = nullptr;
    for (auto* candidate : brute)
        if (candidate->GetGameObject()->Path() == "City/World/Enemies/BruteSpawner")
            spawner = candidate;
    ASSERT_NE(spawner, nullptr);
    spawner->AddDied();
    // The second chest reaches the target. The death was added before it, since the boss step may
    // start as soon as this one ends.
    plaza[0]->CollectedPersistence()->SetValue(true);

    ASSERT_TRUE(r.run.RunUntil([&] { return complete->ExitInteractable()->GetGameObject()->ActiveSelf(); }, 60 * 10));
    // Brackets the button's delay: not shown when the exit appears nor 4 seconds later, but shown
    // within 2 seconds more.
    EXPECT_FALSE(r.overlay->LeaveButtonShown());
    r.run.Step(60 * 4);
    EXPECT_FALSE(r.overlay->LeaveButtonShown());
    ASSERT_TRUE(r.run.RunUntil([&] { return r.overlay->LeaveButtonShown(); }, 60 * 2));
    // The first click completes the run and opens the result; the second one, further down, leaves
    // the City.
    r.overlay->LeaveButton()->InvokeClick();
    ASSERT_TRUE(r.run.RunUntil([&] { return complete->ResultPresenter() && complete->ResultPresenter()->Screen(); }, 60));
    EXPECT_EQ(r.expeditions->CurrentExpedition()->CompletedExpeditionIndexPersistence()->Value(), GetParam());
    // The overlay's leave button is armed while the result is open: it leaves as completed.
    complete->ResultPresenter()->Screen()->BackgroundButton()->InvokeClick();
    ASSERT_TRUE(r.run.RunUntil([&] { return r.overlay->LeaveButtonShown(); }, 60));
    r.overlay->LeaveButton()->InvokeClick();
    // Base level index 1 is the scene Level_2, as the order counts from 0. The name alone is not
    // enough: the load must be over and the new container there.
    ASSERT_TRUE(r.run.RunUntil([&] { return r.run.SceneName() == "Level_2" && !r.run.Levels().IsLoading() && r.run.LevelContainer(); }));
}

INSTANTIATE_TEST_SUITE_P(Indexes, CityChainTest, ::testing::Values(0, 1));

// ---- City's chest step, its list and target rewritten before the chain starts --------------------

constexpr const char* kPlaza[] = {"25f54a306c0741f2a1e09e2b3d6907b1", "8c1e1c1d94354d839801fbcb297dffed", "389f668b4b724e318195033ff3591f8a"};
// A real chest of the City that this run does not choose, which the step passes over.
constexpr const char* kTownHallChest = "17365c7e9a3b474aaa5ea45f27a467e2";
// An id that no chest in the level carries.
constexpr const char* kNoChest = "0f0e0d0c0b0a49388776655443322110";

// One rewriting of the City's chest step. Chests in collectedBefore and open are given by their
// position in kPlaza, not by their order in the level.
struct ChestCase {
    const char* name;
    std::vector<const char*> ids;
    int target;
    std::vector<int> collectedBefore;
    /// Plaza chests opened together once the task shows (or 3 s in when none shows).
    std::vector<int> open;
    // Whether the runner moves on within 5 seconds of the opening.
    bool ends;
    /// What the card reads while the step waits: "" for no counter, "-" for no task at all.
    const char* counter;
};

class CityChestStepTest : public ::testing::TestWithParam<ChestCase> {};

TEST_P(CityChestStepTest, TheListedChestsAreGatheredCountedAndTheTargetEndsTheStep) {
    const ChestCase& c = GetParam();
    TempDir data;
    ExpeditionRun r(data.Path());
    ASSERT_TRUE(r.Enter(1, 0));
    auto* step = r.Step<Gameplay::Tutorial::ExpeditionChestsCollectTutorialStep>();
    ASSERT_NE(step, nullptr);
    std::vector<std::shared_ptr<World::WorldObjectIdAsset>> ids;
    for (const char* guid : c.ids) {
        auto asset = std::make_shared<World::WorldObjectIdAsset>();
        asset->SetGuid(guid);
        ids.push_back(asset);
    }
    // Replaces the shipped list and target before any frame is stepped, so the step gathers by the
    // new ones from the start.
    step->SetChestIds(ids);
    step->Info().SetMaxAmountToCollect(c.target);
    // Arranged to match kPlaza, whatever order the world returns its chests in; an empty place
    // means that a plaza chest was not found.
    std::vector<ExpeditionChestFlow*> plaza(3, nullptr);
    for (auto* chest : r.world->GetObjects<ExpeditionChestFlow>())
        for (int i = 0; i < 3; ++i)
            if (chest->Id() && chest->Id()->GetGuid() == *Core::Guid::TryParse(kPlaza[i]))
                plaza[static_cast<std::size_t>(i)] = chest;
    for (auto* chest : plaza)
        ASSERT_NE(chest, nullptr);
    // Done before the step begins, so these count as already collected when it gathers its chests.
    for (int i : c.collectedBefore)
        plaza[static_cast<std::size_t>(i)]->CollectedPersistence()->SetValue(true);

    // The index is negative until the chain has started its first step.
    ASSERT_TRUE(r.run.RunUntil([&] { return r.runner->CurrentTutorialStepIndex() >= 0; }, 600));
    const int slot = r.runner->CurrentTutorialStepIndex();
    auto moved = [&] { return r.runner->CurrentTutorialStepIndex() != slot; };
    // Ends on the task or on the step's end, whichever comes first. A target of 0 shows no task
    // and moves straight on; a missing chest does neither, so the wait runs its full 3 seconds.
    const bool shown = r.run.RunUntil([&] { return r.TaskText() == "Open the chests" || moved(); }, 60 * 3);
    // Asks again that the step has not moved on, so that its task is not mistaken for one shown
    // while the step waits.
    const bool taskShown = shown && !moved() && r.TaskText() == "Open the chests";
    if (std::string(c.counter) == "-") {
        EXPECT_FALSE(taskShown);
    } else {
        ASSERT_TRUE(taskShown);
        const bool counterShown = r.screen->Task().CollectTaskPanel->ActiveSelf();
        // A hidden counter panel reads as the empty string, so its old text cannot pass for a
        // counter.
        EXPECT_EQ(counterShown ? r.screen->Task().TaskAmountText->GetText() : std::string(), c.counter);
    }
    // No frame passes between these, so chests opened here reach the step together.
    for (int i : c.open)
        plaza[static_cast<std::size_t>(i)]->CollectedPersistence()->SetValue(true);
    // Also checks the case that must not end: there the full 5 seconds pass and the result has to
    // be false.
    EXPECT_EQ(r.run.RunUntil(moved, 60 * 5), c.ends);
}

// In the first row one of three chests is collected beforehand, so the card reads "1 / 2", and
// opening one more ends the step. In the last row a target of 5 over two listed chests is cut to
// 2: the card reads "0 / 2" and both must be opened.
INSTANTIATE_TEST_SUITE_P(
    Lists, CityChestStepTest,
    ::testing::Values(
        ChestCase{"three_listed_target_two_one_collected_counts_one_and_any_next_ends", {kPlaza[0], kPlaza[1], kPlaza[2]}, 2, {1}, {2},
                  true, "1 / 2"},
        ChestCase{"target_one_shows_no_counter_and_ends_with_the_first", {kPlaza[0], kPlaza[1], kPlaza[2]}, 1, {}, {0}, true, ""},
        ChestCase{"target_zero_ends_after_gathering_without_a_task", {kPlaza[0], kPlaza[1]}, 0, {}, {}, true, "-"},
        ChestCase{"two_in_one_frame_reach_the_target", {kPlaza[0], kPlaza[1], kPlaza[2]}, 2, {}, {0, 1}, true, "0 / 2"},
        ChestCase{"a_missing_id_holds_the_gathering", {kPlaza[0], kNoChest, kPlaza[2]}, 1, {}, {0, 2}, false, "-"},
        ChestCase{"a_chest_the_run_did_not_choose_is_passed_over", {kPlaza[0], kTownHallChest}, 1, {}, {0}, true, ""},
        ChestCase{"a_target_above_the_listed_is_capped", {kPlaza[0], kPlaza[1]}, 5, {}, {0, 1}, true, "0 / 2"}),
    [](const ::testing::TestParamInfo<ChestCase>& info) { return std::string(info.param.name); });

TEST(CityBossStep, ASpawnerWithNoDeathWaitsForItsEnemyToComeAndGo) {
    TempDir data;
    ExpeditionRun r(data.Path());
    ASSERT_TRUE(r.Enter(1, 0));
    // With nothing to collect, the chest step finishes by itself and the boss step comes next.
    r.Step<Gameplay::Tutorial::ExpeditionChestsCollectTutorialStep>()->Info().SetMaxAmountToCollect(0);
    // A street spawner stands in for the Brute, who waits for the Depot's arena.
    Gameplay::Combat::EnemySpawnerFlow* spawner = nullptr;
    // Takes the first street spawner without a death; one that already had a death would end the
    // boss step at once, and the wait would go untested.
    for (auto* candidate : r.world->GetObjects<Gameplay::Combat::EnemySpawnerFlow>())
        if (!spawner && candidate->GetGameObject()->Path().find("/Streets/") != std::string::npos && candidate->DiedCount() == 0)
            spawner = candidate;
    ASSERT_NE(spawner, nullptr);
    auto id = std::make_shared<World::WorldObjectIdAsset>();
    id->SetGuid(spawner->Id()->GetGuid().ToString());
    auto* boss = r.Step<Gameplay::Tutorial::ExpeditionBossTutorialStep>();
    ASSERT_NE(boss, nullptr);
    // Set while the chest step is still ahead of it, so the boss step looks for this spawner when
    // it starts.
    boss->SetSpawnerId(id);
    auto* player = r.world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
    // A large shield keeps the player alive through the long waits among live enemies.
    if (auto* health = player ? player->Get<Gameplay::Combat::Health>() : nullptr)
        health->SetShield(100000.0f);

    ASSERT_TRUE(r.run.RunUntil([&] { return r.runner->CurrentTutorialStepIndex() >= 1; }, 60 * 10)) << "the chest step ends at once";
    const int slot = r.runner->CurrentTutorialStepIndex();
    ASSERT_TRUE(r.run.RunUntil([&] { return !spawner->Objects().empty(); }, 60 * 30)) << "the spawner spawns";
    // Half a second with the enemy present: the step must wait for it to go, not merely to come.
    r.run.Step(30);
    EXPECT_EQ(r.runner->CurrentTutorialStepIndex(), slot) << "its enemy is there";
    ASSERT_TRUE(r.run.RunUntil(
        [&] {
            // The damage is dealt inside the condition, so it is repeated on each check and also
            // reaches enemies that spawn later. Those with no health left are passed over while
            // they are still listed.
            for (auto* enemy : spawner->Objects())
                if (auto* health = enemy->Get<Gameplay::Combat::Health>(); health && health->HealthProp().Value() > 0)
                    health->ApplyDamage(nullptr, 10000.0f);
            return r.runner->CurrentTutorialStepIndex() != slot;
        },
        60 * 20))
        << "gone again: the step ends";
}

// ---- the base level's notification --------------------------------------------------------------

constexpr const char* kGarage = "6697dc508df14f83b3713ee3ac01b8c8";

// The ids published to a test, with the subscription that delivers them. The destructor cancels it
// before the members go, so no id can arrive in a destroyed vector; pass it by reference, since a
// copy would cancel the shared subscription when it went.
struct Recorded {
    std::vector<std::shared_ptr<World::WorldObjectId>> values;
    std::shared_ptr<Engine::IDisposable> subscription;
    ~Recorded() {
        if (subscription)
            subscription->Dispose();
    }
};

Utils::Tutorial::TutorialNotificationComponent* Notification(ExpeditionRun& r) {
    // Looks in the level loaded now and not in r.world, which is null before Enter and belongs to
    // the expedition after it. Null when there is no runner or it lacks the component.
    auto world = r.run.LevelContainer()->Resolve<World::WorldObjectsService>();
    auto* runner = world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
    Utils::Tutorial::TutorialNotificationComponent* component = nullptr;
    return runner && runner->TryGet(component) ? component : nullptr;
}

void Record(Utils::Tutorial::TutorialNotificationComponent& component, Recorded& into) {
    // The callback keeps a reference to the caller's record, which must therefore stay where it is
    // for as long as it is subscribed.
    into.subscription = component.OnTutorialStepPickupExpeditionsEventAsObservable().Subscribe(
        [&into](const std::shared_ptr<World::WorldObjectId>& id) { into.values.push_back(id); });
}

/// Waits for the runner's current step to start, then skips it.
void SkipStep(ExpeditionRun& r) {
    auto world = r.run.LevelContainer()->Resolve<World::WorldObjectsService>();
    auto* runner = world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
    // Before the first step starts there is no context and so nothing to skip.
    ASSERT_TRUE(r.run.RunUntil([runner] { return runner->CurrentTutorialStepContext() != nullptr; }, 600));
    r.run.Step(10);
    // The skip is started and not awaited; the 3 seconds stepped after it let it finish and the
    // next step begin.
    runner->SkipCurrentStep({}).Forget();
    r.run.Step(60 * 3);
}

TEST(LevelTutorialNotification, BeforeTheFirstCompletedExpeditionNothingIsPublishedAndTheHandPointsAtTheGarage) {
    TempDir data;
    ExpeditionRun r(data.Path());
    auto* component = Notification(r);
    ASSERT_NE(component, nullptr) << "Level_1's runner carries it";
    EXPECT_TRUE(component->FirstNotification());
    Recorded recorded;
    Record(*component, recorded);
    SkipStep(r);
    EXPECT_TRUE(recorded.values.empty());

    auto level = r.run.LevelContainer();
    // Unlocks the Garage by its id. Some world objects have none, so the id is checked before it
    // is read.
    for (World::WorldObjectFlow* flow : level->Resolve<World::WorldObjectsService>()->GetObjects())
        if (auto* unlock = dynamic_cast<Gameplay::Buildings::UnlockBuildingFlow*>(flow);
            unlock && unlock->Id() && unlock->Id()->GetGuid() == *Core::Guid::TryParse(kGarage))
            unlock->ForceUnlock();
    // One Fuel in hand with the Garage unlocked; the hand is then expected within 5 seconds.
    level->Resolve<Consumables::ConsumablesService>()->ChangeAmount("Fuel", 1, Consumables::TransactionSource("Test", "Test"));
    auto screen = level->Resolve<Gameplay::Hud::GameplayScreen>();
    EXPECT_TRUE(r.run.RunUntil([&] { return screen->HandAnimatorIsPlaying(); }, 60 * 5));
}

TEST(LevelTutorialNotification, AfterACompletedRunOnlyWhatNoBasePickupGivesPublishesItsBuildingAndAnEndClearsIt) {
    TempDir data;
    ExpeditionRun r(data.Path());
    ASSERT_TRUE(r.Enter(0, 0));
    QuestOff(r.Config());
    // Covers both the empty quest's way to the leave phase and the button's delay after it.
    ASSERT_TRUE(r.run.RunUntil([&] { return r.overlay->LeaveButtonShown(); }, 60 * 10));
    r.overlay->LeaveButton()->InvokeClick();
    auto* step = r.Step<ExpeditionTutorialStep>();
    ASSERT_TRUE(r.run.RunUntil([&] { return step->ResultPresenter() && step->ResultPresenter()->Screen(); }, 60));
    step->ResultPresenter()->Screen()->BackgroundButton()->InvokeClick();
    // Closing the result brings the button back, and the second click is the one that returns to
    // the base level.
    ASSERT_TRUE(r.run.RunUntil([&] { return r.overlay->LeaveButtonShown(); }, 60));
    r.overlay->LeaveButton()->InvokeClick();
    ASSERT_TRUE(r.run.RunUntil([&] { return r.run.SceneName() == "Level_1" && !r.run.Levels().IsLoading() && r.run.LevelContainer(); }));
    r.run.Step(3);

    // Looked up afresh, because the base level has been loaded anew. What Enter stored in r still
    // refers to the Mines and is not used from here on.
    auto* component = Notification(r);
    ASSERT_NE(component, nullptr);
    EXPECT_FALSE(component->FirstNotification());
    Recorded recorded;
    Record(*component, recorded);
    // The axe's step ends (null); the wood's starts, and the wood pile gives wood: nothing.
    SkipStep(r);
    // One value exactly, and that a null: the start of the wood's step must add nothing.
    ASSERT_EQ(recorded.values.size(), 1u);
    EXPECT_EQ(recorded.values[0], nullptr);

    auto data0 = r.run.LevelContainer()->Resolve<Consumables::ConsumablesData>();
    const auto garage = World::WorldObjectId::CreateWorldObjectWithGuid(*Core::Guid::TryParse(kGarage));
    // Called directly with each resource, so the choice is tested without playing the chain on to
    // a step that asks for it.
    component->TryExpeditionPickupableEvent(*data0->GetData("Wood")->Id(), *garage);
    EXPECT_EQ(recorded.values.size(), 1u) << "a base pickup gives wood";
    component->TryExpeditionPickupableEvent(*data0->GetData("Compass")->Id(), *garage);
    ASSERT_EQ(recorded.values.size(), 2u);
    ASSERT_NE(recorded.values[1], nullptr);
    // Compared by value, since the published id need not be the same object as the one passed in.
    EXPECT_EQ(*recorded.values[1], *garage);
}

} // namespace
} // namespace Tarnvale::Testing
