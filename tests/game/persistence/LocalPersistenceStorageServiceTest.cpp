/*
 * Drives LocalPersistenceStorageService through files in a test folder and compares them as exact
 * text with records built by the fixture. A changed component of a held object raises a request;
 * for an auto-save type that starts an asynchronous write, which goes to a process file before it
 * reaches the main file. The tests follow that path through coalescing, pausing, explicit and
 * forced saves, clearing, failure and damaged input. Start() serves where the storage may load at
 * once, while Make() followed by Init() leaves room to put files on disk first.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/ThreadPool.h"
#include "tests/game/persistence/StorageFixture.h"

namespace Tarnvale::Persistence {
namespace {

using Engine::LogLevel;
using Testing::GuidText;

class Storage : public Testing::StorageFixture {
protected:
    // Member order and spacing must match what the storage writes, because the tests compare whole
    // files as text. type is the number under P: 1 is WorldObject, 4 Quest and 8 Test.
    std::string Record(int n, const std::string& components, int type = 1) const {
        return R"({"I":")" + GuidText(n) + R"(","P":)" + std::to_string(type) + R"(,"C":[)" + components + "]}";
    }
    static std::string Counter(int value) { return R"({"N":"Counter","C":{"V":)" + std::to_string(value) + "}}"; }
    // Progress is spelled out because a written component includes it even at 0.
    static std::string Tutorial(int step) {
        return R"({"N":"Tutorial","C":{"Step":)" + std::to_string(step) + R"(,"Progress":0}})";
    }
    // Counts the asynchronous writes of a type by their StartSave log line. A synchronous save is
    // not counted; it leaves an ExitSave line instead.
    int Writes(PersistenceType type) const {
        return CountLines(LogLevel::Warning, "StartSave : " + PersistenceTypeName(type));
    }
};

TEST_F(Storage, FreshInstallCreatesAnEmptyArrayFilePerType) {
    Start();
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(file.path().filename().string());
    EXPECT_EQ(names.size(), kAllPersistenceTypes.size()) << "no process file is left";
    for (PersistenceType type : kAllPersistenceTypes) {
        EXPECT_EQ(FileText(type), "[]") << PersistenceTypeName(type);
        EXPECT_TRUE(storage->GetAll().empty());
    }
    EXPECT_EQ(PathOf(PersistenceType::WorldObject), dir.Path() / "save_levels_1_WorldObject.json");
}

// Init() clears names that end in _process with an optional number, such as _process_12. A longer
// word such as _processed does not match and must survive. The stale record holds an object, so
// reading it would show in GetAll().
TEST_F(Storage, LeftoverProcessFilesAreDeletedAndNeverRead) {
    Make();
    const std::string stale = "[" + Record(1, Counter(5)) + "]";
    WriteText(dir / "save_levels_1_WorldObject_process.json", stale);
    WriteText(dir / "save_levels_1_WorldObject_process_12.json", stale);
    WriteText(dir / "save_levels_1_WorldObject_processed.json", stale);
    storage->Init();
    EXPECT_FALSE(std::filesystem::exists(dir / "save_levels_1_WorldObject_process.json"));
    EXPECT_FALSE(std::filesystem::exists(dir / "save_levels_1_WorldObject_process_12.json"));
    EXPECT_TRUE(std::filesystem::exists(dir / "save_levels_1_WorldObject_processed.json")) << "not a process file";
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[]");
    EXPECT_TRUE(storage->GetAll().empty());
}

TEST_F(Storage, AChangeOfAnAutoSaveTypeReachesTheDiskOffTheFrame) {
    Start();
    auto counter = Object(1)->Add<CounterPersistentComponent>();
    counter->SetValue(3);
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[]") << "the request only starts the write";
    Settle();
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[" + Record(1, Counter(3)) + "]");
    EXPECT_EQ(Writes(PersistenceType::WorldObject), 1);
    EXPECT_EQ(Writes(PersistenceType::Consumable), 0) << "only the changed type is rewritten";
}

struct CoalesceRow {
    std::string name;
    int changes;
};

class StorageCoalescing : public Storage, public ::testing::WithParamInterface<CoalesceRow> {};

// With five changes the first starts a write of 1, and the other four arrive while it runs and
// fold into one follow-up that writes 5. Hence two writes for two or more changes, and one for a
// single change.
TEST_P(StorageCoalescing, ChangesInOneFrameGiveOneWriteAndOneFollowUp) {
    Start();
    auto counter = Object(1)->Add<CounterPersistentComponent>();
    for (int i = 1; i <= GetParam().changes; ++i)
        counter->SetValue(i);
    Settle();
    EXPECT_EQ(Writes(PersistenceType::WorldObject), GetParam().changes == 1 ? 1 : 2);
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[" + Record(1, Counter(GetParam().changes)) + "]");
}

INSTANTIATE_TEST_SUITE_P(Storage, StorageCoalescing,
                         ::testing::Values(CoalesceRow{"one", 1}, CoalesceRow{"two", 2}, CoalesceRow{"five", 5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Storage, AnUnchangedValueRaisesNoWrite) {
    Start();
    auto counter = Object(1)->Add<CounterPersistentComponent>();
    // 0 is the value a new Counter already has. The count of no writes also shows that adding a
    // component raises no request by itself.
    counter->SetValue(0);
    Settle();
    EXPECT_EQ(Writes(PersistenceType::WorldObject), 0);
}

TEST_F(Storage, APausedStorageWritesNothing) {
    Make().SetPause(true);
    storage->Init();
    EXPECT_EQ(FileText(PersistenceType::Test), "[]") << "Init still creates missing files";
    auto counter = Object(1)->Add<CounterPersistentComponent>();
    auto manual = Object(2, PersistenceType::Test)->Add<CounterPersistentComponent>();
    counter->SetValue(1);
    manual->SetValue(1);
    storage->SaveAll();
    auto forced = storage->ForceSaveAsync();
    EXPECT_TRUE(forced.IsCompleted());
    Settle();
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[]");
    EXPECT_EQ(FileText(PersistenceType::Test), "[]");

    // The pause held back the writing but not the state: the values set meanwhile are still in
    // memory, and the next SaveAll() writes them.
    storage->SetPause(false);
    storage->SaveAll();
    EXPECT_EQ(FileText(PersistenceType::Test), "[" + Record(2, Counter(1), 8) + "]");
}

// Test is not an auto-save type, so neither the request nor Settle() reaches the disk. SaveAll()
// has written the file when it returns, ForceSaveAsync() when its task completes.
TEST_F(Storage, ANonAutoSaveTypeWaitsForAnExplicitSave) {
    Start();
    auto counter = Object(1, PersistenceType::Test)->Add<CounterPersistentComponent>();
    counter->SetValue(6);
    Settle();
    EXPECT_EQ(FileText(PersistenceType::Test), "[]");
    storage->SaveAll();
    EXPECT_EQ(FileText(PersistenceType::Test), "[" + Record(1, Counter(6), 8) + "]");

    counter->SetValue(7);
    auto forced = storage->ForceSaveAsync();
    StepUntilCompleted(forced);
    EXPECT_EQ(FileText(PersistenceType::Test), "[" + Record(1, Counter(7), 8) + "]");
}

// For an auto-save type with no write running or queued, SaveAll() writes nothing, so a field
// changed without a request stays in memory. ForceSaveAsync() is the call that stores such a
// change.
TEST_F(Storage, SaveAllLeavesIdleAutoSaveTypesToTheirOwnRequests) {
    Start();
    auto tutorial = Object(1)->Add<TutorialPersistentComponent>();
    tutorial->Step = 4; // a plain assignment raises no request
    storage->SaveAll();
    Settle();
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[]");
    EXPECT_EQ(CountLines(LogLevel::Warning, "ExitSave : _levels_1_WorldObject"), 0);
}

TEST_F(Storage, SaveAllDuringARunningWriteWritesTheNewestState) {
    Start();
    auto counter = Object(1)->Add<CounterPersistentComponent>();
    counter->SetValue(1); // the write of 1 starts
    counter->SetValue(2); // queued as a follow-up
    storage->SaveAll();   // writes 2 at once
    // The file is read without a loop step in between, which shows that SaveAll() wrote it before
    // returning.
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[" + Record(1, Counter(2)) + "]");
    EXPECT_EQ(CountLines(LogLevel::Warning, "ExitSave : _levels_1_WorldObject"), 1);
    Settle();
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[" + Record(1, Counter(2)) + "]")
        << "the older asynchronous write never replaces the newer file";
    EXPECT_EQ(Writes(PersistenceType::WorldObject), 1) << "the synchronous save made the follow-up needless";
}

// The running write took its state before Step changed, so waiting for it alone would store Step
// 0. The forced save has to wait and then write once more to bring Step 9 to disk.
TEST_F(Storage, ForcedSaveWaitsForTheRunningWriteAndWritesTheCurrentState) {
    Start();
    auto object = Object(1);
    auto counter = object->Add<CounterPersistentComponent>();
    auto tutorial = object->Add<TutorialPersistentComponent>();
    counter->SetValue(1); // a write is now running with Step 0
    tutorial->Step = 9;   // changed without a request
    auto forced = storage->ForceSaveAsync();
    EXPECT_FALSE(forced.IsCompleted());
    ASSERT_TRUE(StepUntilCompleted(forced));
    forced.GetResult();
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[" + Record(1, Counter(1) + "," + Tutorial(9)) + "]");
}

TEST_F(Storage, ForcedSaveOfIdleTypesCompletesWithEveryFileWritten) {
    Start();
    auto tutorial = Object(1, PersistenceType::Quest)->Add<TutorialPersistentComponent>();
    tutorial->Step = 2;
    auto forced = storage->ForceSaveAsync();
    ASSERT_TRUE(StepUntilCompleted(forced));
    EXPECT_EQ(FileText(PersistenceType::Quest), "[" + Record(1, Tutorial(2), 4) + "]");
}

// Object 2 is added before object 1, so the check on all[0] tells insertion order from order by
// id. Clear() empties the storage before the second Init(), so the objects come from the file.
TEST_F(Storage, WhatWasSavedIsReadBackInOrder) {
    Start();
    Object(2)->Add<CounterPersistentComponent>()->SetValue(20);
    Object(1)->Add<CounterPersistentComponent>()->SetValue(10);
    Settle();
    storage->Clear();
    storage->Init();
    auto all = storage->GetAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Id()->ToString(), GuidText(2));
    EXPECT_EQ(all[1]->First<CounterPersistentComponent>()->Value(), 10);

    all[1]->First<CounterPersistentComponent>()->SetValue(11); // read objects are observed
    Settle();
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[" + Record(2, Counter(20)) + "," + Record(1, Counter(11)) + "]");
}

// The test keeps its counter after Clear(), so a request can come from an object the storage has
// let go. The ending is changed before the second Init(), and the file under the old ending is
// checked by its literal name.
TEST_F(Storage, ObjectsOfAClearedStorageNoLongerWrite) {
    Start();
    auto counter = Object(1)->Add<CounterPersistentComponent>();
    storage->Clear();
    EXPECT_THROW(storage->Get(PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::WorldObject)),
                 Engine::InvalidOperationException);
    storage->SetFileNameEnding("_2");
    storage->Init();
    counter->SetValue(5);
    Settle();
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[]");
    EXPECT_EQ(ReadText(dir / "save_levels_1_WorldObject.json"), "[]");
}

// Cleared keeps the storage object alive but empty; Destroyed frees it while the worker may still
// be busy with its write.
enum class Ending { Cleared, Destroyed };

struct HandedOffRow {
    std::string name;
    Ending ending;
};

class StorageEndedDuringAWrite : public Storage, public ::testing::WithParamInterface<HandedOffRow> {
protected:
    bool AnyProcessFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().filename().string().find("_process") != std::string::npos)
                return true;
        return false;
    }
};

// A level switch clears the level storage, and the end of a run destroys it, while a write may
// still run on the worker: that write completes, and nothing of the ended storage writes again.
TEST_P(StorageEndedDuringAWrite, TheHandedOffWriteCompletesWhole) {
    Start();
    auto counter = Object(1)->Add<CounterPersistentComponent>();
    counter->SetValue(7);
    if (GetParam().ending == Ending::Cleared)
        storage->Clear();
    else
        storage.reset();
    const std::string expected = "[" + Record(1, Counter(7)) + "]";
    const auto main = dir / "save_levels_1_WorldObject.json";
    // Both conditions are needed. The process file may not exist yet at the first look, and its
    // absence alone would then end the wait too early.
    EXPECT_TRUE(::Tarnvale::Testing::StepWhile(loop, [&] { return AnyProcessFile() || ReadText(main) != expected; }))
        << "the write handed to the worker before the end reaches the main file";
    EXPECT_FALSE(AnyProcessFile()) << "no process file is left behind";
    // The write resumes on this loop once the worker is done with it: let it, or its frame would
    // outlive the test.
    StepWhile([] { return !Engine::ThreadPool::Shared().IsIdle(); });
    loop.Step(3);

    // The test's pointer keeps the counter alive past the end of its storage, so this request must
    // not reach a storage that is gone.
    counter->SetValue(9);
    loop.Step(3);
    EXPECT_EQ(ReadText(main), expected) << "a request after the end writes nothing";

    Start();
    auto read = storage->Get(PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::WorldObject));
    ASSERT_NE(read, nullptr);
    auto component = read->First<CounterPersistentComponent>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->Value(), 7) << "a fresh storage reads what was written";
}

INSTANTIATE_TEST_SUITE_P(Storage, StorageEndedDuringAWrite,
                         ::testing::Values(HandedOffRow{"cleared", Ending::Cleared},
                                           HandedOffRow{"destroyed", Ending::Destroyed}),
                         [](const auto& info) { return info.param.name; });

// Removal must end the observation of the object's components, since the test still holds the
// counter and changes it.
TEST_F(Storage, ARemovedObjectNoLongerWrites) {
    Start();
    auto counter = Object(1)->Add<CounterPersistentComponent>();
    storage->Remove(PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::WorldObject));
    counter->SetValue(5);
    Settle();
    EXPECT_EQ(Writes(PersistenceType::WorldObject), 0);
    EXPECT_EQ(storage->Get(PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::WorldObject)), nullptr);
}

// The second object has the same id. Add() keeps the first and does not observe the second, so a
// change to its counter raises no write.
TEST_F(Storage, AddingAHeldIdKeepsTheHeldObject) {
    Start();
    auto held = Object(1);
    auto other = std::make_shared<PersistentObject>(PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::WorldObject));
    auto counter = other->Add<CounterPersistentComponent>();
    storage->Add(other);
    EXPECT_EQ(storage->Get(*other->Id()), held);
    counter->SetValue(3);
    Settle();
    EXPECT_EQ(Writes(PersistenceType::WorldObject), 0);
}

// The same guid under another type is another entry, so the second look-up gives null.
TEST_F(Storage, LookUpsUseTheTypeOfTheId) {
    Start();
    Object(1, PersistenceType::Quest);
    EXPECT_NE(storage->Get(PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::Quest)), nullptr);
    EXPECT_EQ(storage->Get(PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::WorldObject)), nullptr);
}

TEST_F(Storage, OperationsBeforeInitFail) {
    Make();
    const auto id = PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::WorldObject);
    // ADD_FAILURE() neither throws nor returns, so a call that wrongly succeeds is reported and
    // the loop still tries the remaining ones.
    for (auto call : std::vector<std::function<void()>>{
             [&] { storage->Add(std::make_shared<PersistentObject>(id)); }, [&] { storage->Get(id); },
             [&] { storage->GetAll(); }}) {
        try {
            call();
            ADD_FAILURE() << "expected Not Loaded";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Not Loaded");
        }
    }
    storage->SaveAll(); // does nothing
    EXPECT_FALSE(std::filesystem::exists(PathOf(PersistenceType::WorldObject)));
}

struct CorruptRow {
    std::string name;
    std::string content;
};

class StorageCorruptFile : public Storage, public ::testing::WithParamInterface<CorruptRow> {};

// A good Quest file lies beside the bad one to show that the damage stays within its type. The
// copy must equal the bad content exactly, and the main file must be a usable empty array again,
// so that the save at the end works as on a new file.
TEST_P(StorageCorruptFile, IsKeptAsideAndTheTypeStartsEmpty) {
    Make();
    const auto path = PathOf(PersistenceType::WorldObject);
    WriteText(path, GetParam().content);
    WriteText(PathOf(PersistenceType::Quest), "[" + Record(3, Counter(3), 4) + "]");
    storage->Init();
    auto corrupt = path;
    corrupt += ".corrupt";
    EXPECT_EQ(ReadText(corrupt), GetParam().content);
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[]");
    EXPECT_TRUE(log.Contains(LogLevel::Error, corrupt.string()));
    EXPECT_EQ(storage->GetAll().size(), 1u) << "the other types load";
    EXPECT_TRUE(storage->IsLoaded());

    Object(1)->Add<CounterPersistentComponent>()->SetValue(1);
    Settle();
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[" + Record(1, Counter(1)) + "]");
}

// Covers text that fails to parse and JSON that parses but is not an array, such as 17. The
// garbage row passes its length of 9 because the text begins with a zero byte, at which the
// constructor without a length would stop. deep_nesting opens 20000 arrays and closes none.
INSTANTIATE_TEST_SUITE_P(Storage, StorageCorruptFile,
                         ::testing::Values(CorruptRow{"truncated", R"([{"I":"0e4c7a52-19b3)"},
                                           CorruptRow{"object", R"({"I":"x"})"}, CorruptRow{"number", "17"},
                                           CorruptRow{"garbage", std::string("\x00\x01garbage", 9)},
                                           CorruptRow{"deep_nesting", std::string(20000, '[')},
                                           CorruptRow{"trailing_text", "[] x"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Storage, EmptyOrNullFilesReadAsNoObjects) {
    Make();
    WriteText(PathOf(PersistenceType::WorldObject), "");
    WriteText(PathOf(PersistenceType::Quest), "null");
    storage->Init();
    EXPECT_TRUE(storage->GetAll().empty());
    EXPECT_FALSE(log.Contains(LogLevel::Error, ".corrupt"));
}

TEST_F(Storage, SkippedObjectsAreCountedInOneError) {
    Make();
    const auto path = PathOf(PersistenceType::WorldObject);
    // The null entry and the record without a usable id are the two that get counted; the good
    // record between them must still load.
    WriteText(path, "[null," + Record(1, Counter(1)) + R"(,{"I":"","P":1,"C":[]}])");
    storage->Init();
    EXPECT_EQ(storage->GetAll().size(), 1u);
    EXPECT_EQ(CountLines(LogLevel::Error, "[Persistence] Read - Found 2 null objects in loaded data from path: " +
                                              path.string() + ". These objects will be skipped."),
              1);
}

// A write goes to a process file first and reaches the main file only if that worked, so a failure
// costs nothing that was already saved.
TEST_F(Storage, AFailedWriteLeavesTheMainFileAsItWas) {
    Make();
    const std::string before = "[" + Record(1, Counter(1)) + "]";
    WriteText(PathOf(PersistenceType::WorldObject), before);
    storage->Init();
    // Folders where the process files would go make every write fail.
    std::vector<std::filesystem::path> blockers;
    // The folders are made after Init(), because Init() clears leftover process files by name. A
    // file cannot be created where a folder of that name stands, and the twenty numbers cover the
    // attempts made here.
    for (int n = 1; n <= 20; ++n)
        blockers.push_back(dir / ("save_levels_1_WorldObject_process_" + std::to_string(n) + ".json"));
    for (const auto& blocker : blockers)
        std::filesystem::create_directory(blocker);
    auto counter = storage->GetAll().at(0)->First<CounterPersistentComponent>();
    counter->SetValue(2);
    Settle();
    storage->SaveAll();
    EXPECT_EQ(FileText(PersistenceType::WorldObject), before);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot create"));

    for (const auto& blocker : blockers)
        std::filesystem::remove(blocker);
    // SaveAll() passes over an idle auto-save type, whereas a forced save writes the value kept in
    // memory whether or not a request is pending.
    auto forced = storage->ForceSaveAsync();
    StepUntilCompleted(forced);
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[" + Record(1, Counter(2)) + "]") << "the next save writes again";
}

// _levels is the file name postfix, _1 the ending and _WorldObject the type, joined as in the file
// name.
TEST_F(Storage, SynchronousSaveLogsPostfixEndingAndType) {
    Start(Testing::TestData({PersistenceType::WorldObject}));
    Object(1)->Add<CounterPersistentComponent>()->SetValue(1);
    storage->SaveAll();
    EXPECT_EQ(CountLines(LogLevel::Warning, "ExitSave : _levels_1_WorldObject"), 1);
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[" + Record(1, Counter(1)) + "]");
}

TEST_F(Storage, ATypeMissingFromTheLayoutFailsOnlyItsOwnSaves) {
    // Lists every type except Quest, with auto-save off, so that SaveAll() does the writing and
    // meets the missing entry on its way.
    std::vector<PersistenceDataInfo> infos;
    for (PersistenceType type : kAllPersistenceTypes)
        if (type != PersistenceType::Quest)
            infos.push_back({type, false});
    Start(std::make_shared<PersistenceData>("save", "json", PersistentComponentRegistry::kGameNamespace, infos));
    Object(1, PersistenceType::Quest)->Add<CounterPersistentComponent>()->SetValue(1);
    Object(2)->Add<CounterPersistentComponent>()->SetValue(2);
    // The failure for Quest leaves its file at the [] from Init() and must not keep WorldObject
    // from being written.
    storage->SaveAll();
    EXPECT_EQ(FileText(PersistenceType::Quest), "[]");
    EXPECT_EQ(FileText(PersistenceType::WorldObject), "[" + Record(2, Counter(2)) + "]");
}

// Both a request and an explicit save follow Reset(), since either would bring the file back if
// saving had not ended.
TEST_F(Storage, ResetDeletesTheFilesAndEndsSaving) {
    Start();
    auto counter = Object(1)->Add<CounterPersistentComponent>();
    storage->Reset();
    counter->SetValue(1);
    storage->SaveAll();
    Settle();
    EXPECT_FALSE(std::filesystem::exists(PathOf(PersistenceType::WorldObject)));
}

} // namespace
} // namespace Tarnvale::Persistence
