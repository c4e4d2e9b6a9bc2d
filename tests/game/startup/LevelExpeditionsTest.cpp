/*
 * Follows an expedition through its saved data: entering, restarting in the middle, leaving, and
 * being killed between completion and leaving. It also checks the shipped expedition configs and a
 * start with one of them removed. Each CampRun is one app session over a data folder, and a second
 * one over the same folder plays the restart. The Mines keep their records in Level_1's storage
 * next to the camp's, so the tests look records up by id to tell the two apart. Call PutAway
 * before a session ends, or the next one may not find what it left.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/IStreamingAssets.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/startup/EditedShippedConfigs.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Expeditions::ExpeditionsConfig;
using Gameplay::Expeditions::ExpeditionsService;
namespace Ext = Persistence::PersistenceServiceExtension;

constexpr const char* kMinesEntry = "da46207de5af43a39140d70b7ca254d3";
// The same guid as kMinesEntry with hyphens, for searching the written files. Change both
// together: the last test expects this text to be absent, so a wrong id would pass unnoticed.
constexpr const char* kMinesEntryInFile = "da46207d-e5af-43a3-9140-d70b7ca254d3";
constexpr const char* kCampSpawner = "7c1e4b2a9d3f4e6a8b5c0d1e2f3a4b61";
// Differs from kCampSpawner only in the last digit, 3 against 1. Both records sit in the same
// storage, so mixing them up would check the wrong level's checkpoint.
constexpr const char* kMinesSpawner = "7c1e4b2a9d3f4e6a8b5c0d1e2f3a4b63";
// What a Mines run leaves in Level_1's storage: a Tunnels chest, a Tunnels and the Cavern boss's
// spawner, the zone choice, and the MineGate puzzle with its inner door.
constexpr const char* kTunnelsChest = "8206c7fd50d64a70acb23e85f62aa497";
constexpr const char* kTunnelsCrawlers = "d5acf276176f4e338339b7cce8123f51";
constexpr const char* kCavernBrute = "eeb901bfa6c14101af58afe72b854577";
constexpr const char* kZones = "a5e70e29d0a6470e8373f8bb4c9c46e5";
constexpr const char* kMineGatePuzzle = "624f75247a4c43a59fb7475c6b2e5cc7";
constexpr const char* kMineGateDoor = "fb1b0652eeea4022b8c6fbbed82f5a71";

// The type is part of the id: the entry is an Expedition record, while everything placed in the
// world goes through SpawnerId below.
Persistence::PersistenceId EntryId() {
    return Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kMinesEntry),
                                                      Persistence::PersistenceType::Expedition);
}

// Serves every world object in these tests, including the chest, the zone choice, the puzzle and
// the door, not just spawners.
Persistence::PersistenceId SpawnerId(const char* guid) {
    return Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(guid), Persistence::PersistenceType::WorldObject);
}

/// The shipped game booted headless on a fixed clock, one app run over a data folder.
struct CampRun {
    StartupHarness run;
    // Null configs mean the shipped ones. RunUntilStarted holding says only that the start came to
    // an end, as the last test expects it together with a failed startup.
    explicit CampRun(const std::filesystem::path& data, std::shared_ptr<Engine::IStreamingAssets> configs = nullptr)
        : run(data) {
        run.Start({}, std::move(configs), std::make_shared<Engine::FakeUtcClock>());
        EXPECT_TRUE(run.RunUntilStarted());
    }
    // Resolved on each call because changing level changes the container. A reference taken in one
    // level should not be used in the next.
    ExpeditionsService& Expeditions() { return *run.LevelContainer()->Resolve<ExpeditionsService>(); }
    Persistence::LevelPersistenceService& Storage() {
        return *run.LevelContainer()->Resolve<Persistence::LevelPersistenceService>();
    }
    // Null means that the storage has no record for the Mines entry, so check the result before
    // reading components from it.
    std::shared_ptr<Persistence::PersistentObject> Entry() {
        std::shared_ptr<Persistence::PersistentObject> object;
        return Storage().TryGet(EntryId(), object) ? object : nullptr;
    }
    // Needs the container as well as the scene name, because Expeditions() and Storage()
    // dereference it straight after this returns.
    bool RunUntilLevel(const std::string& scene) {
        return run.RunUntil([&] { return run.SceneName() == scene && !run.Levels().IsLoading() && run.LevelContainer(); });
    }
    // A failed entry is recorded but does not stop the caller, which goes on to its own checks.
    void EnterMines() {
        Expeditions().LoadExpedition(0, EntryId());
        EXPECT_TRUE(RunUntilLevel("Mines"));
    }
    /// Both storages written, as the app's pause writes them before it is killed.
    void PutAway() {
        // The pause has to come first, as the frames after it are what let the writes finish. The
        // condition never holds, so RunUntil spends its whole limit.
        run.Application().RaisePause(true);
        run.Step(2);
        run.RunUntil([] { return false; }, 30);
    }
    // Each comparison adds 0 or 1. The tests expect exactly 1, so an event sent twice fails just
    // as a missing one does.
    int Count(const std::string& event) {
        int n = 0;
        for (const auto& name : run.EventNames())
            n += name == event;
        return n;
    }
};

/// The expedition save files of the level storages as written now.
std::string LevelExpeditionFile(const std::filesystem::path& data) {
    // Selects files by name only, requiring both words, and puts each name before its text so a
    // failure message shows the source. With no matching file the result is empty, which satisfies
    // a search for something absent.
    std::string all;
    for (const auto& file : std::filesystem::recursive_directory_iterator(data)) {
        const std::string name = file.path().filename().string();
        if (name.find("levels") != std::string::npos && name.find("Expedition") != std::string::npos) {
            std::ifstream in(file.path());
            std::stringstream text;
            text << in.rdbuf();
            all += name + ": " + text.str() + "\n";
        }
    }
    return all;
}

// The first session enters and is put away in the middle of the run; the second has to wake up in
// the Mines and leave from there.
TEST(LevelExpeditions, TheMinesAreEnteredPlayedAcrossARestartAndLeftThroughTheShippedInstallers) {
    TempDir data;
    {
        CampRun camp(data.Path());
        ASSERT_EQ(camp.run.SceneName(), "Level_1");
        EXPECT_FALSE(camp.Expeditions().IsExpedition());
        // Completed expeditions are reported by index, so -1 means none yet. After expedition 0 is
        // completed, the next test reads 0 here.
        EXPECT_EQ(camp.Expeditions().GetCompletedExpeditionsCount(EntryId()), -1);
        camp.EnterMines();
        // "To the mines" played on the way and is recorded in the camp's storage, which the Mines share.
        const auto toTheMines = Persistence::PersistenceId::CreateWithGuidString("b981107db49a4d7881e02c392d3592b7",
                                                                                  Persistence::PersistenceType::Default);
        EXPECT_TRUE(Persistence::PersistenceServiceExtension::HasComponent<Persistence::CutscenePersistentComponent>(
            camp.Storage(), toTheMines));
        EXPECT_EQ(camp.Count("expedition_start"), 1);
        // Read before PutAway, so a match shows that entering wrote the index by itself and did
        // not wait for a pause. The 0 in the searched text is the expedition index.
        EXPECT_NE(LevelExpeditionFile(data.Path()).find(R"({"N":"Expedition","C":{"V":0}})"), std::string::npos)
            << "the index reached Level_1's file before the Mines read it: " << LevelExpeditionFile(data.Path());
        EXPECT_EQ(camp.run.Levels().GetActiveLevelIndex(), 0) << "the Mines run on Level_1's storage";
        ASSERT_TRUE(camp.Expeditions().IsExpedition());
        EXPECT_EQ(camp.Expeditions().GetExpeditionIndex(), 0);
        EXPECT_EQ(camp.Expeditions().ExpeditionEnemyIndicatorLimit(), 25.0f);
        camp.PutAway();
    }
    CampRun restarted(data.Path());
    // Nothing in this session asks for the Mines; the saved record alone brings the game back
    // there.
    ASSERT_TRUE(restarted.RunUntilLevel("Mines")) << "an app restart comes back to the expedition";
    ASSERT_TRUE(restarted.Expeditions().IsExpedition());
    EXPECT_EQ(restarted.Expeditions().GetExpeditionIndex(), 0);

    // The leave is not awaited. The frames stepped while waiting for Level_1 carry it through.
    auto leave = restarted.Expeditions().LeaveExpedition(true);
    leave.Forget();
    ASSERT_TRUE(restarted.RunUntilLevel("Level_1"));
    EXPECT_EQ(restarted.Count("expedition_finish"), 1);
    EXPECT_FALSE(restarted.Expeditions().IsExpedition());
    auto entry = restarted.Entry();
    ASSERT_NE(entry, nullptr);
    // The entry record outlives the run but loses what belonged to it: the index, the collected
    // amounts and the death mark. What stays is the play count, where {0, 1} reads as expedition 0
    // played once.
    EXPECT_FALSE(entry->Has<Persistence::ExpeditionPersistentComponent>());
    EXPECT_FALSE(entry->Has<Persistence::ConsumableAmountByNamePersistentComponent>());
    EXPECT_FALSE(entry->Has<Persistence::ExpeditionPlayerDiedPersistentComponent>());
    EXPECT_EQ(entry->FirstOrDefault<Persistence::ExpeditionPlayedCountPersistentComponent>()->PlayedCountByKeyIndex,
              (std::map<int, int>{{0, 1}}));
    // Outside an expedition the index throws instead of returning a marker value, so callers have
    // to ask IsExpedition first.
    EXPECT_THROW(restarted.Expeditions().GetExpeditionIndex(), Engine::InvalidOperationException);
}

TEST(LevelExpeditions, KilledAfterTheCompletionTheCampStartsAsABaseLevelAndTheNextMinesRunIsFresh) {
    TempDir data;
    {
        CampRun camp(data.Path());
        camp.run.Step(30); // the player has taken the camp's checkpoint it starts at
        // Written after the 30 frames, because the camp's own checkpoint being taken would
        // otherwise replace the 2 that the restart looks for.
        Ext::GetOrAddComponent<Persistence::PlayerSpawnerPersistentComponent>(camp.Storage(), SpawnerId(kCampSpawner))
            ->SetValue(2);
        camp.EnterMines();
        // A different number from the camp's 2, so a mix-up between the two checkpoints in the
        // shared storage would show.
        Ext::GetOrAddComponent<Persistence::PlayerSpawnerPersistentComponent>(camp.Storage(), SpawnerId(kMinesSpawner))
            ->SetValue(1);
        // The traces of a played run are written straight into the storage instead of being played
        // out. Each value differs from what a fresh run holds, so any that survive can be
        // recognised below.
        auto& storage = camp.Storage();
        Ext::GetOrAddComponent<Persistence::ExpeditionChestCollectedPersistentComponent>(storage, SpawnerId(kTunnelsChest))
            ->SetValue(true);
        Ext::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(storage, SpawnerId(kTunnelsCrawlers))->SetValue(5);
        Ext::GetOrAddComponent<Persistence::EnemySpawnerPersistentComponent>(storage, SpawnerId(kCavernBrute))->SetValue(1);
        // Zone 1 is the Cavern, while a fresh run gets zone 0. Reading 0 later therefore proves a
        // new choice and not a leftover.
        Ext::GetOrAddComponent<Persistence::ExpeditionZoneSelectionIndexPersistentComponent>(storage, SpawnerId(kZones))
            ->SetValue(1);
        Ext::GetOrAddComponent<Persistence::PuzzlePersistentComponent>(storage, SpawnerId(kMineGatePuzzle))->SetValue(true);
        Ext::GetOrAddComponent<Persistence::DoorPersistentComponent>(storage, SpawnerId(kMineGateDoor))->SetValue(true);
        // Completed but never left: the session ends right after the pause, which puts the kill
        // between the two steps.
        camp.Expeditions().CompleteExpedition();
        camp.PutAway();
    }
    {
        CampRun restarted(data.Path());
        ASSERT_TRUE(restarted.RunUntilLevel("Level_1")) << "the shared records name the base level";
        EXPECT_FALSE(restarted.Expeditions().IsExpedition()) << "pickups and survivors stay on";
        std::shared_ptr<Persistence::PlayerSpawnerPersistentComponent> camp;
        ASSERT_TRUE(Ext::TryGetComponent(restarted.Storage(), SpawnerId(kCampSpawner), camp));
        EXPECT_EQ(camp->Value(), 2) << "the camp's checkpoint is intact";
        auto entry = restarted.Entry();
        EXPECT_FALSE(entry->Has<Persistence::ExpeditionPersistentComponent>());
        // The count is exactly 1, so the play was neither lost with the kill nor counted a second
        // time on the restart.
        EXPECT_EQ(entry->FirstOrDefault<Persistence::ExpeditionPlayedCountPersistentComponent>()->PlayedCountByKeyIndex,
                  (std::map<int, int>{{0, 1}}))
            << "the interrupted leave counted the play";
        EXPECT_EQ(restarted.Expeditions().GetCompletedExpeditionsCount(EntryId()), 0);

        restarted.EnterMines();
        auto& storage = restarted.Storage();
        std::shared_ptr<Persistence::PlayerSpawnerPersistentComponent> mines;
        // Passes if the record is gone or holds another value. The pointer is read only when the
        // lookup succeeds, and the chest, spawner, puzzle and door checks below follow the same
        // pattern.
        EXPECT_FALSE(Ext::TryGetComponent(storage, SpawnerId(kMinesSpawner), mines) && mines->Value() == 1)
            << "the new run starts at the entrance";
        std::shared_ptr<Persistence::ExpeditionChestCollectedPersistentComponent> chest;
        EXPECT_FALSE(Ext::TryGetComponent(storage, SpawnerId(kTunnelsChest), chest) && chest->Value())
            << "the chest opened in the cut-off run is closed again";
        std::shared_ptr<Persistence::EnemySpawnerPersistentComponent> crawlers;
        EXPECT_FALSE(Ext::TryGetComponent(storage, SpawnerId(kTunnelsCrawlers), crawlers) && crawlers->Value() > 0)
            << "no creature of the new run has died yet";
        std::shared_ptr<Persistence::EnemySpawnerPersistentComponent> brute;
        // The new run picks the Tunnels, so this spawner takes no part in it. Its old count of 1
        // goes away only if clearing covers the zones that were not chosen as well.
        EXPECT_FALSE(Ext::TryGetComponent(storage, SpawnerId(kCavernBrute), brute) && brute->Value() > 0)
            << "the boss spawner, never chosen, is cleared too";
        std::shared_ptr<Persistence::ExpeditionZoneSelectionIndexPersistentComponent> zone;
        // Unlike its neighbours, this record has to exist, because the new run has already made
        // its choice. A missing one is a failure here.
        ASSERT_TRUE(Ext::TryGetComponent(storage, SpawnerId(kZones), zone));
        EXPECT_EQ(zone->Value(), 0) << "the zone is chosen again: the Tunnels, not the boss's Cavern";
        std::shared_ptr<Persistence::PuzzlePersistentComponent> puzzle;
        EXPECT_FALSE(Ext::TryGetComponent(storage, SpawnerId(kMineGatePuzzle), puzzle) && puzzle->Value())
            << "the MineGate is unsolved";
        std::shared_ptr<Persistence::DoorPersistentComponent> door;
        EXPECT_FALSE(Ext::TryGetComponent(storage, SpawnerId(kMineGateDoor), door) && door->Value())
            << "its inner door is closed";
    }
}

TEST(LevelExpeditions, TheShippedGroupsNameTheirBuildingsRequirementsConfigsAndLevels) {
    TempDir data;
    CampRun camp(data.Path());
    ASSERT_EQ(camp.run.SceneName(), "Level_1");
    auto& mines = camp.Expeditions();
    // The car building and the expedition building are looked up by separate calls, and both have
    // to lead to this one asset's id.
    auto garage = camp.run.Content().FindAsset<World::WorldObjectIdAsset>("6697dc508df14f83b3713ee3ac01b8c8");
    ASSERT_NE(garage, nullptr);
    ASSERT_NE(mines.GetCarBuildingUnlockObjectIdByName("Mines"), nullptr);
    EXPECT_TRUE(mines.GetCarBuildingUnlockObjectIdByName("Mines")->Equals(*garage->Id()));
    EXPECT_TRUE(mines.GetExpeditionBuildingUnlockObjectId("Mines")->Equals(*garage->Id()));
    EXPECT_EQ(mines.GetExpeditionIcon("Mines"), "Icon_ExpeditionMines");
    // The order counts: the pump comes first and the sawmill second, and the text and sprite
    // checks below rely on those positions.
    const auto requirements = mines.RequirementIds("Mines");
    ASSERT_EQ(requirements.size(), 2u);
    ASSERT_NE(requirements[0], nullptr);
    ASSERT_NE(requirements[1], nullptr);
    EXPECT_EQ(*mines.GetRequirementText(*requirements[0], "Mines").second, "Repair the pump");
    EXPECT_EQ(*mines.GetRequirementSprite(*requirements[1], "Mines"), "Icon_RequirementSawmill");

    // The values below mirror the shipped record, so rebalancing the Mines means updating them.
    // The radius of 25 is the same number the first test reads as the indicator limit during a
    // run.
    const ExpeditionsConfig* config = mines.GetExpeditionsConfig(EntryId());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->EnemyIndicatorRadius, 25.0f);
    EXPECT_EQ(config->MaxFlyups, 10);
    EXPECT_EQ(config->Consumables, (std::vector<std::string>{"Fuel", "Metal"}));
    EXPECT_EQ(config->SimpleGetInfo.RewardedAdResult.Amount, 2);
    EXPECT_EQ(config->SimpleGetInfo.ConsumablesRequired.Name, "Crystals");
    ASSERT_EQ(config->Expeditions.size(), 2u);
    EXPECT_EQ(config->Expeditions[0].CombatPower, 250);
    EXPECT_EQ(config->Expeditions[0].Chests.size(), 2u);
    EXPECT_TRUE(config->Expeditions[1].Quest.IsBossLevel);
    EXPECT_EQ(mines.GetExpeditionIndexByPickupName("Compass"), 0);
    ASSERT_NE(mines.GetExpeditionByPickupName("Compass"), nullptr);
    // Covers the boss expedition too: each one needs level data with the group's icon and an entry
    // for its localized key, so a key without a text fails here.
    for (auto& info : *mines.GetExpeditions(EntryId())) {
        auto levelData = mines.GetExpeditionLevelData(info);
        ASSERT_NE(levelData, nullptr) << info.Config.LocalizedKey;
        ASSERT_NE(levelData->ExpeditionAdditional(), nullptr);
        EXPECT_EQ(levelData->ExpeditionAdditional()->ExpeditionIcon(), "Icon_ExpeditionMines");
        ASSERT_NE(info.ExpeditionLocalizedData, nullptr);
        EXPECT_NE(info.ExpeditionLocalizedData->GetFromKeySafe(info.Config.LocalizedKey), nullptr);
    }

    // Levels count from 0, so 1 is Level_2. The service is fetched again afterwards, because the
    // earlier reference came from Level_1's container.
    auto load = camp.run.Levels().LoadLevelInOrderAsync(1);
    ASSERT_TRUE(camp.run.Complete(load));
    auto& city = camp.Expeditions();
    ASSERT_NE(city.GetExpeditionsFlows("City"), nullptr);
    // Goes through the first flow of the level instead of an entry id, as the Mines id used above
    // does not apply to the City.
    const ExpeditionsConfig* cityConfig = city.GetExpeditionsFlowFirst()->GetExpeditionsConfig();
    ASSERT_NE(cityConfig, nullptr);
    EXPECT_TRUE(cityConfig->RestoreWorldObjects);
    EXPECT_EQ(city.GetExpeditionIndexByPickupName("Card"), 0);
    EXPECT_EQ(city.RequirementIds("City").size(), 1u);
    ASSERT_TRUE(camp.run.EnterExpedition(0));
    EXPECT_EQ(camp.run.SceneName(), "City");
    EXPECT_TRUE(camp.Expeditions().IsExpedition());
    EXPECT_EQ(camp.run.Levels().GetActiveLevelIndex(), 1) << "the City runs on Level_2's storage";
}

/// The shipped configs without the Mines' entry record.
inline std::shared_ptr<Engine::IStreamingAssets> ConfigsWithoutMines() {
    // The callback edits the parsed configs before the game reads them. Only this one key is
    // removed, so a failed start can be put down to it.
    return std::make_shared<EditedShippedConfigs>([](nlohmann::json& configs) {
        configs.erase("Expeditions_Mines");
    });
}

TEST(LevelExpeditions, AnEntryWithoutItsConfigRecordStopsTheStartNamingTheIdAndSavesNothingOfIt) {
    TempDir data;
    // Has to be created before the CampRun, whose constructor already runs the whole start and
    // logs the error.
    LogCapture log;
    CampRun camp(data.Path(), ConfigsWithoutMines());
    EXPECT_TRUE(camp.run.Startup().IsFailed());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Can not resolve ID = Expeditions_Mines"));
    // After a failed start the check goes to the files on disk and not through the level services.
    // Having no expedition file at all also counts as nothing saved.
    EXPECT_EQ(LevelExpeditionFile(data.Path()).find(kMinesEntryInFile), std::string::npos);
}

} // namespace
} // namespace Tarnvale::Testing
