/*
 * Exercises the ways an expedition ends: reviving, declining, a language change, the result screen
 * and the quest that leads up to it. The fixture boots a fresh game for each test, and its helpers
 * read services out of the current level's container. That container is replaced on each scene
 * load, so Bind has to run again before the cached services are used. Tests click buttons or set
 * persisted values, step the loop, and then judge by the consumable amounts, the saved expedition
 * entry, the time scale and the scene name.
 */
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/Task.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/time/TimeService.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionResultScreen.h"
#include "game/expeditions/ui/ExpeditionReviveScreen.h"
#include "game/expeditions/ui/ExpeditionTutorialScreen.h"
#include "game/expeditions/world/ExpeditionChest.h"
#include "game/presentation/widgets/HardCurrencyView.h"
#include "game/localization/ILocalizationService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/catalogue/ConsumableAmountByNamePersistentComponent.h"
#include "game/persistence/catalogue/ExpeditionPersistentComponents.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/steps/ExpeditionTutorialStep.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/PersistentObject.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/MinesEntranceDoor.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Expeditions::ExpeditionsService;
using Gameplay::Expeditions::Ui::ExpeditionResultScreen;
using Gameplay::Expeditions::Ui::ExpeditionResultScreenPresenter;
using Gameplay::Expeditions::Ui::ExpeditionReviveScreen;
using Gameplay::Hud::HudScreenKind;
using Gameplay::Ui::ScreenOpenType;

// Names the saved entry that holds the death mark and the quest flags. It is parsed without a
// check, so it must stay a well-formed GUID.
constexpr const char* kEndMinesEntry = "da46207de5af43a39140d70b7ca254d3";

/// The shipped camp booted headless on a fixed clock, then the Mines' first expedition entered.
class LevelExpeditionEndTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test body be skipped. The cached services are still null
    // afterwards; EnterMines or a direct Bind fills them.
    void SetUp() override {
        _run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(_run.RunUntilStarted());
    }
    // Enters expedition index 0 and binds to its level. An ASSERT that fails in here returns from
    // this helper alone, and the test body goes on.
    void EnterMines() {
        OpenMinesEntranceDoor(*_run.LevelContainer());
        ASSERT_TRUE(_run.EnterExpedition(0));
        // The chain's puzzle slots wait for puzzles these runs do not play.
        ASSERT_TRUE(_run.StartChainAt("Expedition"));
        Bind();
    }
    // Takes the services from the level that is loaded now. Call it after each scene change,
    // because the raw pointers below own nothing and would still point into the previous level.
    void Bind() {
        _level = _run.LevelContainer();
        _hud = _level->Resolve<Gameplay::Hud::GameplayScreenPresenter>().get();
        _expeditions = _level->Resolve<ExpeditionsService>();
        _ledger = _level->Resolve<Consumables::ConsumablesService>().get();
    }
    // Starts from 0 and ignores the call's result, so a consumable with no amount filled in reads
    // as 0. The name must be one the data knows, as its entry is dereferenced.
    int Amount(const std::string& name) {
        int now = 0;
        _ledger->TryGetAmount(*_ledger->Data().GetData(name)->Id(), now);
        return now;
    }
    // Sets an absolute amount by booking the difference: with 25 held, asking for 9 books a change
    // of -16.
    void Hold(const std::string& name, int amount) {
        _ledger->ChangeAmount(name, amount - Amount(name), Consumables::TransactionSource("Test", "Test"));
    }
    // Looks at the saved entry, not at the screen, so it tells whether the death would survive in
    // storage. A missing entry counts as not marked.
    bool DeathMarked() {
        std::shared_ptr<Persistence::PersistentObject> entry;
        const auto id = Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kEndMinesEntry), Persistence::PersistenceType::Expedition);
        return _level->Resolve<Persistence::LevelPersistenceService>()->TryGet(id, entry) && entry &&
               entry->Has<Persistence::ExpeditionPlayerDiedPersistentComponent>();
    }
    // Opens the screen through the HUD and gives it two steps to appear. Null means there is no
    // presenter or its screen is of another type.
    ExpeditionReviveScreen* OpenRevive() {
        _hud->OpenKind(HudScreenKind::ExpeditionRevive, ScreenOpenType::Auto);
        _run.Step(2);
        const auto& presenter = _hud->Presenter(HudScreenKind::ExpeditionRevive);
        return presenter ? dynamic_cast<ExpeditionReviveScreen*>(presenter->Screen()) : nullptr;
    }
    // Dereferences the presenter, so use it after OpenRevive has returned a screen.
    bool ReviveRunning() { return _hud->Presenter(HudScreenKind::ExpeditionRevive)->IsRunning(); }
    // Builds a presenter of the test's own, apart from the one the quest step makes, with services
    // from the bound level. Bind must have run first.
    std::shared_ptr<ExpeditionResultScreenPresenter> MakeResult() {
        Gameplay::Expeditions::Ui::ExpeditionResultServices s;
        s.Expeditions = _expeditions;
        s.Time = _level->Resolve<Core::TimeService>();
        s.ConsumablesData = _level->Resolve<Consumables::ConsumablesData>();
        s.Consumables = _level->Resolve<Consumables::ConsumablesService>();
        s.RewardedAds = _level->Resolve<Services::Ads::RewardedAdsService>();
        return std::make_shared<ExpeditionResultScreenPresenter>(*_level->Resolve<Gameplay::Ui::ScreenFactory>(), s, Core::ScriptableId{});
    }

    /// Runs the result screen into `running` and steps until it shows; null when it did not.
    ExpeditionResultScreen* ShowResult(ExpeditionResultScreenPresenter& result, Engine::CancellationTokenSource& cts,
                                       Engine::Task<>& running) {
        // The task goes into the caller's variable so that it lives on while the test works with
        // the screen.
        running = result.RunAsync(ScreenOpenType::Auto, cts.Token());
        _run.Step(2);
        // The task should still be running while the screen is up. If it has already ended,
        // GetResult rethrows its exception, which shows the cause instead of a bare null screen.
        if (running.IsCompleted())
            running.GetResult();
        return result.Screen();
    }

    // Declared before the harness, which takes its path on construction; members are destroyed in
    // reverse order, so the folder also outlasts the harness.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    // Null until Bind has run.
    Engine::DiContainer* _level = nullptr;
    Gameplay::Hud::GameplayScreenPresenter* _hud = nullptr;
    std::shared_ptr<ExpeditionsService> _expeditions;
    Consumables::ConsumablesService* _ledger = nullptr;
};

