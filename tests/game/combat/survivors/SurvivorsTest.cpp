/*
 * Plays the rescue of a survivor from its first text to its arrival at the building place, along
 * with the saved flag, the dialogue, the localized texts and the failing set-ups. A typical test
 * prepares expedition and saves, makes and starts a survivor, puts a player in its zone and steps
 * time before reading view, flow and records. Two spans shape the timings: the progress popup
 * takes 2 seconds to fill before the unlock, and the end text then stands for about 2 more before
 * the walk. Many checks sit just before and just after one of these moments.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/ReadContext.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "tests/game/combat/survivors/SurvivorsArena.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

using Type = SurvivorUnlockType;

class SurvivorsTest : public SurvivorsArena {
protected:
    /// Frames until the survivor is unlocked, at most `seconds`.
    bool StepUntilUnlocked(const Survivor& s, float seconds) {
        // Returns false when the time runs out. Callers usually allow 2.5 seconds, half a second
        // more than the popup needs to fill.
        return StepUntil([&] { return s.flow->IsUnlocked(); }, seconds);
    }
    /// Every level save file as written now, one after the other.
    std::string SavedFiles() const {
        // Directory order is unspecified, so the result is fit for searching for a fragment, not
        // for comparing as a whole.
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().extension() == ".json") {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                all += text.str();
            }
        return all;
    }
    /// Kills the first enemy of the spawner and waits until it is put away.
    void KillOneOf(EnemySpawner& spawner) {
        // A failed assertion in this helper marks the test as failed but returns only from the
        // helper; the calling test goes on.
        auto* flow = spawner.GetFlow<EnemySpawnerFlow>();
        ASSERT_TRUE(StepUntil([&] { return !flow->Objects().empty(); }, 1));
        World::WorldObjectFlow* victim = flow->Objects().front();
        victim->Get<Health>()->ApplyDamage(nullptr, 1000);
        // With a replacement due after 0.1 seconds the list may never be seen empty, so a
        // different enemy in front counts as well. The victim is compared by address only and not
        // touched after its death.
        ASSERT_TRUE(StepUntil([&] { return flow->Objects().empty() || flow->Objects().front() != victim; }, 1));
    }
};

// `remaining` is the quest's number minus the sum of the saved deaths, and may fall below zero.
// `name` becomes part of the test's name, so it has to keep to letters, digits and underscores.
struct ReadinessRow {
    std::string name;
    Type type;
    std::optional<int> questEnemies;
    std::vector<int> savedDeaths;
    int remaining;
    bool ready;
};

class SurvivorReadiness : public SurvivorsTest, public ::testing::WithParamInterface<ReadinessRow> {};

// The spawners are registered but never run, so the count can come from their saved records alone.
TEST_P(SurvivorReadiness, CountsTheSavedDeathsOfEverySpawnerAgainstTheQuest) {
    const ReadinessRow& row = GetParam();
    for (int deaths : row.savedDeaths)
        AddQuietSpawner(deaths);
    expeditions->questEnemies = row.questEnemies;
    Survivor s = MakeSurvivor({0, 0, 5}, Options().Unlock(row.type));
    Start(s);
    EXPECT_EQ(s.unlock->GetRemainingEnemies(), row.remaining);
    EXPECT_EQ(s.flow->IsReadyToUnlock(), row.ready);
}

// The first rows work out as 10 - (4 + 3) = 3 and 10 - (8 + 4) = -2, and an Enemy survivor is
// ready from zero downwards. Without an expedition the scripted config would throw, so the 0 there
// also shows that it is not asked for. The last two types are ready although 10 are still missing.
INSTANTIATE_TEST_SUITE_P(
    Survivors, SurvivorReadiness,
    ::testing::Values(ReadinessRow{"enemy_in_an_expedition_three_short", Type::Enemy, 10, {4, 3}, 3, false},
                      ReadinessRow{"enemy_past_the_quest_goes_below_zero", Type::Enemy, 10, {8, 4}, -2, true},
                      ReadinessRow{"enemy_outside_an_expedition", Type::Enemy, std::nullopt, {4, 3}, 0, true},
                      ReadinessRow{"collect_is_ready_at_once", Type::Collect, 10, {}, 10, true},
                      ReadinessRow{"none_is_ready_at_once", Type::None, 10, {}, 10, true}),
    [](const ::testing::TestParamInfo<ReadinessRow>& info) { return info.param.name; });

// The saved deaths leave 10 - (4 + 3) = 3 to go, so two kills bring it to 1 and the third to 0.
// The player stands in the zone the whole time, so the popup has to open on the count changing,
// without a new entry.
TEST_F(SurvivorsTest, AnEnemySurvivorShowsItsTargetTextUntilThreeMoreDespawnThenTheRescueRuns) {
    expeditions->questEnemies = 10;
    AddQuietSpawner(4);
    EnemySpawner* busy = AddSpawner("BusySpawner", 3);
    Survivor s = MakeSurvivor({0, 0, 5}, Options().Unlock(Type::Enemy));
    Start(s);
    registry->RunObject(*busy->GetFlow());
    MakePlayer({0, 0, 5});
    StepSeconds(0.3f);
    EXPECT_EQ(TextOf(s), "Not yet");
    EXPECT_EQ(s.view->ProgressScreen(), nullptr);

    KillOneOf(*busy);
    KillOneOf(*busy);
    StepSeconds(0.3f);
    EXPECT_EQ(s.unlock->GetRemainingEnemies(), 1);
    EXPECT_EQ(TextOf(s), "Not yet");
    EXPECT_EQ(s.view->ProgressScreen(), nullptr);

    KillOneOf(*busy);
    StepSeconds(0.3f);
    ASSERT_NE(s.view->ProgressScreen(), nullptr);
    EXPECT_TRUE(StepUntilUnlocked(s, 2.5f));
}

// Half full after one second means a fill of two seconds.
TEST_F(SurvivorsTest, LeavingTheZoneWhileThePopupFillsClosesItAndKeepsTheSurvivorLocked) {
    Survivor s = MakeSurvivor({0, 0, 5});
    Start(s);
    MakePlayer({0, 0, 5});
    StepSeconds(1.0f);
    Ui::ProgressScreen* screen = s.view->ProgressScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_NEAR(screen->FillImage()->FillAmount(), 0.5f, 0.05f);
    // Changes the text while the popup is open. Without this the label would already read "Help!",
    // and the check after leaving would prove nothing.
    s.view->ShowTargetText();

    // 15 units from the survivor, well outside the zone's radius of 2.
    MovePlayer({0, 0, -10});
    StepSeconds(0.2f);
    EXPECT_EQ(s.view->ProgressScreen(), nullptr);
    EXPECT_EQ(TextOf(s), "Help!");
    EXPECT_FALSE(s.flow->IsUnlocked());

    // Back again: the fill starts over.
    MovePlayer({0, 0, 5});
    // Had the fill resumed, 1.0 + 1.5 seconds would have passed the two it needs. Still being
    // locked here shows that it began again from zero.
    StepSeconds(1.5f);
    EXPECT_FALSE(s.flow->IsUnlocked());
    EXPECT_TRUE(StepUntilUnlocked(s, 1.0f));
}

TEST_F(SurvivorsTest, TheUnlockSequenceThenTheWalkToTheExitAndTheArrivalAtItsPlace) {
    World::WorldObjectFlow* exit = MakeMarker("GarageDoor", {8, 0, 5});
    Survivor s = MakeSurvivor({0, 0, 5}, Options().Exit(exit->Id()));
    // Linked by the id that the survivor below gets by default. The place runs first, so it is
    // already waiting when the survivor starts.
    Place place = MakePlace(mechanicId);
    registry->AddObject(*place.flow);
    registry->RunObject(*place.flow);
    Start(s);
    int arrivals = 0;
    auto subscription = s.flow->OnReachedExitPointAsObservable().Subscribe([&](const Engine::Unit&) { ++arrivals; });
    loop.Step(1);
    EXPECT_EQ(TextOf(s), "Help!");
    EXPECT_EQ(s.animations->State(), SurvivorAnimations::Idle);
    ASSERT_NE(s.view->OffscreenIndicator(), nullptr);
    EXPECT_EQ(indicators->Count(), 1u);
    EXPECT_TRUE(place.place->IsWaiting());
    EXPECT_FALSE(place.toolbox->ActiveSelf());

    MakePlayer({0, 0, 5});
    ASSERT_TRUE(StepUntilUnlocked(s, 2.5f));
    loop.Step(1);
    EXPECT_EQ(s.view->OffscreenIndicator(), nullptr);
    EXPECT_EQ(indicators->Count(), 0u);
    EXPECT_EQ(s.animations->State(), SurvivorAnimations::Unlock);
    EXPECT_EQ(TextOf(s), "Thanks");
    // Closing the popup after the unlock leaves the end text.
    s.view->HideProgressPopupAsync().Forget();
    EXPECT_EQ(TextOf(s), "Thanks");

    // 1.8 seconds is just short of the end text's two; the 0.3 added below passes them, and the
    // walk begins.
    StepSeconds(1.8f);
    EXPECT_TRUE(s.textRoot->ActiveSelf());
    EXPECT_EQ(s.animations->State(), SurvivorAnimations::Unlock);
    StepSeconds(0.3f);
    EXPECT_FALSE(s.textRoot->ActiveSelf());
    EXPECT_EQ(s.animations->State(), SurvivorAnimations::Walk);
    EXPECT_TRUE(s.agent->Enabled());
    EXPECT_EQ(arrivals, 0);

    // The exit is 8 units away, about 2 seconds at speed 4, so the limit leaves ample room.
    ASSERT_TRUE(StepUntil([&] { return arrivals == 1; }, 5.0f));
    EXPECT_NEAR(glm::distance(s.flow->GetTransform()->Position(), glm::vec3(8, 0, 5)), 0.0f, 0.1f);
    EXPECT_FALSE(s.flow->IsInited()) << "cleared on arrival";
    EXPECT_FALSE(s.viewRoot->ActiveSelf());
    EXPECT_EQ(s.view->Skin(), nullptr);
    // On arrival the figure changes hands: the survivor has given up its skin, and the place now
    // shows one of its own with its objects switched on.
    ASSERT_NE(place.place->Skin(), nullptr);
    EXPECT_TRUE(place.toolbox->ActiveSelf());
    EXPECT_TRUE(place.lamp->ActiveSelf());
    // The callback refers to the local `arrivals`, so it must be detached before the test returns;
    // the fixture is torn down only after that.
    subscription->Dispose();
}

TEST_F(SurvivorsTest, TheRescueFlagReachesTheFileAtOnce) {
    Survivor s = MakeSurvivor({0, 0, 5});
    Start(s);
    MakePlayer({0, 0, 5});
    Settle();
    // The flag must be absent first, so that finding it afterwards can only be due to the unlock.
    EXPECT_EQ(SavedFiles().find("\"IsUnlocked\":true"), std::string::npos);
    ASSERT_TRUE(StepUntilUnlocked(s, 2.5f));
    Settle();
    EXPECT_NE(SavedFiles().find("\"IsUnlocked\":true"), std::string::npos) << SavedFiles();
}

TEST_F(SurvivorsTest, AnExitOutOfReachEndsTheWalkWhereThePathEnds) {
    // The raised floor is a mesh of its own: the path to it is partial.
    World::WorldObjectFlow* exit = MakeMarker("Ledge", {22, 2, 0});
    Survivor s = MakeSurvivor({12, 0, 0}, Options().Exit(exit->Id()));
    Start(s);
    int arrivals = 0;
    auto subscription = s.flow->OnReachedExitPointAsObservable().Subscribe([&](const Engine::Unit&) { ++arrivals; });
    // Starts capturing before the walk, so the warning about the unreachable exit is not missed.
    Tarnvale::Testing::LogCapture log;
    MakePlayer({12, 0, 0});
    ASSERT_TRUE(StepUntilUnlocked(s, 2.5f));
    // The arrival is reported even though the exit is not reached. Two seconds of end text and at
    // most ten units along x at speed 4 make 4.5 seconds, within the limit.
    ASSERT_TRUE(StepUntil([&] { return arrivals == 1; }, 8.0f));
    EXPECT_FALSE(s.flow->IsInited());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Survivor 'Mechanic' cannot reach its exit point"));
    EXPECT_GT(s.flow->GetTransform()->Position().x, 12.5f) << "it walked towards the ledge";
    subscription->Dispose();
}

TEST_F(SurvivorsTest, AnExitIdNamingNoObjectArrivesAtOnceAndClearsInPlace) {
    // The id is made here and given to no object, so looking it up finds nothing.
    Survivor s = MakeSurvivor({0, 0, 5}, Options().Exit(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid())));
    Start(s);
    int arrivals = 0;
    auto subscription = s.flow->OnReachedExitPointAsObservable().Subscribe([&](const Engine::Unit&) { ++arrivals; });
    MakePlayer({0, 0, 5});
    ASSERT_TRUE(StepUntilUnlocked(s, 2.5f));
    // The end text still gets its two seconds: no arrival after 1.9, and one after 2.1 without a
    // step being walked.
    StepSeconds(1.9f);
    EXPECT_EQ(arrivals, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(s.flow->IsInited());
    EXPECT_EQ(glm::vec2(s.flow->GetTransform()->Position().x, s.flow->GetTransform()->Position().z), glm::vec2(0, 5));
    EXPECT_FALSE(s.agent->Enabled());
    subscription->Dispose();
}

// Neither a player nor a stepped frame is needed: starting the survivor is enough to clear it.
TEST_F(SurvivorsTest, ASurvivorSavedAsRescuedIsClearedAsSoonAsItRuns) {
    MarkRescued(*mechanicId);
    Survivor s = MakeSurvivor({0, 0, 5});
    Start(s);
    EXPECT_FALSE(s.flow->IsInited());
    EXPECT_FALSE(s.viewRoot->ActiveSelf());
    EXPECT_EQ(s.view->Skin(), nullptr);
    EXPECT_EQ(indicators->Count(), 0u);
}

TEST_F(SurvivorsTest, TheDialogueRunsAfterThePopupAndTheUnlockWaitsForItsCompletion) {
    Survivor s = MakeSurvivor({0, 0, 5}, Options().Dialogue());
    Start(s);
    MakePlayer({0, 0, 5});
    // Past the two-second fill, so the popup is done and the dialogue is open with its callback
    // held back.
    StepSeconds(2.3f);
    EXPECT_EQ(s.dialog->opened, 1);
    EXPECT_FALSE(s.flow->IsUnlocked());
    s.dialog->Finish();
    loop.Step(2);
    // The scripted dialog never sets this flag itself, so it has to come from the survivor's side
    // once the callback has run.
    EXPECT_TRUE(s.dialog->record->IsCompleted);
    EXPECT_TRUE(s.flow->IsUnlocked());
}

TEST_F(SurvivorsTest, ADialogueCompletedInAnEarlierRunIsStillOpenedAndPassesAtOnce) {
    Survivor s = MakeSurvivor({0, 0, 5}, Options().Dialogue());
    Start(s);
    // The record exists only after Start, because the dialog view binds it during init. Finish is
    // never called in this test, so the unlock can only come from the saved completion.
    s.dialog->record->IsCompleted = true;
    MakePlayer({0, 0, 5});
    ASSERT_TRUE(StepUntilUnlocked(s, 2.5f));
    EXPECT_EQ(s.dialog->opened, 1);
}

TEST_F(SurvivorsTest, TheTextsComeFromTheLocalizedJsonAndAMalformedOneFallsBackToTheRecord) {
    tables->Table("en", "English").Set("Survivors", "Scout", R"({"StartText": "Over here!", "TargetText": "Clear the tunnel", "EndText": "See you at the post"})");
    tables->Table("en", "English").Set("Survivors", "Broken", "Over here! {");
    // Rebuilds the settings over `tables`, now that both entries are in them.
    SelectEnglish();
    {
        // This survivor is removed before the next one is made, as both carry the Mechanic's id.
        Survivor s = MakeSurvivor({0, 0, 5}, Options().Text("Scout"));
        Start(s);
        EXPECT_EQ(TextOf(s), "Over here!");
        EXPECT_EQ(s.flow->Config().EndText, "See you at the post");
        registry->RemoveObject(*s.flow);
    }
    Tarnvale::Testing::LogCapture log;
    Survivor s = MakeSurvivor({0, 0, -5}, Options().Text("Broken"));
    Start(s);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, SurvivorFlow::kLocalizedTextError));
    EXPECT_EQ(TextOf(s), "Help!");
}

TEST_F(SurvivorsTest, AViewWithoutAnIndicatorKindNeverLooksUpItsIcon) {
    // Replaced before the survivor is made, since MakeSurvivor passes the pointer on. With no
    // entries, a lookup of the Mechanic's icon would find nothing.
    survivorsData = std::make_shared<SurvivorsData>();
    Survivor s = MakeSurvivor({0, 0, 5}, Options().NoIndicator());
    Start(s);
    loop.Step(1);
    EXPECT_TRUE(s.flow->IsRunning());
    EXPECT_EQ(indicators->Count(), 0u);
    EXPECT_EQ(TextOf(s), "Help!");
}

TEST_F(SurvivorsTest, TheIndicatorShowsTheSurvivorsIcon) {
    Survivor s = MakeSurvivor({0, 0, 5});
    Start(s);
    ASSERT_NE(s.view->OffscreenIndicator(), nullptr);
    auto* icon = s.view->OffscreenIndicator()->GetGameObject()->GetComponentInChildren<Engine::Image>(true);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->SpriteName(), "MechanicIcon");
}

TEST_F(SurvivorsTest, ASkinWithoutItsViewFailsTheSurvivorsInit) {
    Survivor s = MakeSurvivor({0, 0, 5}, Options().Id(bareSkinId));
    try {
        // Calls AddObject directly because the failure belongs to init, before any run. FAIL
        // returns from the test rather than throwing, so the handler below cannot swallow it.
        registry->AddObject(*s.flow);
        FAIL() << "expected the init to fail";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "SkinView is not found");
    }
}

TEST_F(SurvivorsTest, APlaceWhoseSurvivorWasRescuedEarlierShowsItAtInitAndWaitsForNothing) {
    MarkRescued(*mechanicId);
    Place place = MakePlace(mechanicId);
    registry->AddObject(*place.flow);
    // Checked before RunObject, which shows that a saved rescue is applied during init already.
    EXPECT_NE(place.place->Skin(), nullptr);
    EXPECT_TRUE(place.toolbox->ActiveSelf());
    EXPECT_TRUE(place.lamp->ActiveSelf());
    registry->RunObject(*place.flow);
    EXPECT_FALSE(place.place->IsWaiting());
}

TEST_F(SurvivorsTest, APlaceWhoseSurvivorIsNotInTheLevelWaitsWithItsObjectsHidden) {
    // No survivor with this id is ever registered. The place must put up with that and go on
    // waiting, not fail.
    Place place = MakePlace(mechanicId);
    registry->AddObject(*place.flow);
    registry->RunObject(*place.flow);
    StepSeconds(1.0f);
    EXPECT_TRUE(place.place->IsWaiting());
    EXPECT_EQ(place.place->Skin(), nullptr);
    EXPECT_FALSE(place.toolbox->ActiveSelf());
    EXPECT_FALSE(place.lamp->ActiveSelf());
}

TEST(SurvivorContent, AnUnknownUnlockTypeFailsAtLoadWithTheFileAndThePath) {
    SurvivorUnlock unlock;
    // The file name and the pushed steps build the location in the message: "children" and index 3
    // give /children/3, and the field being read adds /_type.
    Engine::ReadContext context("Mines.template.json");
    context.Push("children");
    context.Push(size_t{3});
    try {
        SurvivorUnlock::Fields().Read(unlock, Engine::Json::parse(R"({"_type": 7})"), context);
        FAIL() << "expected a format error";
    } catch (const Engine::FormatException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Mines.template.json: /children/3/_type"), std::string::npos) << message;
        EXPECT_NE(message.find("survivor unlock type"), std::string::npos) << message;
    }
    // The same object and context are used again after the failed read, and a known value is
    // accepted: 1 reads as Enemy.
    SurvivorUnlock::Fields().Read(unlock, Engine::Json::parse(R"({"_type": 1})"), context);
    EXPECT_EQ(unlock.Type(), SurvivorUnlockType::Enemy);
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
