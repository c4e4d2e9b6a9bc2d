/*
 * Tests the services that stand above the storages, the auto-save services that react to
 * application events, the shipped layout asset and the ids. The Services tests work on the
 * fixture's storage through LevelPersistenceService and the extension functions. The AutoSaves
 * tests replace both storages with RecordingStorage, whose calls land in one common list, so that
 * the order across the shared and the level storage can be compared exactly. Events are raised by
 * hand through subjects, and the loop is stepped where a service waits.
 */
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Subject.h"
#include "game/persistence/AppPauseAutoSaveService.h"
#include "game/persistence/AppQuitAutoSaveService.h"
#include "game/persistence/ExtraAutoSaveService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistenceStartup.h"
#include "tests/game/persistence/StorageFixture.h"

namespace Tarnvale::Persistence {
namespace {

using Engine::LogLevel;
using Testing::GuidText;
namespace Ext = PersistenceServiceExtension;

PersistenceId IdOf(int n, PersistenceType type = PersistenceType::WorldObject) {
    return PersistenceId::CreateWithGuidString(GuidText(n), type);
}

class Services : public Testing::StorageFixture {
protected:
    // The fixture owns the storage, so the shared pointer gets a deleter that does nothing; a
    // normal one would free the storage a second time. The pointer is therefore valid only as long
    // as the fixture keeps that storage.
    void SetUp() override {
        auto& storage = Start();
        // The fixture's storage stands in for the level's; tests own no other file folder.
        storageShared = std::shared_ptr<LocalPersistenceStorageService>(&storage, [](auto*) {});
        level = std::make_shared<LevelPersistenceService>(storageShared);
    }