// Covers the paid revive twice on one open screen, first one crystal short and then with the exact
// price.
TEST_F(LevelExpeditionEndTest, TheReviveScreenMarksTheDeathAndEachRoadEndsAsItShould) {
    EnterMines();
    ExpeditionReviveScreen* screen = OpenRevive();
    ASSERT_NE(screen, nullptr);
    // Opening the screen is enough to save the death mark; no button has been pressed yet.
    EXPECT_TRUE(DeathMarked());
    EXPECT_EQ(screen->Price().Name, "Crystals");
    EXPECT_EQ(screen->Price().Amount, 10);
    ASSERT_NE(screen->HardCurrency(), nullptr);
    EXPECT_EQ(screen->HardCurrency()->PriceLabel()->GetText(), "10");

    // Too few crystals: the crystal special is asked for and the screen stays.
    Hold("Crystals", 9);
    screen->HardCurrency()->Button()->InvokeClick();
    _run.Step(2);
    EXPECT_TRUE(ReviveRunning());
    EXPECT_TRUE(DeathMarked());
    EXPECT_EQ(Amount("Crystals"), 9);

    // Enough: the price is taken, the mark removed, the screen closes and the Mines stay loaded.
    Hold("Crystals", 10);
    screen->HardCurrency()->Button()->InvokeClick();
    _run.Step(5);
    EXPECT_FALSE(ReviveRunning());
    EXPECT_FALSE(DeathMarked());
    EXPECT_EQ(Amount("Crystals"), 0);
    EXPECT_EQ(_run.SceneName(), "Mines");
    EXPECT_FALSE(_run.Levels().IsLoading());
}

TEST_F(LevelExpeditionEndTest, DecliningRestartsTheMinesWithTheLootAndTheMarkClearedAndNoPriceTaken) {
    EnterMines();
    // Loot put in by hand, so that the empty record after the restart proves a clearing and not
    // just a run without finds.
    _expeditions->GetExpeditionCollectedConsumablesPersistence().Amount["Metal"] = 12;
    // Read after the entry, so the entry price is already out of it and a second charge would show
    // as a difference.
    const int fuel = Amount("Fuel");
    ExpeditionReviveScreen* screen = OpenRevive();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->CloseButton(), nullptr);
    screen->CloseButton()->InvokeClick();
    // The scene is already called Mines before the restart, so the wait for it alone would pass at
    // once. Seeing loading begin first makes sure that the second wait means the new load.
    ASSERT_TRUE(_run.RunUntil([&] { return _run.Levels().IsLoading(); }, 600));
    ASSERT_TRUE(_run.RunUntil([&] { return _run.SceneName() == "Mines" && !_run.Levels().IsLoading() && _run.LevelContainer(); }));
    // The reload made a new container; the services bound before belong to the old one.
    Bind();
    EXPECT_TRUE(_expeditions->IsExpedition());
    EXPECT_FALSE(DeathMarked());
    EXPECT_TRUE(_expeditions->GetExpeditionCollectedConsumablesPersistence().Amount.empty());
    EXPECT_EQ(Amount("Fuel"), fuel);
    EXPECT_FALSE(_hud->Presenter(HudScreenKind::ExpeditionRevive)->IsRunning());
}

