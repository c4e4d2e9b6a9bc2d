/*
 * Tests how the storage takes over the old game's gzip save files and writes such files again. A
 * test puts an old file at the live path and starts the storage, which moves the file to the stash
 * path; its objects then migrate into the current JSON files when they are asked for. An
 * unreadable file must be logged and set aside without stopping the start. Writes finish on a
 * frame loop that the fixture steps by hand, so a test settles them before it reads the files.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/persistence/legacy/Gzip.h"
#include "game/persistence/legacy/OldSaveFile.h"
#include "tests/game/persistence/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/SettleWrites.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Persistence {
namespace {

using namespace CatalogueTesting;
namespace fs = std::filesystem;

// Binary mode keeps gzip bytes unchanged. A file that cannot be opened gives a marker text, so a
// failed compare does not look like an empty file.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces earlier content. The stream closes on return, so a reader that follows sees the whole
// text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

/// Compresses `text` into `path` with the system's gzip tool, as the old game wrote its files.
void GzipWithTool(const std::string& text, const fs::path& path) {
    // The text goes through a file beside the target, not through the command line, so the quotes
    // in the JSON need no escaping.
    const fs::path plain = path.string() + ".txt";
    WriteText(plain, text);
    // The option -n leaves the name and time out of the gzip header, and -c writes to standard
    // output so that the target can have any name.
    const std::string command = "gzip -c -n '" + plain.string() + "' > '" + path.string() + "'";
    // ASSERT needs a function that returns void, and on failure it leaves this helper only, not
    // the calling test.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    fs::remove(plain);
}

std::string GunzipWithTool(const fs::path& path) {
    const fs::path plain = path.string() + ".out";
    const std::string command = "gzip -dc '" + path.string() + "' > '" + plain.string() + "'";
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string text = ReadText(plain);
    fs::remove(plain);
    return text;
}

// Old records have no P member, so the save type has to come from the id that the caller asks
// with.
std::string OldRecord(int n, const std::string& components) {
    return R"({"I":")" + Guid(n) + R"(","C":[)" + components + "]}";
}

// The step is what varies, so a test can tell from it which copy of an object was read.
std::string Tutorial(int step) {
    return R"({"N":"Tutorial","C":{"Step":)" + std::to_string(step) + R"(,"Progress":1}})";
}

PersistenceId IdOf(int n, PersistenceType type = PersistenceType::WorldObject) {
    return PersistenceId::CreateWithGuidString(Guid(n), type);
}

/// A level storage ("_levels", "_1": old file save_levels_0.gz) on a frame loop of its own,
/// every type auto-save.
class OldSaveFileFixture : public ::testing::Test {
protected:
    // The order matters: pending writes finish first, then the storage goes, and the loop makes
    // one more step while it and the folder still exist.
    void TearDown() override {
        Settle();
        storage.reset();
        loop.Step(1);
    }

    // Serves as a restart too: a running storage is settled and dropped first, so the new one
    // knows only what is on disk.
    LocalPersistenceStorageService& Start(std::string ending = "_1") {
        Settle();
        storage.reset();
        std::vector<PersistenceDataInfo> infos;
        for (PersistenceType type : kAllPersistenceTypes)
            infos.push_back({type, true});
        auto layout = std::make_shared<PersistenceData>("save", "json", PersistentComponentRegistry::kGameNamespace, infos);
        storage = std::make_unique<LocalPersistenceStorageService>(layout, dir.Path(),
                                                                   PersistentObjectJsonConverter::Modules{GameRegistry()});
        // Postfix and ending select the files, so both are set before Init.
        storage->SetFileNamePostfix("_levels");
        storage->SetFileNameEnding(std::move(ending));
        storage->Init();
        return *storage;
    }

    void Settle() {
        if (!storage)
            return;
        Tarnvale::Testing::SettleWrites(loop, [&] { return storage->IsSaving(); });
    }

    fs::path Live() const { return dir.Path() / "save_levels_0.gz"; }
    fs::path Stash() const { return dir.Path() / "save_levels_0_old.gz"; }

    // Members are destroyed in reverse order, so the folder, the loop and the log outlive the
    // storage declared after them.
    Tarnvale::Testing::TempDir dir;
    Tarnvale::Testing::LoopStepper loop;
    Tarnvale::Testing::LogCapture log;
    std::unique_ptr<LocalPersistenceStorageService> storage;
};

TEST_F(OldSaveFileFixture, OldObjectsMoveIntoTheCurrentFilesOnFirstGet) {
    // Gone is a name the registry does not know; it shows that one unknown component does not cost
    // the object its others.
    GzipWithTool("[" + OldRecord(1, Tutorial(4) + R"(,{"N":"Gone","C":{}})") + "]", Live());
    // Read before Start moves the file away, to show later that the stash holds the same bytes.
    const std::string packed = ReadText(Live());
    Start();
    EXPECT_FALSE(fs::exists(Live()));
    EXPECT_EQ(ReadText(Stash()), packed);

    auto object = storage->Get(IdOf(1));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Id()->PersistenceType(), PersistenceType::WorldObject) << "the caller's id and type";
    ASSERT_EQ(object->Bindings().size(), 1u) << "the unknown class is dropped";
    EXPECT_EQ(object->First<TutorialPersistentComponent>()->Step(), 4);
    // Compares pointers: the second Get must return the same object, not another one built from
    // the old file.
    EXPECT_EQ(storage->Get(IdOf(1)), object) << "the next Get finds it in the current list";
    Settle();
    EXPECT_EQ(ReadText(storage->MainFilePath(PersistenceType::WorldObject)),
              R"([{"I":")" + Guid(1) + R"(","P":1,"C":[{"N":"Tutorial","C":{"Step":4,"Progress":1}}]}])");

    Start();
    EXPECT_EQ(storage->Get(IdOf(1))->First<TutorialPersistentComponent>()->Step(), 4) << "read from the new format";
    EXPECT_EQ(ReadText(Stash()), packed) << "the stash is not read again";
}

TEST_F(OldSaveFileFixture, AStaleOldObjectNeverReplacesTheCurrentOne) {
    // The same GUID stands in both files, with step 9 in the current one and step 4 in the old
    // one, so the step shows which copy won.
    WriteText(dir.Path() / "save_levels_1_WorldObject.json",
              R"([{"I":")" + Guid(1) + R"(","P":1,"C":[)" + Tutorial(9) + "]}]");
    GzipWithTool("[" + OldRecord(1, Tutorial(4)) + "]", Live());
    Start();
    EXPECT_EQ(storage->Get(IdOf(1))->First<TutorialPersistentComponent>()->Step(), 9);
    storage->Remove(IdOf(1));
    EXPECT_EQ(storage->Get(IdOf(1)), nullptr) << "the stale copy was dropped, not kept for later";
}

TEST_F(OldSaveFileFixture, OldObjectsStayWithTheLevelTheirFileBelongsTo) {
    GzipWithTool("[" + OldRecord(1, Tutorial(4)) + "," + OldRecord(2, Tutorial(5)) + "]", Live());
    Start();
    // Only object 1 migrates here. Object 2 stays behind in the old data, and the rest of the test
    // follows it.
    EXPECT_TRUE(storage->Get(IdOf(1)));
    // A level change on a live storage is Clear, then the new ending, then Init. The same storage
    // is kept, so object 2 must be withheld on _4 and offered again on _1.
    storage->Clear();
    storage->SetFileNameEnding("_4");
    storage->Init();
    EXPECT_EQ(storage->Get(IdOf(2)), nullptr) << "no migration into another level's files";
    storage->Clear();
    storage->SetFileNameEnding("_1");
    storage->Init();
    ASSERT_TRUE(storage->Get(IdOf(2))) << "back on its own level it still migrates";
    EXPECT_EQ(storage->Get(IdOf(2))->First<TutorialPersistentComponent>()->Step(), 5);
}

TEST_F(OldSaveFileFixture, ANewerOldFileReplacesAnOlderStash) {
    // Any text will do, since this stash is to be overwritten and not read.
    WriteText(Stash(), "older stash");
    // An empty list is a valid old file, so it is stashed and not refused.
    GzipWithTool("[]", Live());
    const std::string packed = ReadText(Live());
    Start();
    EXPECT_EQ(ReadText(Stash()), packed);
}

TEST_F(OldSaveFileFixture, SavedOldFileBringsTheStateBackOnANewInstall) {
    Start();
    auto object = std::make_shared<PersistentObject>(IdOf(3, PersistenceType::Health));
    storage->Add(object);
    auto health = object->Add<HealthPersistentComponent>();
    health->SetHealth(12.5f);
    // MaxShield stays 0, for which the current format drops both shield members. The old format
    // writes them all the same, as the expected text shows.
    health->ShieldPoints = 2;
    EXPECT_FALSE(storage->IsThereOldFile());
    storage->SaveOldFile();
    EXPECT_TRUE(storage->IsThereOldFile());
    EXPECT_EQ(GunzipWithTool(Live()),
              "[" + OldRecord(3, R"({"N":"Health","C":{"V":12.5,"ShieldPoints":2.0,"MaxShield":0.0}})") + "]")
        << "no save type, and the shield members always written";

    Settle();
    // Deleting the JSON files leaves only the old file, as on a new install. The writes are
    // settled and the storage is gone by then, so no late write can bring a file back.
    storage.reset();
    for (PersistenceType type : kAllPersistenceTypes)
        fs::remove(dir.Path() / ("save_levels_1_" + PersistenceTypeName(type) + ".json"));
    Start();
    // The old record carries no type, so the id used here supplies Health.
    auto back = storage->Get(IdOf(3, PersistenceType::Health));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->First<HealthPersistentComponent>()->Health(), 12.5f);
    EXPECT_EQ(back->First<HealthPersistentComponent>()->ShieldPoints, 2.0f);
}

// --- files refused ----------------------------------------------------------------------------

struct RefusedRow {
    std::string name;
    // Puts an unreadable file at the given path before the storage starts.
    std::function<void(const fs::path&)> make;
};

void PrintTo(const RefusedRow& row, std::ostream* os) {
    *os << row.name;
}

// The fixture already derives from Test, so WithParamInterface adds just the parameter;
// TestWithParam would bring in a second Test base.
class OldSaveFileRefused : public OldSaveFileFixture, public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(OldSaveFileRefused, IsLoggedAndKeptAsideWhileTheStorageStarts) {
    GetParam().make(Live());
    ASSERT_NO_THROW(Start());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Old save file refused: " + Live().string()));
    EXPECT_FALSE(fs::exists(Live()));
    // The file is renamed rather than deleted, so its content is kept while the live path is free.
    EXPECT_TRUE(fs::exists(Live().string() + ".corrupt"));
    // Nothing is salvaged from a refused file: the row component_without_members does name object
    // 1, yet Get finds nothing.
    EXPECT_EQ(storage->Get(IdOf(1)), nullptr);
    // The storage must still accept and return new objects after the refusal, even under an id
    // that the bad file held.
    auto object = std::make_shared<PersistentObject>(IdOf(1));
    storage->Add(object);
    EXPECT_EQ(storage->Get(IdOf(1)), object);
}

// The rows fail at different stages: unpacking, parsing, the outer list, the id, the component's
// members and the size limit.
INSTANTIATE_TEST_SUITE_P(
    OldSaveFile, OldSaveFileRefused,
    ::testing::Values(RefusedRow{"not_gzip", [](const fs::path& p) { WriteText(p, "[{\"I\":\"plain text\"}]"); }},
                      RefusedRow{"truncated",
                                 [](const fs::path& p) {
                                     GzipWithTool("[" + OldRecord(1, Tutorial(4)) + "]", p);
                                     const std::string packed = ReadText(p);
                                     // Half of the bytes keep the gzip header but lose the end of
                                     // the stream, with its checksum and length.
                                     WriteText(p, packed.substr(0, packed.size() / 2));
                                 }},
                      RefusedRow{"not_json", [](const fs::path& p) { GzipWithTool("[{\"I\":", p); }},
                      RefusedRow{"not_a_list", [](const fs::path& p) { GzipWithTool("{\"I\":\"x\"}", p); }},
                      RefusedRow{"id_not_text", [](const fs::path& p) { GzipWithTool(R"([{"I":5,"C":[]}])", p); }},
                      RefusedRow{"component_without_members",
                                 [](const fs::path& p) { GzipWithTool("[" + OldRecord(1, R"({"N":"Tutorial"})") + "]", p); }},
                      RefusedRow{"oversized",
                                 [](const fs::path& p) {
                                     // One byte over the limit. Zeros pack very well, so the file
                                     // itself is small and the limit has to be applied to the
                                     // unpacked size. The pipe avoids building the text in the
                                     // test's memory.
                                     const std::string command = "head -c " + std::to_string(Gzip::kMaxTextBytes + 1) +
                                                                 " /dev/zero | gzip -c > '" + p.string() + "'";
                                     ASSERT_EQ(std::system(command.c_str()), 0);
                                 }}),
    [](const auto& info) { return info.param.name; });

// --- file names -------------------------------------------------------------------------------

struct PathRow {
    std::string name;
    std::string postfix;
    std::string ending;
    std::string live;
    std::string stash;
};

void PrintTo(const PathRow& row, std::ostream* os) {
    *os << row.name;
}

class OldSaveFilePaths : public ::testing::TestWithParam<PathRow> {};

TEST_P(OldSaveFilePaths, MapTheFirstTwoLevelEndings) {
    const auto& row = GetParam();
    EXPECT_EQ(OldSaveFile::LivePath("data", row.postfix, row.ending), fs::path("data") / row.live);
    EXPECT_EQ(OldSaveFile::StashPath("data", row.postfix, row.ending), fs::path("data") / row.stash);
}

// Endings _1 and _2 map to 0 and 1, one lower, while _3 keeps its number, so plain subtraction
// would be wrong. An empty ending adds nothing to the name, and the stash name differs from the
// live one only by _old before the extension.
INSTANTIATE_TEST_SUITE_P(
    OldSaveFile, OldSaveFilePaths,
    ::testing::Values(PathRow{"shared", "_shared", "", "save_shared.gz", "save_shared_old.gz"},
                      PathRow{"first_level", "_levels", "_1", "save_levels_0.gz", "save_levels_0_old.gz"},
                      PathRow{"second_level", "_levels", "_2", "save_levels_1.gz", "save_levels_1_old.gz"},
                      PathRow{"third_level", "_levels", "_3", "save_levels_3.gz", "save_levels_3_old.gz"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Persistence