    std::shared_ptr<LocalPersistenceStorageService> storageShared;
    std::shared_ptr<LevelPersistenceService> level;
};

// Create() on a held id returns the held object and adds nothing. Has() with the Quest type shows
// that the type takes part in the look-up, not the guid alone.
TEST_F(Services, CreateReturnsTheHeldObject) {
    auto first = level->Create(IdOf(1));
    EXPECT_EQ(level->Create(IdOf(1)), first);
    EXPECT_EQ(storage->GetAll().size(), 1u);
    EXPECT_EQ(Ext::GetOrCreate(*level, IdOf(1)), first);
    EXPECT_TRUE(Ext::Has(*level, IdOf(1)));
    EXPECT_FALSE(Ext::Has(*level, IdOf(1, PersistenceType::Quest)));
}

TEST_F(Services, RemoveOfAnIdNotHeldFails) {
    EXPECT_THROW(level->Remove(IdOf(1)), Engine::InvalidOperationException);
    level->Create(IdOf(1));
    level->Remove(IdOf(1));
    EXPECT_FALSE(Ext::Has(*level, IdOf(1)));
}

// Two failures are told apart: an id that is not held gives ArgumentOutOfRangeException, while a
// held object without the component gives InvalidOperationException with the component's type name
// and the id in its text.
TEST_F(Services, ExtensionLookUpsFailWithTheirMessages) {
    try {
        Ext::Get(*level, IdOf(1));
        FAIL();
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("Not found."), std::string::npos);
    }
    level->Create(IdOf(1));
    try {
        Ext::GetComponent<CounterPersistentComponent>(*level, IdOf(1));
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_EQ(std::string(e.what()), "No CounterPersistentComponent component found with id " + GuidText(1));
    }
    EXPECT_THROW(Ext::FirstComponent<CounterPersistentComponent>(*level, IdOf(1)), Engine::InvalidOperationException);
}

// GetOrAddComponent creates both the object and the component when absent. AddUniqueComponent
// creates the object too, but throws if the component is already there. A failed TryGetComponent
// leaves the output null, here for an id that is not held.
TEST_F(Services, ComponentOperations) {
    auto counter = Ext::GetOrAddComponent<CounterPersistentComponent>(*level, IdOf(2));
    EXPECT_EQ(Ext::GetOrAddComponent<CounterPersistentComponent>(*level, IdOf(2)), counter);
    EXPECT_TRUE(Ext::HasComponent<CounterPersistentComponent>(*level, IdOf(2)));
    EXPECT_THROW(Ext::AddUniqueComponent<CounterPersistentComponent>(*level, IdOf(2)), Engine::InvalidOperationException);
    auto tutorial = Ext::AddUniqueComponent<TutorialPersistentComponent>(*level, IdOf(3));
    EXPECT_EQ(Ext::FirstComponent<TutorialPersistentComponent>(*level, IdOf(3)), tutorial);
    std::shared_ptr<TutorialPersistentComponent> found;
    EXPECT_FALSE(Ext::TryGetComponent<TutorialPersistentComponent>(*level, IdOf(4), found));
    EXPECT_EQ(found, nullptr);
}

struct LevelIndexRow {
    std::string name;
    int index;
    std::string file;
};

class LevelFileNames : public Testing::StorageFixture, public ::testing::WithParamInterface<LevelIndexRow> {};

// The level index counts from 0 and the file ending from 1, so index 0 gives _1 and index 4 gives
// _5. The index is set before Init(), since Init() creates the files under the finished name.
TEST_P(LevelFileNames, LevelIndexSetsTheEnding) {
    auto& storage = Make(Testing::TestData(), LevelPersistenceService::kFileNamePostfix, "");
    LevelPersistenceService service(std::shared_ptr<LocalPersistenceStorageService>(&storage, [](auto*) {}));
    service.SetLevelIndex(GetParam().index);
    service.Init();
    EXPECT_EQ(ReadText(dir / GetParam().file), "[]");
}

INSTANTIATE_TEST_SUITE_P(Services, LevelFileNames,
                         ::testing::Values(LevelIndexRow{"first", 0, "save_levels_1_WorldObject.json"},
                                           LevelIndexRow{"fifth", 4, "save_levels_5_Health.json"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Services, SharedStorageFileNames) {
    auto& storage = Make(Testing::TestData(), SharedPersistenceService::kFileNamePostfix, "");
    storage.Init();
    EXPECT_EQ(ReadText(dir / "save_shared_Consumable.json"), "[]");
}

// A storage double that records what is asked of it.
class RecordingStorage : public IPersistenceStorageService {
public:
    // calls is kept by reference, so the list must outlive the double. Two doubles on one list
    // record their common order.
    explicit RecordingStorage(std::string name, std::vector<std::string>& calls) : _name(std::move(name)), _calls(calls) {}
    void Init() override { _calls.push_back(_name + ".Init"); }
    void Clear() override {}
    void SaveAll() override { _calls.push_back(_name + ".SaveAll"); }
    // Returns a finished task, so a caller that waits for one storage can go straight on to the
    // next.
    Engine::Task<> ForceSaveAsync() override {
        _calls.push_back(_name + ".ForceSaveAsync");
        return Engine::CompletedTask();
    }
    void SetPause(bool) override {}
    void Add(std::shared_ptr<PersistentObject>) override {}
    void Remove(const PersistenceId&) override {}
    std::shared_ptr<PersistentObject> Get(const PersistenceId&) override { return nullptr; }
    std::vector<std::shared_ptr<PersistentObject>> GetAll() const override { return {}; }
    void SetFileNamePostfix(std::string) override {}
    void SetFileNameEnding(std::string) override {}

private:
    std::string _name;
    std::vector<std::string>& _calls;
};

class PauseProvider : public Core::IAppPauseStateProvider {
public:
    Engine::Observable<bool> AppPauseAsObservable() const override { return pause.AsObservable(); }
    Engine::Subject<bool> pause;
};

class QuitProvider : public Core::IAppQuitProvider {
public:
    Engine::Observable<Engine::Unit> AppPreQuitAsObservable() const override { return preQuit.AsObservable(); }
    Engine::Observable<Engine::Unit> AppQuitAsObservable() const override { return quit.AsObservable(); }
    Engine::Subject<Engine::Unit> preQuit;
    Engine::Subject<Engine::Unit> quit;
};

class FakeSources : public IExtraAutoSaveSources {
public:
    // Without a flow, a default-made Observable tells the service that nothing was found and that
    // it has to ask again later. Setting hasFlow makes the next call succeed.
    Engine::Observable<Engine::Unit> FindTutorialStepEndAsObservable() override {
        return hasFlow ? stepEnds.AsObservable() : Engine::Observable<Engine::Unit>();
    }
    std::vector<Engine::Observable<Engine::Unit>> BeforeAdsStartedAsObservables() override {
        return {rewarded.AsObservable(), interstitial.AsObservable()};
    }
    bool hasFlow = false;
    Engine::Subject<Engine::Unit> stepEnds;
    Engine::Subject<Engine::Unit> rewarded;
    Engine::Subject<Engine::Unit> interstitial;
};

class AutoSaves : public ::testing::Test {
protected:
    // Declared before the services, whose storages hold a reference to it, so it is destroyed
    // after them.
    std::vector<std::string> calls;
    std::shared_ptr<SharedPersistenceService> shared =
        std::make_shared<SharedPersistenceService>(std::make_shared<RecordingStorage>("shared", calls));
    std::shared_ptr<LevelPersistenceService> level =
        std::make_shared<LevelPersistenceService>(std::make_shared<RecordingStorage>("level", calls));
    Tarnvale::Testing::LoopStepper loop;
};

// The startup initialises the shared storage and runs the listed service, but leaves the level
// storage alone. Pause and resume each save once, shared first, which together with Init makes
// five calls; after Dispose() the count stays at five.
TEST_F(AutoSaves, PauseAndResumeEachSaveBothStoragesSynchronously) {
    auto provider = std::make_shared<PauseProvider>();
    auto service = std::make_shared<AppPauseAutoSaveService>(shared, level, provider);
    PersistenceStartup startup(shared, {service});
    startup.Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"shared.Init"}));
    provider->pause.OnNext(true);
    provider->pause.OnNext(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"shared.Init", "shared.SaveAll", "level.SaveAll", "shared.SaveAll",
                                               "level.SaveAll"}));
    service->Dispose();
    provider->pause.OnNext(true);
    EXPECT_EQ(calls.size(), 5u);
}