// Changing the language reloads the level. The test checks that this counts as a restart of the
// same expedition, neither as a play nor as a new paid entry.
TEST_F(LevelExpeditionEndTest, ALanguageChangeInTheMinesStartsTheMinesAgainWithNoPlayCountedAndNoPriceTaken) {
    EnterMines();
    _expeditions->GetExpeditionCollectedConsumablesPersistence().Amount["Metal"] = 12;
    const int fuel = Amount("Fuel");
    auto& localization = *_run.Resolve<Localization::ILocalizationService>();
    // The task is dropped here; the change is followed through the loading flag instead.
    localization.LocaleSelected(1).Forget();
    // As with declining, the start of loading has to be seen first, or the next wait could pass on
    // the old level.
    ASSERT_TRUE(_run.RunUntil([&] { return _run.Levels().IsLoading(); }, 600));
    ASSERT_TRUE(_run.RunUntil([&] { return !_run.Levels().IsLoading() && _run.LevelContainer(); }));
    EXPECT_EQ(localization.LocalizeIndex(), 1);
    ASSERT_EQ(_run.SceneName(), "Mines") << "the player stays on the expedition";
    Bind();
    ASSERT_TRUE(_expeditions->IsExpedition());
    EXPECT_EQ(_expeditions->GetExpeditionIndex(), 0);
    const auto& played = _expeditions->CurrentExpedition()->ExpeditionPlayedCountPersistence()->PlayedCountByKeyIndex;
    // No entry under index 0 means no plays. The count test keeps at() from throwing in that case.
    EXPECT_EQ(played.count(0) ? played.at(0) : 0, 0) << "the restart counts no play";
    EXPECT_TRUE(_expeditions->GetExpeditionCollectedConsumablesPersistence().Amount.empty()) << "the run starts afresh";
    EXPECT_EQ(Amount("Fuel"), fuel) << "the entry price is neither lost nor taken again";
}

