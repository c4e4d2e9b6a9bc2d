/*
 * Takes the expeditions service through first Init, entering, completing, dying, leaving,
 * restarting and clearing, over real saved records. A typical test sets config records, and for a
 * run in progress the running scene and a saved index, then calls Start, acts, and reads the saved
 * components and the fakes' records. The index and the scene work together: inside the entry's
 * scene a valid index makes the expedition current, while in another scene Init takes it as a
 * leave that was cut short and finishes it. A second Start on the same saves shows what survives
 * the service.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "tests/game/expeditions/ExpeditionsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Testing {
namespace {

using Persistence::ConsumableAmountByNamePersistentComponent;
using Persistence::ExpeditionCompletedPersistentComponent;
using Persistence::ExpeditionNewRunPersistentComponent;
using Persistence::ExpeditionPersistentComponent;
using Persistence::ExpeditionPlayedCountPersistentComponent;
using Persistence::ExpeditionPlayerDiedPersistentComponent;
using S = ExpeditionState;

std::vector<S> States(ExpeditionsFlow& flow) {
    std::vector<S> states;
    for (const auto& info : flow.GetExpeditions())
        states.push_back(info.State);
    return states;
}

// Both numbers are zero-based expedition indexes. Nothing saved needs -2, because -1 is a real
// saved value: the one a first Init writes.
struct StatesCase {
    const char* name;
    int completed;        // saved before Init; -2: nothing saved
    bool allUnlocked;
    int complete;         // completed in the expedition scene, then read again; -1: none
    std::vector<S> expected;
};

class ExpeditionStatesTest : public ExpeditionsFixture, public ::testing::WithParamInterface<StatesCase> {};

TEST_P(ExpeditionStatesTest, FollowTheSavedCompletionIndex) {
    const StatesCase& c = GetParam();
    configs->records["Mines"] = Config(3);
    configs->records["Mines"]["AllUnlocked"] = c.allUnlocked;
    if (c.completed > -2)
        Persistence::PersistenceServiceExtension::GetOrAddComponent<ExpeditionCompletedPersistentComponent>(*level, Id(kMines))
            ->SetValue(c.completed);
    // CompleteExpedition throws without a current expedition, so the scene and index are set
    // first. The service that completes is replaced by the Start below, so the states compared
    // come from the saves and not from its memory.
    if (c.complete >= 0) {
        levels->running = "Mines";
        SaveIndex(kMines, c.complete);
        Start({{"Mines", "Mines", kMines}}).CompleteExpedition();
    }
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    EXPECT_EQ(States(*expeditions.GetExpeditionsFlowFirst()), c.expected);
    // In this table the last state is Completed only where all three are, so it can stand for the
    // whole list.
    EXPECT_EQ(expeditions.GetExpeditionsFlowFirst()->AllExpeditionsCompleted(), c.expected.back() == S::Completed);
}

// One index describes the whole list: with 0 saved, expedition 0 is Completed, 1 is Unlocked and 2
// is Locked. In the last row, completing 2 straight after 0 makes 1 read as Completed too, though
// it was never completed itself.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpeditionStatesTest,
    ::testing::Values(StatesCase{"first_init", -2, false, -1, {S::Unlocked, S::Locked, S::Locked}},
                      StatesCase{"all_unlocked", -2, true, -1, {S::Unlocked, S::Unlocked, S::Unlocked}},
                      StatesCase{"first_done", 0, false, -1, {S::Completed, S::Unlocked, S::Locked}},
                      StatesCase{"third_done_after_first", 0, false, 2, {S::Completed, S::Completed, S::Completed}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExpeditionsFixture, AFirstInitSavesTheCompletionIndexAsMinusOneAndCountsAnIndex) {
    configs->records["Mines"] = Config(3);
    configs->records["Mines"]["AllUnlocked"] = true;
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    EXPECT_EQ(expeditions.GetCompletedExpeditionsCount(Id(kMines)), -1);
    // The first round tells an index from a number: one completed expedition reads as 0. After the
    // second round two have been completed and the index is 2 as well, so that round alone could
    // not show the difference.
    for (int index : {0, 2}) {
        levels->running = "Mines";
        SaveIndex(kMines, index);
        Start({{"Mines", "Mines", kMines}}).CompleteExpedition();
        EXPECT_EQ(Start({{"Mines", "Mines", kMines}}).GetCompletedExpeditionsCount(Id(kMines)), index)
            << "an index, not a number of expeditions";
    }
}

TEST_F(ExpeditionsFixture, AConfigWithoutMaxFlyupsHasNoLimit) {
    configs->records["Mines"] = Config(1);
    // Config writes no MaxFlyups, so this reads the value the config type falls back to, -1.
    EXPECT_EQ(Core::ConfigsServiceExtension::Get<ExpeditionsConfig>(*configs, "Mines").MaxFlyups, -1);
    configs->records["Mines"]["MaxFlyups"] = 10;
    EXPECT_EQ(Core::ConfigsServiceExtension::Get<ExpeditionsConfig>(*configs, "Mines").MaxFlyups, 10);
}

TEST_F(ExpeditionsFixture, LooksUpGroupsRequirementsAndPickups) {
    configs->records["Mines"] = Config(2);
    configs->records["City"] = Config(2, "City");
    // Replaces Find1 of the second City expedition, so "Card" occurs once, in the second group at
    // index 1.
    configs->records["City"]["Expeditions"][1]["Quest"]["Pickups"] = {{{"Name", "Card"}, {"Amount", 1}}};
    // Two groups named alike: one list under the name.
    auto& expeditions = Start({{"Mines", "Mines", kMines}, {"Mines!", "City", kCity}});
    // The flows are kept by group name, so the two groups become one list of two flows, while the
    // args below still hold them apart as elements 0 and 1.
    ASSERT_EQ(expeditions.ExpeditionsFlows().size(), 1u);
    EXPECT_EQ(expeditions.ExpeditionsFlows().front().second.size(), 2u);
    // Compares addresses: the lookup must return the group inside the args and not a copy of it.
    EXPECT_EQ(expeditions.GetServiceArgs()->GetExpeditionsInfoArgsListById(Id(kCity)),
              &expeditions.GetServiceArgs()->ExpeditionsInfoArgsListArray()[1])
        << "the group holding the entry";
    // With two groups of the same name, the first one wins.
    EXPECT_EQ(expeditions.GetServiceArgs()->GetExpeditionsInfoArgsListByName("Mines"),
              &expeditions.GetServiceArgs()->ExpeditionsInfoArgsListArray()[0]);

    // The id matches no object and the fixture has no world registry here, so the lookups must
    // return null and not throw.
    auto unknown = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::FromName("NoSuchBuilding"));
    auto text = expeditions.GetRequirementText(*unknown, "Mines");
    EXPECT_EQ(text.first, nullptr);
    EXPECT_EQ(text.second, nullptr);
    EXPECT_EQ(expeditions.GetRequirementSprite(*unknown, "Mines"), nullptr);

    EXPECT_EQ(expeditions.GetExpeditionIndexByPickupName("Card"), 1);
    ASSERT_NE(expeditions.GetExpeditionByPickupName("Card"), nullptr);
    EXPECT_TRUE(expeditions.GetExpeditionByPickupName("Card")->Equals(Id(kCity)));
    // Index 0 is therefore ambiguous: it means the first expedition or no match. Callers tell the
    // two apart by the null id that GetExpeditionByPickupName returns for an unknown name.
    EXPECT_EQ(expeditions.GetExpeditionIndexByPickupName("Nothing"), 0) << "as for a find of the first expedition";
    EXPECT_EQ(expeditions.GetExpeditionByPickupName("Nothing"), nullptr);
}

TEST_F(ExpeditionsFixture, TheCurrentExpeditionsIdIsTheFirstEntryWithAnUnlockedExpedition) {
    configs->records["Mines"] = Config(1);
    configs->records["City"] = Config(1, "City");
    // Completion index 0 in a list of one leaves Mines with no unlocked expedition, so the search
    // moves on to City, whose first is unlocked.
    Persistence::PersistenceServiceExtension::GetOrAddComponent<ExpeditionCompletedPersistentComponent>(*level, Id(kMines))
        ->SetValue(0);
    levels->running = "Mines";
    SaveIndex(kMines, 0);
    auto& expeditions = Start({{"Mines", "Mines", kMines}, {"City", "City", kCity}});
    ASSERT_TRUE(expeditions.IsExpedition());
    ASSERT_NE(expeditions.GetCurrentExpeditionsId(), nullptr);
    EXPECT_TRUE(expeditions.GetCurrentExpeditionsId()->Equals(Id(kCity))) << "even while playing the first";
}

TEST_F(ExpeditionsFixture, OutsideAnExpeditionNothingIsCurrent) {
    configs->records["Mines"] = Config(2);
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    EXPECT_FALSE(expeditions.IsExpedition());
    EXPECT_EQ(expeditions.CurrentExpedition(), nullptr);
    EXPECT_EQ(expeditions.ExpeditionEnemyIndicatorLimit(), 0.0f);
    // Leaving with nothing current is a finished task without any event or load, unlike the calls
    // below, which throw.
    auto leave = expeditions.LeaveExpedition(true);
    EXPECT_TRUE(leave.IsCompleted());
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(levels->calls.empty());
    // The message is part of what is checked here, and EXPECT_THROW looks at the type alone.
    try {
        expeditions.GetExpeditionIndex();
        FAIL() << "no throw";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "not on an expedition");
    }
    EXPECT_THROW(expeditions.CompleteExpedition(), Engine::InvalidOperationException);
    EXPECT_THROW(expeditions.OnPlayerDied(), Engine::InvalidOperationException);
}

TEST_F(ExpeditionsFixture, EnteringWritesOneIndexAfterTheCutsceneAndLoadsTheSceneByName) {
    configs->records["Mines"] = Config(2);
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    // An older save may hold the index twice; the new value must be the one read.
    Saved(kMines)->Add<ExpeditionPersistentComponent>()->SetValue(1);
    // The fakes complete at once, so the event, the cutscene and both loader calls are recorded
    // without stepping the loop.
    expeditions.LoadExpedition(0, Id(kMines));
    EXPECT_EQ(analytics->events, std::vector<std::string>{"expedition_start"});
    EXPECT_EQ(cutscene->played, 1);
    EXPECT_EQ(levels->calls, (std::vector<std::string>{"leave", "all Mines"}));
    auto object = Saved(kMines);
    // Reading 0 shows that the 1 added above no longer comes first.
    EXPECT_EQ(object->FirstOrDefault<ExpeditionPersistentComponent>()->Value(), 0);
    // The mark is meant for the Init in the expedition's scene, which clears the earlier run's
    // leftovers and removes it.
    EXPECT_TRUE(object->Has<ExpeditionNewRunPersistentComponent>());
    EXPECT_FALSE(expeditions.IsExpedition()) << "the base scene's flow stays idle";
}

TEST_F(ExpeditionsFixture, LeavingCountsThePlayClearsTheRecordsAndLoadsTheBaseLevel) {
    // Both rounds share one set of saves, so the played count runs on from the first round to the
    // second; the recorded calls and events are cleared by hand.
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete);
        configs->records["Mines"] = Config(2);
        levels->running = "Mines";
        levels->calls.clear();
        analytics->events.clear();
        SaveIndex(kMines, 0, true);
        auto& expeditions = Start({{"Mines", "Mines", kMines}});
        // The death mark and the loot below are made before leaving, so that the checks for their
        // absence have something to prove.
        expeditions.OnPlayerDied();
        std::vector<int> abandoned;
        auto subscription = expeditions.CurrentExpedition()->OnExpeditionAbandonedAsObservable().Subscribe(
            [&](int index) { abandoned.push_back(index); });
        consumables->ChangeAmount("Metal", 3, Consumables::TransactionSource("Chest", "Chest"));
        auto leave = expeditions.LeaveExpedition(complete);
        EXPECT_TRUE(leave.IsCompleted());
        EXPECT_EQ(analytics->events, std::vector<std::string>{"expedition_finish"});
        EXPECT_EQ(levels->calls, (std::vector<std::string>{"leave", "in order 0"}));
        // Only leaving with complete false publishes the abandoned index. The finish event and the
        // loads are the same either way.
        EXPECT_EQ(abandoned, complete ? std::vector<int>{} : std::vector<int>{0});
        auto object = Saved(kMines);
        EXPECT_FALSE(object->Has<ExpeditionPersistentComponent>());
        EXPECT_FALSE(object->Has<ConsumableAmountByNamePersistentComponent>());
        EXPECT_FALSE(object->Has<ExpeditionPlayerDiedPersistentComponent>());
        // The count is kept per expedition index, here key 0. It grows for a completed and for an
        // abandoned play alike, hence 1 and then 2.
        EXPECT_EQ(object->FirstOrDefault<ExpeditionPlayedCountPersistentComponent>()->PlayedCountByKeyIndex.at(0),
                  complete ? 1 : 2);
        subscription->Dispose();
    }
}

TEST_F(ExpeditionsFixture, CompletingPublishesTheFirstCompletionOnceAndNamesTheBaseLevel) {
    configs->records["Mines"] = Config(2);
    levels->running = "Mines";
    levels->active = 0;
    SaveIndex(kMines, 0);
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    std::vector<bool> first;
    std::vector<int> completed;
    auto a = expeditions.CurrentExpedition()->OnFirstCompleteExpeditionAsObservable().Subscribe([&](bool v) { first.push_back(v); });
    auto b = expeditions.CurrentExpedition()->OnExpeditionCompletedAsObservable().Subscribe([&](int i) { completed.push_back(i); });
    expeditions.CompleteExpedition();
    // A repeated completion publishes the completed index again but not the first completion,
    // since the first call has already saved it.
    expeditions.CompleteExpedition();
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(completed, (std::vector<int>{0, 0}));
    // Completing only sets the level to return to. No "leave" is recorded, so the scene stays
    // until LeaveExpedition is called.
    EXPECT_EQ(levels->calls, (std::vector<std::string>{"set all 0", "set all 0"}));
    a->Dispose();
    b->Dispose();
}

TEST_F(ExpeditionsFixture, LootCountsEveryGainWhateverItsSourceAndNoWithdrawal) {
    configs->records["Mines"] = Config(1);
    levels->running = "Mines";
    SaveIndex(kMines, 0);
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    consumables->ChangeAmount("Metal", 3, Consumables::TransactionSource("Chest", "Chest"));
    consumables->ChangeAmount("Metal", 2, Consumables::TransactionSource("Pickup", "Pickup"));
    // Loot is not a balance: 3 + 2 gives 5, and the withdrawal of 4 does not bring it down to 1.
    consumables->ChangeAmount("Metal", -4, Consumables::TransactionSource("Unlock", "Unlock"));
    EXPECT_EQ(expeditions.GetExpeditionCollectedConsumablesPersistence().Amount,
              (std::map<std::string, int>{{"Metal", 5}}));
}

TEST_F(ExpeditionsFixture, AnAppQuitOnAnExpeditionPublishesTheAbandonedStreamOnly) {
    configs->records["Mines"] = Config(1);
    levels->running = "Mines";
    SaveIndex(kMines, 0);
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    std::vector<int> abandoned;
    auto subscription = expeditions.CurrentExpedition()->OnExpeditionAbandonedAsObservable().Subscribe(
        [&](int index) { abandoned.push_back(index); });
    // The saved index outlives the quit, so the next Init in this scene can resume the run.
    appQuit->quit.OnNext(Engine::Unit{});
    EXPECT_EQ(abandoned, std::vector<int>{0});
    EXPECT_TRUE(Saved(kMines)->Has<ExpeditionPersistentComponent>()) << "nothing changes at quit";
    EXPECT_TRUE(levels->calls.empty());
    subscription->Dispose();
}

TEST_F(ExpeditionsFixture, OutsideItsSceneASavedIndexFinishesTheInterruptedLeave) {
    configs->records["Mines"] = Config(2);
    // The running scene is still the fake's default Level_1, so this index belongs to a run whose
    // scene is no longer loaded.
    SaveIndex(kMines, 1);
    Saved(kMines)->Add<ExpeditionPlayerDiedPersistentComponent>();
    Saved(kMines)->Add<ConsumableAmountByNamePersistentComponent>()->Amount["Metal"] = 4;
    Persistence::PersistenceServiceExtension::GetOrCreate(*level, Persistence::PersistenceId::CreateWithGuid(
                                                                       *Core::Guid::TryParse(kTutorial),
                                                                       Persistence::PersistenceType::WorldObject));
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    EXPECT_FALSE(expeditions.IsExpedition()) << "the base level stays a base level";
    auto object = Saved(kMines);
    EXPECT_FALSE(object->Has<ExpeditionPersistentComponent>());
    EXPECT_FALSE(object->Has<ConsumableAmountByNamePersistentComponent>());
    EXPECT_FALSE(object->Has<ExpeditionPlayerDiedPersistentComponent>());
    // The interrupted play still counts, under the saved index 1 and not under 0.
    EXPECT_EQ(object->FirstOrDefault<ExpeditionPlayedCountPersistentComponent>()->PlayedCountByKeyIndex.at(1), 1);
    EXPECT_TRUE(Persistence::PersistenceServiceExtension::Has(
        *level, Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kTutorial), Persistence::PersistenceType::WorldObject)))
        << "the scene's own records are not the entry's";
}

TEST_F(ExpeditionsFixture, ANewRunClearsWhatAnEarlierRunOfItsSceneLeftButAResumedRunKeepsIt) {
    const auto tutorialId =
        Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kTutorial), Persistence::PersistenceType::WorldObject);
    configs->records["Mines"] = Config(1);
    levels->running = "Mines";
    Persistence::PersistenceServiceExtension::GetOrCreate(*level, tutorialId);
    // Saved without the new-run mark, so Init takes it as a run being resumed and keeps the
    // scene's records.
    SaveIndex(kMines, 0);
    Start({{"Mines", "Mines", kMines}});
    EXPECT_TRUE(Persistence::PersistenceServiceExtension::Has(*level, tutorialId)) << "a resumed run";
    SaveIndex(kMines, 0, true);
    Start({{"Mines", "Mines", kMines}});
    EXPECT_FALSE(Persistence::PersistenceServiceExtension::Has(*level, tutorialId)) << "a new run starts fresh";
    // Init uses the mark up. If it stayed, the next Start would take the same run for a new one
    // and clear its progress again.
    EXPECT_FALSE(Saved(kMines)->Has<ExpeditionNewRunPersistentComponent>());
}

TEST_F(ExpeditionsFixture, RestartingWithoutAnExpeditionChangesNothing) {
    configs->records["Mines"] = Config(1);
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    // Created before the call, so that it catches the error logged there.
    Tarnvale::Testing::LogCapture log;
    // With no current expedition there is no index to enter again, so the call logs an error and
    // stops before the cutscene, the saves and the loader.
    expeditions.RestartExpedition(Id(kMines));
    EXPECT_FALSE(Saved(kMines)->Has<ExpeditionPersistentComponent>()) << "no index -1 is written";
    EXPECT_EQ(cutscene->played, 0);
    EXPECT_TRUE(levels->calls.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "RestartExpedition"));
}

TEST_F(ExpeditionsFixture, RestartingClearsAndEntersTheSameExpeditionAgain) {
    configs->records["Mines"] = Config(2);
    levels->running = "Mines";
    SaveIndex(kMines, 1);
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    expeditions.OnPlayerDied();
    expeditions.RestartExpedition(Id(kMines));
    // The restart goes back to the index being played, 1, and not to the start of the list.
    EXPECT_EQ(Saved(kMines)->FirstOrDefault<ExpeditionPersistentComponent>()->Value(), 1);
    EXPECT_FALSE(Saved(kMines)->Has<ExpeditionPlayerDiedPersistentComponent>());
    // The scene is loaded again directly; there is no "in order" call for the base level in
    // between.
    EXPECT_EQ(levels->calls, (std::vector<std::string>{"leave", "all Mines"}));
}

TEST_F(ExpeditionsFixture, ClearingAllInABaseLevelRemovesOnlyTheEntriesRecords) {
    const auto tutorialId =
        Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kTutorial), Persistence::PersistenceType::WorldObject);
    configs->records["Mines"] = Config(1);
    Persistence::PersistenceServiceExtension::GetOrCreate(*level, tutorialId);
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    Saved(kMines)->Add<ExpeditionPlayerDiedPersistentComponent>();
    expeditions.ClearAllExpeditions();
    EXPECT_TRUE(Persistence::PersistenceServiceExtension::Has(*level, tutorialId)) << "the base level's step position stays";
    EXPECT_FALSE(Saved(kMines)->Has<ExpeditionPlayerDiedPersistentComponent>());
    // Progress through the list is kept: clearing drops the run's records but not the completion
    // index.
    EXPECT_TRUE(Saved(kMines)->Has<ExpeditionCompletedPersistentComponent>());
    EXPECT_FALSE(expeditions.IsExpedition());
    // The flows are gone after clearing, so callers must expect null from both lookups.
    EXPECT_EQ(expeditions.GetExpeditionsFlow(Id(kMines)), nullptr);
    EXPECT_EQ(expeditions.GetExpeditionsFlowFirst(), nullptr);
}

TEST_F(ExpeditionsFixture, ASavedIndexOutsideTheListLeavesTheEntryIdle) {
    configs->records["Mines"] = Config(2);
    levels->running = "Mines";
    // A list of two allows 0 and 1. Init logs the 5 and leaves the entry idle; it does not throw
    // or move the index into range.
    SaveIndex(kMines, 5);
    Tarnvale::Testing::LogCapture log;
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    EXPECT_FALSE(expeditions.IsExpedition());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'Mines' saves expedition index 5"));
    // Entering writes its own index over the bad one, so the entry is not stuck.
    expeditions.LoadExpedition(1, Id(kMines));
    EXPECT_EQ(Saved(kMines)->FirstOrDefault<ExpeditionPersistentComponent>()->Value(), 1) << "a later start works";
}

TEST_F(ExpeditionsFixture, AnExpeditionWhoseSceneNamesNoLevelStaysLocked) {
    configs->records["Mines"] = Config(2);
    // Atlantis is not among the fake loader's scenes, so HasLevel returns false for it.
    configs->records["Mines"]["Expeditions"][0]["SceneName"] = "Atlantis";
    Tarnvale::Testing::LogCapture log;
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    // The second scene exists, yet that expedition stays locked too: unlocking does not skip past
    // the one that cannot be played.
    EXPECT_EQ(States(*expeditions.GetExpeditionsFlowFirst()), (std::vector<S>{S::Locked, S::Locked}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'Atlantis'"));
}

TEST_F(ExpeditionsFixture, AnEntryWithoutItsConfigRecordStopsInitBeforeAnySavedRecordChanges) {
    configs->records["Mines"] = Config(1);
    try {
        // The entry with the unknown config comes second, so an Init that saved entry by entry
        // would already have written Mines before it failed.
        Start({{"Mines", "Mines", kMines}, {"City", "Nowhere", kCity}});
        FAIL() << "no throw";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Can not resolve ID = Nowhere");
    }
    EXPECT_EQ(Saved(kMines), nullptr) << "the first entry saved nothing either";
    EXPECT_EQ(Saved(kCity), nullptr);
}

TEST_F(ExpeditionsFixture, TheDeathMarkShowsTheReviveUntilAnAdvertRevives) {
    configs->records["Mines"] = Config(1);
    levels->running = "Mines";
    SaveIndex(kMines, 0);
    // This service only records the death. The one started next has to learn of it from the saves,
    // as after a restart of the game.
    Start({{"Mines", "Mines", kMines}}).OnPlayerDied();
    auto& expeditions = Start({{"Mines", "Mines", kMines}});
    EXPECT_TRUE(expeditions.ShouldShowRevive());
    // The limit is the EnemyIndicatorRadius of 25 from Config; outside an expedition it is 0.
    EXPECT_EQ(expeditions.ExpeditionEnemyIndicatorLimit(), 25.0f);
    // The watched advert removes the saved mark, so a later Start no longer finds the death.
    expeditions.OnPlayerAdWatched();
    EXPECT_FALSE(Saved(kMines)->Has<ExpeditionPlayerDiedPersistentComponent>());
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Testing