// The save belongs to quit and not to preQuit. It has to be synchronous, which is why SaveAll is
// expected in the list and not ForceSaveAsync.
TEST_F(AutoSaves, AQuitSavesBothStoragesSynchronouslyAndThePreQuitNothing) {
    auto provider = std::make_shared<QuitProvider>();
    auto service = std::make_shared<AppQuitAutoSaveService>(shared, level, provider);
    service->Run();
    provider->preQuit.OnNext({});
    EXPECT_TRUE(calls.empty());
    provider->quit.OnNext({});
    EXPECT_EQ(calls, (std::vector<std::string>{"shared.SaveAll", "level.SaveAll"}));
    service->Dispose();
    provider->quit.OnNext({});
    EXPECT_EQ(calls.size(), 2u);
}

// Adverts are observed from the start, while the flow is sought again as the loop steps. An advert
// saves with SaveAll(), the end of a tutorial step with ForceSaveAsync().
TEST_F(AutoSaves, AdvertsSaveEvenInALevelWithoutAGuidedProgressionFlow) {
    auto sources = std::make_shared<FakeSources>();
    ExtraAutoSaveService service(shared, level, sources);
    Engine::CancellationTokenSource cts;
    auto run = service.Run(cts.Token());
    loop.Step(3);
    sources->interstitial.OnNext({});
    EXPECT_EQ(calls, (std::vector<std::string>{"shared.SaveAll", "level.SaveAll"}));

    sources->hasFlow = true;
    // One step is enough for the service to look again and find the flow; a step end raised before
    // that would have had no subscriber.
    loop.Step(1);
    sources->stepEnds.OnNext({});
    EXPECT_EQ(calls, (std::vector<std::string>{"shared.SaveAll", "level.SaveAll", "shared.ForceSaveAsync",
                                               "level.ForceSaveAsync"}));
    sources->rewarded.OnNext({});
    // Four earlier calls and the two of this advert.
    EXPECT_EQ(calls.size(), 6u);

    service.Dispose();
    sources->rewarded.OnNext({});
    sources->stepEnds.OnNext({});
    EXPECT_EQ(calls.size(), 6u) << "the subscriptions end with Dispose";
    cts.Cancel();
}