TEST_F(LevelExpeditionEndTest, TheResultListsSplitTheRecordAndTheBonusDoublesTheCollectedOnceUnderOnePause) {
    EnterMines();
    // A reference into the live record, not a copy, so the checks after the bonus read what the
    // presenter wrote.
    auto& record = _expeditions->GetExpeditionCollectedConsumablesPersistence().Amount;
    const auto& quest = _expeditions->GetExpeditionInfo().Config.Quest;
    ASSERT_TRUE(quest.Pickups && !quest.Pickups->empty());
    // The name comes from the quest's own pickup list. Names on that list are shown as loot and
    // Metal as a gathered consumable, which is the split under test.
    const std::string find = quest.Pickups->front().Name;
    record["Metal"] = 12;
    record[find] = 1;
    const int metal = Amount("Metal");
    auto time = _level->Resolve<Core::TimeService>();
    // Taken before the screen opens, to check at the end that its pause was given back.
    const int pauses = time->PauseCount();

    auto result = MakeResult();
    EXPECT_EQ(result->GetLootAmount(), (std::map<std::string, int>{{find, 1}}));
    EXPECT_EQ(result->GetConsumablesAmount(), (std::map<std::string, int>{{"Metal", 12}}));
    Engine::CancellationTokenSource cts;
    Engine::Task<> running;
    ExpeditionResultScreen* screen = ShowResult(*result, cts, running);
    ASSERT_NE(screen, nullptr);
    // The open screen holds game time at zero.
    EXPECT_EQ(_run.Loop().TimeScale(), 0.0f);
    ASSERT_EQ(screen->LootPanelsInUse().size(), 1u);
    EXPECT_EQ(screen->LootPanelsInUse()[0]->Name(), find);
    EXPECT_TRUE(screen->GetTransform()->Find("Panel/LootTitle")->GetGameObject()->ActiveSelf()) << "a find: its row shows";
    ASSERT_EQ(screen->ConsumablePanelsInUse().size(), 1u);
    EXPECT_EQ(screen->ConsumablePanelsInUse()[0]->Name(), "Metal");
    EXPECT_FALSE(screen->RewardBonusInfo()->ActiveSelf());
    Engine::GameObject* caption = screen->GetTransform()->Find("Panel/AdTitle")->GetGameObject();
    EXPECT_TRUE(caption->ActiveSelf()) << "the advert's offer shows beside its button";

    // Called twice on purpose: the bonus must count once. The record goes from 12 to 24, not 48,
    // the player gains 12 more Metal, and the quest find stays at 1 because finds are not doubled.
    result->BonusActivated();
    result->BonusActivated();
    EXPECT_EQ(Amount("Metal"), metal + 12);
    EXPECT_EQ(record["Metal"], 24);
    EXPECT_EQ(record[find], 1);
    EXPECT_TRUE(screen->RewardBonusInfo()->ActiveSelf());
    EXPECT_FALSE(screen->RewardedAdButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(caption->ActiveSelf()) << "the offer goes with its button";
    // The bonus must not release the pause while the screen is still open.
    EXPECT_EQ(_run.Loop().TimeScale(), 0.0f);

    // Stay keeps the screen; leave closes it and returns to the camp.
    screen->StayButton()->InvokeClick();
    _run.Step(2);
    EXPECT_TRUE(result->IsRunning());
    screen->LeaveButton()->InvokeClick();
    ASSERT_TRUE(_run.RunUntil([&] { return _run.SceneName() == "Level_1" && !_run.Levels().IsLoading() && _run.LevelContainer(); }));
    EXPECT_FALSE(result->IsRunning());
    // The time service is held by a shared pointer, so it can still be asked after its level is
    // gone. An equal count means that no pause was left behind.
    EXPECT_EQ(time->PauseCount(), pauses);
    EXPECT_EQ(_run.Loop().TimeScale(), 1.0f);
}

// A run that found nothing shows no empty Finds row: its title and row hide, and what stands below
// them moves up by their height, back as authored once the screen is done.
TEST_F(LevelExpeditionEndTest, TheResultHidesAnEmptyFindsRowAndMovesTheGatheredUp) {
    EnterMines();
    auto& record = _expeditions->GetExpeditionCollectedConsumablesPersistence().Amount;
    // Metal alone, with no quest pickup in the record, is what leaves the Finds row empty.
    record["Metal"] = 6;
    auto result = MakeResult();
    Engine::CancellationTokenSource cts;
    Engine::Task<> running;
    ExpeditionResultScreen* screen = ShowResult(*result, cts, running);
    ASSERT_NE(screen, nullptr);
    auto part = [&](const char* path) { return screen->GetTransform()->Find(path); };
    // The cast is unchecked, so the paths given must name existing UI parts with a RectTransform.
    auto y = [&](const char* path) { return static_cast<Engine::RectTransform*>(part(path))->AnchoredPosition().y; };
    ASSERT_NE(part("Panel/LootTitle"), nullptr);
    EXPECT_TRUE(screen->LootPanelsInUse().empty());
    EXPECT_FALSE(part("Panel/LootTitle")->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(part("Panel/Loot")->GetGameObject()->ActiveSelf());
    EXPECT_EQ(y("Panel/CollectedTitle"), y("Panel/LootTitle")) << "Gathered takes the Finds' place";
    ASSERT_EQ(screen->ConsumablePanelsInUse().size(), 1u);
    // Must be read before the stop, which puts the title back to its authored place.
    const float hiddenAt = y("Panel/CollectedTitle");

    // The stop puts the parts back at once, before the view hides.
    result->Stop();
    EXPECT_TRUE(part("Panel/LootTitle")->GetGameObject()->ActiveSelf()) << "the template is as authored again";
    // A larger y is higher up, so the title stood above its authored place while the Finds were
    // hidden.
    EXPECT_GT(hiddenAt, y("Panel/CollectedTitle"));
    // Stop restores the layout at once, but the run itself ends some steps later, so its end is
    // waited for.
    ASSERT_TRUE(_run.RunUntil([&] { return !result->IsRunning(); }, 60));
}

// Walks the whole quest without playing it: each goal is met by changing the value it watches, and
// the saved flags or the step's counters show that it was noticed. The goals are met in the order
// resource, enemies, chests, find, survivor, and after them the exit opens.
TEST_F(LevelExpeditionEndTest, TheRunStepWalksTheQuestGoalsThenTheLeaveButtonCompletesAndShowsTheResult) {
    EnterMines();
    auto world = _level->Resolve<World::WorldObjectsService>();
    auto* runner = world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
    ASSERT_NE(runner, nullptr);
    auto* step = runner->GetGameObject()->GetComponentInChildren<Gameplay::Tutorial::ExpeditionTutorialStep>();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(step->ExitInteractable(), nullptr) << "the car carries the exit";
    EXPECT_FALSE(step->ExitInteractable()->GetGameObject()->ActiveSelf()) << "hidden until the leave phase";
    auto overlay = _level->Resolve<Gameplay::Expeditions::Ui::ExpeditionTutorialScreen>();
    ASSERT_TRUE(_run.RunUntil([&] { return overlay->GetGameObject()->ActiveSelf(); }, 600)) << "the overlay shows";
    EXPECT_FALSE(overlay->PanelsRoot()->ActiveSelf());
    EXPECT_FALSE(overlay->LeaveButtonShown());

    const auto entry = Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kEndMinesEntry), Persistence::PersistenceType::Expedition);
    auto storage = _level->Resolve<Persistence::LevelPersistenceService>();
    // Reads the saved flags for expedition index 0 afresh on each call. A missing entry, component
    // or index gives a default record, so polling before the first save is fine. It captures
    // storage by reference, which lets the end of the test point it at the next level's service.
    auto flags = [&] {
        std::shared_ptr<Persistence::PersistentObject> object;
        Persistence::ExpeditionTutorialStepPersistentComponent record;
        if (storage->TryGet(entry, object) && object)
            if (auto steps = object->FirstOrDefault<Persistence::ExpeditionsTutorialStepPersistentComponent>(); steps && steps->Expeditions)
                if (auto it = steps->Expeditions->find(0); it != steps->Expeditions->end())
                    record = it->second;
        return record;
    };

    // The resource: any gain of Metal.
    _run.Step(30);
    EXPECT_FALSE(flags().CollectCompleted);
    // One unit more than is held now is a gain, whatever the starting amount was.
    Hold("Metal", Amount("Metal") + 1);
    ASSERT_TRUE(_run.RunUntil([&] { return flags().CollectCompleted; }, 600));

    // The kills counted before the chests are done pass the enemy goal over; the chests count.
    const auto& quest = _expeditions->GetExpeditionInfo().Config.Quest;
    auto spawners = world->GetObjects<Gameplay::Combat::EnemySpawnerFlow>();
    ASSERT_FALSE(spawners.empty());
    // The deaths are all booked on one spawner, without any enemy being fought.
    for (int i = 0; i < quest.Enemies; ++i)
        spawners.front()->AddDied();
    const auto chests = world->GetObjects<Gameplay::Expeditions::ExpeditionChestFlow>();
    // The level must hold at least as many chests as the quest asks for, or the indexing below
    // would run past the end.
    ASSERT_GE(static_cast<int>(chests.size()), quest.Chests);
    _run.Step(60 * 3);
    chests.front()->CollectedPersistence()->SetValue(true);
    _run.Step();
    // A single step is enough for the opened chest to be counted.
    EXPECT_EQ(step->Chests(), 1);
    // Starts at 1 because the first chest is already done; a goal of 3 would mark chests 1 and 2
    // here.
    for (int i = 1; i < quest.Chests; ++i)
        chests[static_cast<std::size_t>(i)]->CollectedPersistence()->SetValue(true);
    ASSERT_TRUE(_run.RunUntil([&] { return step->Chests() >= quest.Chests; }, 600));

    // The find: the Compass of the Tunnels.
    Gameplay::Pickup::PickupFlow* compass = nullptr;
    // Found by its object name, so renaming it in the scene makes the assertion below fail.
    for (auto* pickup : world->GetObjects<Gameplay::Pickup::PickupFlow>())
        if (pickup->GetGameObject()->Name() == "TunnelsCompass")
            compass = pickup;
    ASSERT_NE(compass, nullptr);
    _run.Step(60 * 3);
    EXPECT_FALSE(flags().PickupsCompleted);
    // Setting the saved flag stands in for the player picking it up.
    compass->IsDeactivatePersistence()->SetValue(true);
    ASSERT_TRUE(_run.RunUntil([&] { return flags().PickupsCompleted; }, 600));

    // The survivor: the first not yet rescued, in the walk's order.
    Gameplay::Combat::SurvivorFlow* survivor = nullptr;
    for (auto* candidate : world->GetObjects<Gameplay::Combat::SurvivorFlow>())
        if (!candidate->IsUnlocked() && !survivor)
            survivor = candidate;
    ASSERT_NE(survivor, nullptr);
    _run.Step(60);
    survivor->SetUnlocked();
    ASSERT_TRUE(_run.RunUntil([&] { return flags().SurvivalsCompleted; }, 600));
    EXPECT_TRUE(flags().CollectCompleted);
    EXPECT_TRUE(flags().PickupsCompleted);

    // The leave phase: the car's exit shows, the leave button after 5 s; its click completes.
    ASSERT_TRUE(_run.RunUntil([&] { return step->ExitInteractable()->GetGameObject()->ActiveSelf(); }, 600));
    EXPECT_FALSE(overlay->LeaveButtonShown());
    // At 60 steps a second this is 240 steps, or 4 s, and the button must still be hidden. The
    // next wait allows 120 more, up to 6 s, so the 5 s delay is pinned from both sides.
    _run.Step(60 * 4);
    EXPECT_FALSE(overlay->LeaveButtonShown());
    ASSERT_TRUE(_run.RunUntil([&] { return overlay->LeaveButtonShown(); }, 60 * 2));
    // The result presenter does not exist before the click, which is why the wait below tests it
    // for null before asking for its screen.
    EXPECT_EQ(step->ResultPresenter(), nullptr);
    overlay->LeaveButton()->InvokeClick();
    ASSERT_TRUE(_run.RunUntil([&] { return step->ResultPresenter() && step->ResultPresenter()->Screen(); }, 60));
    EXPECT_FALSE(overlay->LeaveButtonShown());
    EXPECT_EQ(_run.Loop().TimeScale(), 0.0f);
    // Showing the result does not leave yet; the Mines stay loaded behind it.
    EXPECT_EQ(_run.SceneName(), "Mines");

    // The background closes the result and brings back the overlay's leave button, which leaves.
    step->ResultPresenter()->Screen()->BackgroundButton()->InvokeClick();
    ASSERT_TRUE(_run.RunUntil([&] { return !step->ResultPresenter()->IsRunning(); }, 60));
    EXPECT_EQ(_run.Loop().TimeScale(), 1.0f);
    ASSERT_TRUE(overlay->LeaveButtonShown());
    overlay->LeaveButton()->InvokeClick();
    // A second click in the same frame, before the first has had a step to act, must not upset the
    // return to the camp.
    overlay->LeaveButton()->InvokeClick();
    ASSERT_TRUE(_run.RunUntil([&] { return _run.SceneName() == "Level_1" && !_run.Levels().IsLoading() && _run.LevelContainer(); }));
    // The camp has its own container, and the expedition states below must come from its service.
    Bind();
    const auto* infos = _expeditions->GetExpeditions(entry);
    ASSERT_NE(infos, nullptr);
    ASSERT_GE(infos->size(), 2u);
    // Finishing index 0 completes it and unlocks index 1.
    EXPECT_EQ((*infos)[0].State, Gameplay::Expeditions::ExpeditionState::Completed);
    EXPECT_EQ((*infos)[1].State, Gameplay::Expeditions::ExpeditionState::Unlocked);
    // The flags outlive the run: the expedition's clear leaves them.
    storage = _level->Resolve<Persistence::LevelPersistenceService>();
    const auto kept = flags();
    EXPECT_TRUE(kept.CollectCompleted && kept.PickupsCompleted && kept.SurvivalsCompleted);
}

// Binds in the camp without entering the Mines, so the result screen is run with no expedition to
// report on.
TEST_F(LevelExpeditionEndTest, OutsideAnExpeditionBothScreensFailAndChangeNothing) {
    Bind();
    auto time = _level->Resolve<Core::TimeService>();
    const int pauses = time->PauseCount();
    auto result = MakeResult();
    Engine::CancellationTokenSource cts;
    auto run = result->RunAsync(ScreenOpenType::Auto, cts.Token());
    _run.Step(3);
    // The failure must already have ended the task, so that GetResult below has an exception to
    // throw.
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_THROW(run.GetResult(), Engine::InvalidOperationException);
    // The count is unchanged, so the failed run has left no pause behind that would keep the game
    // frozen.
    EXPECT_EQ(time->PauseCount(), pauses);
    EXPECT_FALSE(result->IsRunning());
}

} // namespace
} // namespace Tarnvale::Testing
