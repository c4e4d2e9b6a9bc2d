/*
 * Plays whole runs of the game through StartupHarness and checks how levels are loaded, stored,
 * blocked, queued and cancelled. Each test boots a run on the fixture's data folder; the restart
 * tests end it with Quit and boot again on the same folder, so what the second run shows has come
 * from saved files. A load is a task that makes progress as the harness steps frames, so tests
 * first run it to its end and then read the scene, the stored level and the reported events. Loops
 * and a probe component write into one list to show the order in which an old level goes down.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/localization/ILocalizationService.h"
#include "game/core/scene/SceneExtension.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/presentation/widgets/LoadingSpinnerView.h"
#include "game/startup/level/GameplayStartup.h"
#include "game/world/WorldObjectId.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

using Startup::LevelsLoadService;

/// Writes into `events` when its object is destroyed.
class DestroyProbe : public Engine::Component {
public:
    DestroyProbe() = default;
    // Declaring the copy constructor suppresses the implicit default one, hence the line above. A
    // copy keeps the same list pointer, so both objects report into one list.
    DestroyProbe(const DestroyProbe&) = default;
    // Not owned. It stays null until the test sets it after AddComponent, and a probe without a
    // list reports nothing.
    std::vector<std::string>* events = nullptr;

protected:
    void OnDestroy() override {
        if (events)
            events->push_back("scene destroyed");
    }
};

/// A loop of the level, as services and world objects run them: it ends only by cancellation.
Engine::Task<> LevelLoopAsync(Engine::PlayerLoopTiming timing, Engine::CancellationToken ct, std::vector<std::string>& events,
                              std::string name) {
    // Cancellation arrives as an exception out of co_await. The list is held by reference and must
    // outlive the loop, while the name is taken by value so that the coroutine keeps its own copy
    // across suspensions.
    try {
        while (true)
            co_await Engine::Yield(timing, ct);
    } catch (const Engine::OperationCanceledException&) {
        events.push_back(name + " ended");
        // Rethrowing makes the task end as Canceled; swallowing the exception would let it end as
        // a normal completion, and the status checks on the loops would fail.
        throw;
    }
}

int CountOf(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

class LevelsLoadServiceTest : public ::testing::Test {
protected:
    /// A run booted on the data folder and started to its first level.
    std::unique_ptr<StartupHarness> Boot() {
        // Every run of a test gets the same folder, which is how a second Boot finds what the
        // first run saved.
        auto run = std::make_unique<StartupHarness>(_data.Path());
        run->Start();
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // returning the run cannot do. A failed start is recorded and the test goes on.
        EXPECT_TRUE(run->RunUntilStarted());
        EXPECT_TRUE(run->Startup().IsCompleted());
        return run;
    }
    /// Pauses the app (both storages saved) and ends the run.
    static void Quit(std::unique_ptr<StartupHarness>& run) {
        run->Application().RaisePause(true);
        // Ends the old run before the caller assigns a new one. In `run = Boot()` the right side
        // is evaluated first, so without this two runs would share the folder for a while.
        // References taken from the old run, such as `levels`, must not be used afterwards.
        run.reset();
    }

    // Belongs to the fixture, which is made anew for each test, so runs share a folder within one
    // test but not between tests.
    TempDir _data;
};

// The expedition lies on top of a base level: the stored scene name becomes Mines while the active
// index stays 0. That index picks the save file, so 0 leads to save_levels_1 and no save_levels_2
// may appear.
TEST_F(LevelsLoadServiceTest, AnExpeditionEnteredByNameComesBackAfterARestartOnTheBaseLevelsStorage) {
    auto run = Boot();
    auto& levels = run->Levels();
    auto leave = levels.LeaveLevelAsync();
    ASSERT_TRUE(run->Complete(leave));
    auto enter = levels.LoadLevelAllAsync("Mines");
    ASSERT_TRUE(run->Complete(enter));
    // Throws whatever the load failed with, so a failure shows its own message here and not as a
    // wrong scene name below.
    enter.GetResult();
    EXPECT_EQ(run->SceneName(), "Mines");
    EXPECT_EQ(levels.GetStoredSceneName(), "Mines");
    EXPECT_EQ(levels.GetActiveLevelIndex(), 0);
    // One comes from the boot into the first level, the other from Mines.
    EXPECT_EQ(CountOf(run->EventNames(), "game_start"), 2) << "every load reports game_start, expeditions included";
    Quit(run);

    run = Boot();
    EXPECT_EQ(run->SceneName(), "Mines");
    EXPECT_EQ(run->Levels().GetActiveLevelIndex(), 0);
    // Relies on load_level being the last event reported by a boot. Its "name" parameter holds the
    // zero-based index as a number, not the scene's name.
    EXPECT_EQ(run->Events().back().Parameters.at("name").get<int>(), 0) << "load_level names the base level";
    EXPECT_TRUE(std::filesystem::exists(_data / "save_levels_1_WorldObject.json"));
    EXPECT_FALSE(std::filesystem::exists(_data / "save_levels_2_WorldObject.json"));
}

// Indices count from zero, scene names and save files from one: index 1 is Level_2 and is saved in
// save_levels_2.
TEST_F(LevelsLoadServiceTest, TheNextBaseLevelIsStoredAndSurvivesARestart) {
    auto run = Boot();
    auto next = run->Levels().LoadLevelInOrderAsync(1);
    ASSERT_TRUE(run->Complete(next));
    EXPECT_EQ(run->SceneName(), "Level_2");
    EXPECT_EQ(run->Events().back().Parameters.at("name").get<int>(), 1);
    Quit(run);

    run = Boot();
    EXPECT_EQ(run->SceneName(), "Level_2");
    EXPECT_TRUE(std::filesystem::exists(_data / "save_levels_2_WorldObject.json"));
}

TEST_F(LevelsLoadServiceTest, ABlockedLoadFailsBeforeItStoresOrShowsAnything) {
    auto run = Boot();
    auto& levels = run->Levels();
    const auto eventsBefore = run->Events().size();
    levels.SetLevelLoadBlocked(true);

    // The first attempt asks by index and the second by scene name, since both ways in have to
    // respect the block.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto load = attempt == 0 ? levels.LoadLevelInOrderAsync(1) : levels.LoadLevelAllAsync("Mines");
        // No frame has been stepped yet, so the refusal has to come within the call itself.
        ASSERT_TRUE(load.IsCompleted());
        try {
            load.GetResult();
            ADD_FAILURE() << "a blocked load must fail";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Level load is blocked");
        }
    }
    EXPECT_FALSE(run->Resolve<Startup::LoadingScreen>()->IsShown());
    EXPECT_EQ(levels.GetActiveLevelIndex(), 0);
    EXPECT_EQ(levels.GetStoredSceneName(), "");
    // The level being played must keep its loops, so a refused load may not cancel their token.
    EXPECT_FALSE(levels.LevelToken().IsCancellationRequested());
    // Gives a load that was wrongly queued some frames to show itself before the scene and the
    // event count are compared.
    run->Step(5);
    EXPECT_EQ(run->SceneName(), "Level_1");
    EXPECT_EQ(run->Events().size(), eventsBefore);
}

TEST_F(LevelsLoadServiceTest, ALoadAskedForDuringAnotherWaitsForItToEnd) {
    auto run = Boot();
    // Made after Boot, so that the steps of the boot's own load are not counted among the two
    // loads below.
    LogCapture log;
    auto& levels = run->Levels();
    auto first = levels.LoadLevelInOrderAsync(1);
    // Asked for in the same frame as the first, before that one has had a step to finish.
    auto second = levels.LoadLevelAllAsync("Mines");
    EXPECT_TRUE(levels.IsLoading());
    ASSERT_TRUE(run->RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    first.GetResult();
    second.GetResult();

    EXPECT_EQ(run->SceneName(), "Mines");
    // The index left by the first load stays: Mines now lies on Level_2, so it is 1 and not 0.
    EXPECT_EQ(levels.GetActiveLevelIndex(), 1);
    // Collects the known steps in log order. Overlapping loads would give, for example, "Loading
    // level scene" twice in a row, which differs from the expected four steps followed by the same
    // four.
    std::vector<std::string> steps;
    for (const auto& line : log.Lines())
        for (const char* step : {"Loading level scene", "Clearing level persistence", "Initializing persistence", "loaded and running"})
            if (line.text.find(step) != std::string::npos)
                steps.push_back(step);
    const std::vector<std::string> oneLoad = {"Loading level scene", "Clearing level persistence", "Initializing persistence",
                                              "loaded and running"};
    std::vector<std::string> twoLoads = oneLoad;
    twoLoads.insert(twoLoads.end(), oneLoad.begin(), oneLoad.end());
    EXPECT_EQ(steps, twoLoads) << "the second load starts only after the first has ended";
}

TEST_F(LevelsLoadServiceTest, TheNextLoadEndsEveryLoopOfTheOldLevelBeforeItsSceneIsDestroyed) {
    auto run = Boot();
    std::vector<std::string> events;
    // Taken before the load, so it is the old level's token; the last check asks the service again
    // and must get one that is not cancelled.
    auto token = run->Levels().LevelToken();
    // The loops wait at three different points of the frame, so the load has to let each of them
    // notice the cancellation before it destroys the scene.
    auto update = LevelLoopAsync(Engine::PlayerLoopTiming::Update, token, events, "update loop");
    auto fixed = LevelLoopAsync(Engine::PlayerLoopTiming::FixedUpdate, token, events, "fixed loop");
    auto late = LevelLoopAsync(Engine::PlayerLoopTiming::PostLateUpdate, token, events, "late loop");
    // The probe sits in the old level's scene and goes down with it, so this pointer is not to be
    // used after the load.
    auto* probe = run->Scenes().LoadedScenes().front()->CreateGameObject("Probe")->AddComponent<DestroyProbe>();
    probe->events = &events;
    // Nothing to write: the save before the scene load ends at once, so no frame passes there.
    run->Resolve<Persistence::LevelPersistenceService>()->SetPause(true);

    auto next = run->Levels().LoadLevelInOrderAsync(1);
    ASSERT_TRUE(run->Complete(next));
    // Three loop endings and one destruction. The order among the loops is left open; only the
    // destruction has to come last.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events.back(), "scene destroyed");
    EXPECT_EQ(update.Status(), Engine::TaskStatus::Canceled);
    EXPECT_EQ(fixed.Status(), Engine::TaskStatus::Canceled);
    EXPECT_EQ(late.Status(), Engine::TaskStatus::Canceled);
    EXPECT_FALSE(run->Levels().LevelToken().IsCancellationRequested());
}

TEST_F(LevelsLoadServiceTest, ACancelledTokenMakesTheLevelObjectAndInitialisesNoService) {
    auto run = Boot();
    auto gameplay = Utils::SceneExtension::Resolve<Startup::GameplayStartup>(*run->Scenes().LoadedScenes().front());
    // Forgets the calls recorded during the boot, so that an empty list at the end speaks for this
    // InitAsync alone.
    run->Calls().Clear();
    Engine::CancellationTokenSource cts;
    cts.Cancel();

    auto init = gameplay->InitAsync(cts.Token());
    // The token is cancelled beforehand, so the call has to end without a single frame being
    // stepped.
    ASSERT_TRUE(init.IsCompleted());
    EXPECT_EQ(init.Status(), Engine::TaskStatus::Canceled);
    ASSERT_NE(gameplay->LevelObject(), nullptr);
    EXPECT_EQ(gameplay->LevelObject()->Name(), "Level_1");
    EXPECT_TRUE(run->Calls().Calls().empty());
}

TEST_F(LevelsLoadServiceTest, ALoadStillRunningWhenTheLoaderIsDisposedUnwindsWithACancellation) {
    auto run = Boot();
    run->Resolve<Persistence::LevelPersistenceService>()->SetPause(true);
    auto& levels = run->Levels();
    auto load = levels.LoadLevelInOrderAsync(1);
    run->Step();
    // The load must still be under way here, or disposing the loader would interrupt nothing and
    // the test would prove nothing.
    ASSERT_FALSE(load.IsCompleted());
    levels.Dispose();
    run->Step(2);
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(load.Status(), Engine::TaskStatus::Canceled);
    // The loading flag has to be cleared on the cancelled way out as well, not just after a
    // finished load.
    EXPECT_FALSE(levels.IsLoading());
    EXPECT_EQ(run->SceneName(), "Level_1") << "the scene was never replaced";
}

// A saved state that points to no level, through either its index or its scene name. `name`
// becomes the test's suffix, so it may hold only letters, digits and underscores.
struct StaleLevelRow {
    const char* name;
    int storedIndex;
    const char* storedScene;
};

class StaleStoredLevelTest : public LevelsLoadServiceTest, public ::testing::WithParamInterface<StaleLevelRow> {};

TEST_P(StaleStoredLevelTest, LoadsTheFirstBaseLevelWithAnError) {
    auto run = Boot();
    // The index and the name are looked for on every stored object, so the test does not depend on
    // which object carries them. Quit then saves the changed values for the next boot.
    for (const auto& object : run->Resolve<Persistence::SharedPersistenceService>()->Storage().GetAll()) {
        std::shared_ptr<Persistence::LevelIndexPersistentComponent> index;
        if (object->TryGetFirst(index))
            index->SetValue(GetParam().storedIndex);
        std::shared_ptr<Persistence::LevelNamePersistentComponent> name;
        if (object->TryGetFirst(name))
            name->SetValue(std::string(GetParam().storedScene));
    }
    Quit(run);

    // Made before Boot this time, because the error is logged while the second run starts.
    LogCapture log;
    run = Boot();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "names no level; loading the first base level"));
    EXPECT_EQ(run->SceneName(), "Level_1");
    EXPECT_EQ(run->Levels().GetActiveLevelIndex(), 0);
    EXPECT_EQ(run->Levels().GetStoredSceneName(), "");
}

// There are two base levels, so valid indices are 0 and 1: 7 lies past the end and -1 before the
// start. The third row has a valid index, so only its scene name can be at fault.
INSTANTIATE_TEST_SUITE_P(StaleValues, StaleStoredLevelTest,
                         ::testing::Values(StaleLevelRow{"index_past_the_end", 7, ""},
                                           StaleLevelRow{"negative_index", -1, ""},
                                           StaleLevelRow{"unknown_scene_name", 0, "Caves"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Testing

namespace Tarnvale::Testing {
namespace {

/// The loading screen's label as the player last saw it.
std::string LoadingLabel(StartupHarness& run) {
    // A missing label yields a text that matches no expectation, so the test fails with a readable
    // message instead of following a null pointer.
    auto* label = run.Resolve<Startup::LoadingScreen>()->GetGameObject()->GetTransform()->Find("Label");
    return label ? label->GetGameObject()->GetComponent<Engine::Text>()->GetText() : "<no label>";
}

TEST_F(LevelsLoadServiceTest, ALanguageChangeReloadsTheBaseLevelAndTheLoadingScreenSpeaksItAfterARestart) {
    auto run = Boot();
    // Held only by the run: a run-wide service kept past the run would keep its storages too.
    auto& localization = *run->Resolve<Localization::ILocalizationService>();
    ASSERT_EQ(localization.Options().size(), 2u);
    EXPECT_EQ(LoadingLabel(*run), "Loading...");
    // Moves off the first level, so that reloading the current level can be told apart from
    // falling back to Level_1.
    auto next = run->Levels().LoadLevelInOrderAsync(1);
    ASSERT_TRUE(run->Complete(next));
    const auto loadsBefore = CountOf(run->EventNames(), "load_level");

    auto change = localization.LocaleSelected(1);
    ASSERT_TRUE(run->Complete(change));
    change.GetResult();
    EXPECT_EQ(run->SceneName(), "Level_2") << "the current base level is loaded again";
    EXPECT_EQ(run->Levels().GetActiveLevelIndex(), 1);
    EXPECT_EQ(CountOf(run->EventNames(), "load_level"), loadsBefore + 1);
    EXPECT_EQ(LoadingLabel(*run), "Загрузка...");
    Quit(run);

    run = Boot();
    EXPECT_EQ(run->Resolve<Localization::ILocalizationService>()->LocalizeIndex(), 1);
    EXPECT_EQ(LoadingLabel(*run), "Загрузка...");
}

// The text must be a well-formed id, because the parsed result is dereferenced directly.
std::shared_ptr<World::WorldObjectId> LevelId(const char* guid) {
    return World::WorldObjectId::CreateWorldObjectWithGuid(*Core::Guid::TryParse(guid));
}

TEST_F(LevelsLoadServiceTest, BaseLevelsAreFoundByIdAndOnlyTheStoredOneIsActive) {
    auto run = Boot();
    auto& levels = run->Levels();
    const auto level1 = LevelId("a1c3e5f7092b4d6f8a1c3e5f7092b4d1");
    const auto level2 = LevelId("a1c3e5f7092b4d6f8a1c3e5f7092b4d2");
    const auto mines = LevelId("a1c3e5f7092b4d6f8a1c3e5f7092b4d3");
    EXPECT_EQ(levels.GetLevelIndex(*level1), 0);
    EXPECT_EQ(levels.GetLevelIndex(*level2), 1);
    EXPECT_EQ(levels.GetLevelIndex(*mines), -1) << "an expedition is no base level";
    EXPECT_TRUE(levels.IsLevelActive(*level1));
    EXPECT_FALSE(levels.IsLevelActive(*level2));
    EXPECT_FALSE(levels.IsLevelActive(*mines));

    // Stores the level without loading it: the active index and ids change at once while the scene
    // stays Level_1 until the next run.
    levels.SetLevelAllPersistence(1);
    EXPECT_EQ(levels.GetActiveLevelIndex(), 1);
    EXPECT_EQ(levels.GetStoredSceneName(), "Level_2");
    EXPECT_TRUE(levels.IsLevelActive(*level2));
    EXPECT_FALSE(levels.IsLevelActive(*level1));
    EXPECT_EQ(run->SceneName(), "Level_1") << "storing loads nothing";
    // With two base levels, 2 is the first index past the end.
    EXPECT_THROW(levels.SetLevelAllPersistence(2), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(levels.SetLevelAllPersistence(-1), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(levels.GetActiveLevelIndex(), 1) << "a refused index stores nothing";
    Quit(run);

    run = Boot();
    EXPECT_EQ(run->SceneName(), "Level_2") << "the stored level is the one the next run plays";
}

TEST_F(LevelsLoadServiceTest, TheLoadingScreenSpinsOnlyWhileItIsShown) {
    auto run = Boot();
    auto* spinner = run->Resolve<Startup::LoadingScreen>()->GetGameObject()->GetComponentInChildren<Ollavine::Ui::LoadingSpinnerView>(true);
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->IsTweening()) << "hidden after the first load";
    auto next = run->Levels().LoadLevelInOrderAsync(1);
    // Checked before any frame is stepped: the screen has to be up and spinning as soon as the
    // load is asked for.
    EXPECT_TRUE(run->Resolve<Startup::LoadingScreen>()->IsShown());
    EXPECT_TRUE(spinner->IsTweening());
    ASSERT_TRUE(run->Complete(next));
    EXPECT_FALSE(spinner->IsTweening());
}

} // namespace
} // namespace Tarnvale::Testing