TEST_F(AutoSaves, ExtraAutoSaveWaitingForAFlowEndsWithTheLevelToken) {
    auto sources = std::make_shared<FakeSources>();
    ExtraAutoSaveService service(shared, level, sources);
    Engine::CancellationTokenSource cts;
    auto run = service.Run(cts.Token());
    loop.Step(2);
    cts.Cancel();
    // The waiting task sees the cancelled token when the loop steps, and ends as Canceled.
    loop.Step(1);
    EXPECT_EQ(run.Status(), Engine::TaskStatus::Canceled);
    sources->rewarded.OnNext({});
    EXPECT_EQ(calls.size(), 2u) << "advert saves live until Dispose, not until the token";
}

// Reads the real content file through the registered asset entry, so a type missing from the
// shipped layout or a changed asset type name fails here and not at a save in the game.
TEST(PersistenceDataAsset, ShippedLayoutNamesEveryTypeAndTheGameNamespace) {
    const auto path = Tarnvale::Testing::SourceDir() / "content/data/persistence/PersistenceData.asset.json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const auto json = Engine::Json::parse(in);
    EXPECT_EQ(json.at("type"), PersistenceData::kAssetTypeName);
    Engine::AssetTypeRegistry assets;
    RegisterPersistenceAssets(assets);
    const auto* entry = assets.Find(json.at("type").get<std::string>());
    ASSERT_NE(entry, nullptr) << "the content reader knows the asset type";
    auto asset = std::dynamic_pointer_cast<PersistenceData>(entry->create());
    ASSERT_NE(asset, nullptr);
    Engine::ReadContext ctx(path.string());
    entry->read(*asset, json, ctx);
    const PersistenceData& data = *asset;
    EXPECT_EQ(data.GetNamespace(), PersistentComponentRegistry::kGameNamespace);
    // The base path holds no postfix, type or extension yet.
    EXPECT_EQ(data.GetFilePath("/data"), std::filesystem::path("/data/save"));
    EXPECT_EQ(data.GetExtension(), "json");
    // IsAutoSave() throws for a type without an entry, so the loop checks that the layout is
    // complete, whatever the flags say.
    for (PersistenceType type : kAllPersistenceTypes)
        EXPECT_NO_THROW(data.IsAutoSave(type)) << PersistenceTypeName(type);
    EXPECT_TRUE(data.IsAutoSave(PersistenceType::WorldObject));
    EXPECT_FALSE(data.IsAutoSave(PersistenceType::Test));
}

// The one entry is for Quest. Health has none and must throw instead of counting as a type that is
// not auto-saved.
TEST(PersistenceDataAsset, ATypeWithoutAnEntryFails) {
    PersistenceData data("save", "json", PersistentComponentRegistry::kGameNamespace, {{PersistenceType::Quest, true}});
    EXPECT_TRUE(data.IsAutoSave(PersistenceType::Quest));
    EXPECT_THROW(data.IsAutoSave(PersistenceType::Health), Engine::InvalidOperationException);
}

// Text that does not parse becomes the zero guid instead of an error. Equals() ignores the save
// type, as the two ids compared here are of Quest and Test. RefreshPersistenceType() then takes
// this id from Quest to Default.
TEST(PersistenceIds, TextThatIsNoGuidGivesTheZeroGuid) {
    auto id = PersistenceId::CreateWithGuidString("filler", PersistenceType::Quest);
    EXPECT_EQ(id.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(id.PersistenceType(), PersistenceType::Quest);
    EXPECT_TRUE(id.Equals(PersistenceId::CreateWithGuidString("", PersistenceType::Test))) << "equal as ids";
    id.RefreshPersistenceType();
    EXPECT_EQ(id.PersistenceType(), PersistenceType::Default);
}

} // namespace
} // namespace Tarnvale::Persistence
