/*
 * Checks that the game still starts when its stored files are broken. The fixture plays one
 * scripted run to fill a base folder, and each test works on a copy of it, so damage never reaches
 * the base. One suite breaks a single known value and checks the fallback amount, the log and the
 * copy kept aside; the other lets SaveFuzzer choose files and kinds of damage from a case seed.
 * Both start the game through PlayHeadless and judge it by the exit code and the captured log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppHost.h"
#include "app/ScriptFile.h"
#include "app/game/TarnvaleGame.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#ifndef TARN_SOURCE_DIR
// Used when the build defines no source folder; the script paths are then relative to the working
// directory.
#define TARN_SOURCE_DIR "."
#endif

// Start-ups over damaged data folders: a storage written by a real scripted run of Level_1, then
// damaged by hand (the hard-currency record) or by a seeded fuzzer (one to three files). Every
// start must reach the running level.
namespace Tarnvale::App {
namespace {

namespace fs = std::filesystem;
using FuzzJson = nlohmann::ordered_json;

const fs::path& DamagedScripts() {
    static const fs::path dir = fs::path(TARN_SOURCE_DIR) / "tests/app/scripts/damaged";
    return dir;
}

std::string ReadWhole(const fs::path& path) {
    // Binary mode in both helpers keeps the bytes exact, which the comparison with the .corrupt
    // copy relies on. A file that can't be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

struct HeadlessRun {
    int code = -1;
    std::vector<Testing::LogCapture::Line> lines;

    bool Logged(const std::string& text) const {
        for (const auto& line : lines)
            if (line.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    /// The warnings and errors, and the last lines, for a failure's message.
    std::string Tail() const {
        std::string out;
        for (const auto& line : lines)
            if (line.level >= Engine::LogLevel::Error)
                out += "  " + line.text.substr(0, 400) + "\n";
        // The comparison comes before the subtraction because size() is unsigned: 20 lines start
        // at 12, while 5 lines start at 0 instead of wrapping round.
        const std::size_t from = lines.size() > 8 ? lines.size() - 8 : 0;
        out += "  last lines:\n";
        for (std::size_t i = from; i < lines.size(); ++i)
            out += "  " + lines[i].text.substr(0, 400) + "\n";
        return out;
    }
};

HeadlessRun PlayHeadless(const fs::path& data, ScriptFile script) {
    // The capture is made before the host, so it covers start-up. The inner block destroys the
    // game and then the host before the lines are copied, so messages from shutdown are included
    // too.
    Testing::LogCapture log;
    AppOptions options;
    options.Headless = true;
    options.DataDir = data;
    HeadlessRun run;
    {
        AppHost host(options, std::move(script));
        TarnvaleGame game;
        run.code = host.Run(game);
    }
    run.lines = log.Lines();
    return run;
}

/// Waits for any level to run, checks `expect` there (script steps), then plays a few frames.
ScriptFile StartScript(const std::string& expect = {}) {
    // The opening text ends with a comma, so `expect` must be one or more complete steps without a
    // trailing comma of its own. Left empty, the closing wait simply follows the first one.
    std::string text = R"({"seed": 1, "utc": "2027-03-01T09:00:00Z", "steps": [
        {"wait": {"until": {"log": "loaded and running"}, "timeout": 30}},)";
    if (!expect.empty())
        text += expect + ",";
    text += R"({"wait": {"frames": 20}}]})";
    return ScriptFile::Parse(text, "DamagedStart");
}

/// The data folder of one scripted Level_1 run, made once per test program.
class DamagedSaves : public ::testing::Test {
protected:
    // GoogleTest calls this before the first test of each suite built on the fixture, and the
    // matching teardown after its last. The consent file has to exist before the run starts,
    // because the host reads this folder as its data.
    static void SetUpTestSuite() {
        _base = std::make_unique<Testing::TempDir>();
        fs::create_directories(_base->Path() / "sdk");
        WriteWhole(_base->Path() / "sdk/consent_state.json", R"({"consent_given": true})");
        HeadlessRun run = PlayHeadless(_base->Path(), ScriptFile::Load(DamagedScripts() / "Level_1_SavedValues.script.json"));
        ASSERT_EQ(run.code, 0) << run.Tail();
    }
    static void TearDownTestSuite() { _base.reset(); }

    void SetUp() override {
        ASSERT_TRUE(_base);
        fs::copy(_base->Path(), data.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    static const fs::path& Base() { return _base->Path(); }

    Testing::TempDir data;

private:
    static inline std::unique_ptr<Testing::TempDir> _base;
};

// --- The hard-currency record

struct HardCurrencyRow {
    const char* name;
    // The damaged value of "V", as JSON text.
    const char* value;
};

class DamagedHardCurrency : public DamagedSaves, public ::testing::WithParamInterface<HardCurrencyRow> {};

TEST_P(DamagedHardCurrency, StartsTheLevelWithCrystalsAtTheirInitialAmountAndKeepsTheFileAside) {
    const fs::path file = data.Path() / "save_shared_Consumable.json";
    // The ordered JSON type keeps the members in file order, so apart from whitespace the
    // rewritten file differs only in the damaged value.
    FuzzJson records = FuzzJson::parse(ReadWhole(file));
    ASSERT_TRUE(records.is_array() && !records.empty());
    const std::string id = records[0]["I"].get<std::string>();
    ASSERT_EQ(records[0]["C"][0]["N"], "ObservableValue");
    const std::string value = GetParam().value;
    // "absent" is a marker and not JSON, so it must be caught before the parse. It removes the
    // member, whereas the "null" row keeps the member with a null value.
    if (value == "absent")
        records[0]["C"][0]["C"].erase("V");
    else
        records[0]["C"][0]["C"]["V"] = FuzzJson::parse(value);
    const std::string damaged = records.dump();
    WriteWhole(file, damaged);

    // The Level_1 run gave 7 Crystals over the initial 5: the damaged record must not keep them.
    const HeadlessRun run = PlayHeadless(data.Path(), StartScript(R"({"expect": {"consumable": "Crystals", "equals": 5}})"));

    EXPECT_EQ(run.code, 0) << run.Tail();
    EXPECT_FALSE(run.Logged("Start-up failed")) << run.Tail();
    // The message has to name the file, the object's id and the member, so that a skipped
    // component can be traced to its record.
    EXPECT_TRUE(run.Logged("save_shared_Consumable.json: object " + id + ", component ObservableValue, member V: "))
        << run.Tail();
    ASSERT_TRUE(fs::exists(data.Path() / "save_shared_Consumable.json.corrupt"));
    EXPECT_EQ(ReadWhole(data.Path() / "save_shared_Consumable.json.corrupt"), damaged);
    EXPECT_FALSE(fs::exists(data.Path() / "save_shared_Consumable.json.corrupt.2")) << "one copy per damaged file";
    // The start wrote the fresh amount back, so the next start reads it without a skip.
    EXPECT_NE(ReadWhole(file), damaged);
    // A second start over the same folder, with nothing damaged in between, shows that the first
    // one left a readable file.
    const HeadlessRun again = PlayHeadless(data.Path(), StartScript(R"({"expect": {"consumable": "Crystals", "equals": 5}})"));
    EXPECT_EQ(again.code, 0) << again.Tail();
    EXPECT_FALSE(again.Logged("the component is skipped")) << again.Tail();
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedHardCurrency,
    ::testing::Values(HardCurrencyRow{"changed_cipher_text", R"("dvMWjuuNXVUJ5TunBm1BgA==")"},
                      HardCurrencyRow{"null", "null"}, HardCurrencyRow{"absent", "absent"},
                      HardCurrencyRow{"not_base64", R"("12 Crystals")"}, HardCurrencyRow{"plain_number", "12"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Seeded fuzzing

/// Damages one to three files of a data folder, each in one of the ways a phone's storage, an old
/// build or a curious player might, and says what it did.
class SaveFuzzer {
public:
    explicit SaveFuzzer(std::uint64_t seed) : _random(seed) {}

    std::string Damage(const fs::path& folder) {
        std::vector<fs::path> files;
        std::vector<double> weights;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            const std::string name = entry.path().filename().string();
            files.push_back(entry.path());
            // The save files that hold something get most of the damage.
            const bool save = name.rfind("save_", 0) == 0;
            // Two bytes is the size of an empty list or object. With one filled save, one empty
            // save and one other file, the weights are 6, 1 and 1.5, so the filled one is picked
            // first about 71% of the time.
            weights.push_back(save ? (fs::file_size(entry.path()) > 2 ? 6.0 : 1.0) : 1.5);
        }
        std::string what;
        const int count = 1 + static_cast<int>(_random() % 3);
        for (int i = 0; i < count && !files.empty(); ++i) {
            std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
            const std::size_t at = pick(_random);
            what += (what.empty() ? "" : "; ") + fs::relative(files[at], folder).string() + ": " + DamageFile(files[at]);
            // Both lists lose the same index, which keeps each weight beside its file and means no
            // file is damaged twice in one case. The loop ends early when the folder has fewer
            // files than `count`.
            files.erase(files.begin() + static_cast<std::ptrdiff_t>(at));
            weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return what;
    }

private:
    enum class Kind { Truncate, Bytes, TypeSwap, Null, Number, Deep, Duplicate, Text, Count };

    // Gives 0 to n - 1. Zero is answered apart to avoid a modulo by zero, so a caller that indexes
    // with the result must first know its list isn't empty.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(_random() % n); }

    std::string DamageFile(const fs::path& path) {
        std::string text = ReadWhole(path);
        const auto kind = static_cast<Kind>(Below(static_cast<std::size_t>(Kind::Count)));
        std::string what;
        // The other kinds need a parsed document, so a file that isn't JSON gets changed bytes
        // whichever of them was drawn.
        if (kind == Kind::Truncate || kind == Kind::Bytes || !IsJson(text))
            what = kind == Kind::Truncate ? Truncate(text) : ChangeBytes(text);
        else
            what = DamageJson(text, kind);
        WriteWhole(path, text);
        return what;
    }

    static bool IsJson(const std::string& text) { return FuzzJson::accept(text); }

    std::string Truncate(std::string& text) {
        // The cut is always below the old size, so a file with content loses at least its last
        // byte and may end up empty.
        const std::size_t at = Below(text.size());
        text.resize(at);
        return "truncated at byte " + std::to_string(at);
    }

    std::string ChangeBytes(std::string& text) {
        static const std::string kBytes = "{}[]\",:0123456789-.eE+ \\nulltrueAZaz=/\x01\xff";
        if (text.empty()) {
            text = "{";
            return "an empty file made \"{\"";
        }
        std::string what = "bytes changed at";
        // One to four positions are drawn independently, so one may come up twice. The length
        // stays the same.
        const std::size_t n = 1 + Below(4);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t at = Below(text.size());
            text[at] = kBytes[Below(kBytes.size())];
            what += " " + std::to_string(at);
        }
        return what;
    }

    // Every value in the document, by JSON pointer.
    static void Collect(const FuzzJson& value, const FuzzJson::json_pointer& at, std::vector<FuzzJson::json_pointer>& out) {
        // A parent goes in before its children, so the root is always entry 0, which DamageJson
        // relies on to leave it out. {"a":[1,2]} gives "", "/a", "/a/0" and "/a/1".
        out.push_back(at);
        if (value.is_object())
            for (const auto& [key, child] : value.items())
                Collect(child, at / key, out);
        else if (value.is_array())
            for (std::size_t i = 0; i < value.size(); ++i)
                Collect(value[i], at / i, out);
    }

    std::string DamageJson(std::string& text, Kind kind) {
        FuzzJson root = FuzzJson::parse(text);
        std::vector<FuzzJson::json_pointer> values;
        Collect(root, FuzzJson::json_pointer(), values);
        // Duplicate picks its own target. For the rest, seven draws in eight skip entry 0; a
        // document with a single value has only its root to offer.
        if (kind == Kind::Duplicate)
            return Duplicate(root, values, text);
        // The root itself only rarely: most damage is inside the records.
        FuzzJson::json_pointer at = values.size() > 1 && Below(8) != 0 ? values[1 + Below(values.size() - 1)]
                                                                    : values[Below(values.size())];
        if (kind == Kind::Number) {
            // Mostly where a number is already: that is where the range checks are.
            std::vector<FuzzJson::json_pointer> numbers;
            for (const auto& pointer : values)
                if (root[pointer].is_number())
                    numbers.push_back(pointer);
            // Four times in five the target moves to an existing number; otherwise, or when there
            // is none, the number replaces whatever value was drawn above.
            if (!numbers.empty() && Below(5) != 0)
                at = numbers[Below(numbers.size())];
        }
        const std::string where = at.to_string().empty() ? std::string("/") : at.to_string();
        std::string replacement;
        std::string what;
        switch (kind) {
        case Kind::TypeSwap: {
            static const char* kValues[] = {R"("text")", "7", "-3.5", "true", "false", "[]", "{}", "[1,2]",
                                            R"({"V":1})", R"("")", "0"};
            replacement = kValues[Below(std::size(kValues))];
            what = "value at " + where + " made " + replacement;
            break;
        }
        case Kind::Null:
            replacement = "null";
            what = "value at " + where + " made null";
            break;
        case Kind::Number: {
            // Past every range, and the extremes that still fit and reach the features.
            static const char* kNumbers[] = {"1e400", "-1e400", "1e39", "-3.5e38", "1e308", "9223372036854775808",
                                             "18446744073709551616", "2147483648", "-2147483649", "1.5", "-1",
                                             "4294967296", "0.0000001", "-0", "2147483647", "-2147483648", "99",
                                             "-100", "3.4e38", "1e-45"};
            replacement = kNumbers[Below(std::size(kNumbers))];
            what = "value at " + where + " made " + replacement;
            break;
        }
        case Kind::Deep: {
            // Between 2000 and 21999 levels. The array form has an empty array at its centre, and
            // the object form repeats the key "V" down to a 1.
            const std::size_t depth = 2000 + Below(20000);
            const bool arrays = Below(2) == 0;
            if (arrays)
                replacement = std::string(depth, '[') + std::string(depth, ']');
            else {
                for (std::size_t i = 0; i < depth; ++i)
                    replacement += R"({"V":)";
                replacement += "1" + std::string(depth, '}');
            }
            what = "value at " + where + " nested " + std::to_string(depth) + (arrays ? " arrays" : " objects") + " deep";
            break;
        }
        default: { // Text: one character of a text changed, say a cipher text's
            std::vector<FuzzJson::json_pointer> texts;
            for (const auto& pointer : values)
                if (root[pointer].is_string() && !root[pointer].get_ref<const std::string&>().empty())
                    texts.push_back(pointer);
            // `text` is still the file's original content here, so the fallback changes its bytes
            // directly.
            if (texts.empty())
                return ChangeBytes(text);
            const auto& pointer = texts[Below(texts.size())];
            std::string& value = root[pointer].get_ref<std::string&>();
            static const std::string kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=-";
            const std::size_t i = Below(value.size());
            value[i] = kChars[Below(kChars.size())];
            text = root.dump();
            return "text at " + pointer.to_string() + " changed at " + std::to_string(i);
        }
        }
        // An empty pointer means the whole document, so the replacement becomes the file and no
        // mark is needed.
        if (at.to_string().empty()) {
            text = replacement;
            return what;
        }
        // The replacement goes in as text: the document keeps no non-finite number and no deep nest.
        static const std::string kMark = "@@fuzz@@";
        root[at] = kMark;
        text = root.dump();
        // The two extra characters are the quotes that dump puts round the mark. For 1e400 at /V,
        // {"V":"@@fuzz@@"} becomes {"V":1e400}, a number the JSON library would refuse to parse.
        text.replace(text.find("\"" + kMark + "\""), kMark.size() + 2, replacement);
        return what;
    }

    std::string Duplicate(FuzzJson& root, const std::vector<FuzzJson::json_pointer>& values, std::string& text) {
        // A saved object twice, a component twice, or a key twice in one object.
        const std::size_t way = Below(3);
        if (way == 0 && root.is_array() && !root.empty()) {
            const std::size_t i = Below(root.size());
            // The element is copied before the insertion, which may move the array's storage. The
            // position can also be the very end, so the twin need not stand next to its original.
            root.insert(root.begin() + static_cast<std::ptrdiff_t>(Below(root.size() + 1)), FuzzJson(root[i]));
            text = root.dump();
            return "object " + std::to_string(i) + " twice";
        }
        if (way == 1 && root.is_array() && !root.empty()) {
            const std::size_t i = Below(root.size());
            FuzzJson& element = root[i];
            // An element without a filled "C" list can't have a component repeated, so control
            // falls through to the repeated key.
            if (element.is_object() && element.contains("C") && element["C"].is_array() && !element["C"].empty()) {
                FuzzJson& bindings = element["C"];
                const std::size_t j = Below(bindings.size());
                bindings.push_back(FuzzJson(bindings[j]));
                text = root.dump();
                return "component " + std::to_string(j) + " of object " + std::to_string(i) + " twice";
            }
        }
        std::vector<FuzzJson::json_pointer> objects;
        for (const auto& pointer : values)
            if (root[pointer].is_object() && !root[pointer].empty())
                objects.push_back(pointer);
        if (objects.empty())
            return ChangeBytes(text);
        const auto pointer = objects[Below(objects.size())];
        const FuzzJson& object = root[pointer];
        const std::string key = object.begin().key();
        static const char* kOthers[] = {"null", "0", R"("x")", "[]", "{}", "true"};
        const std::string repeated = FuzzJson(key).dump() + ":" + kOthers[Below(std::size(kOthers))] + ",";
        // The object is dumped before the mark overwrites it below. The extra pair goes in just
        // after the opening brace, and its trailing comma is valid because only objects with
        // members were collected: {"V":1} can become {"V":null,"V":1}.
        std::string replacement = object.dump();
        replacement.insert(1, repeated);
        const std::string where = pointer.to_string().empty() ? std::string("/") : pointer.to_string();
        if (pointer.to_string().empty()) {
            text = replacement;
        } else {
            static const std::string kMark = "@@fuzz@@";
            root[pointer] = kMark;
            text = root.dump();
            text.replace(text.find("\"" + kMark + "\""), kMark.size() + 2, replacement);
        }
        return "key \"" + key + "\" twice in the object at " + where;
    }

    std::mt19937_64 _random;
};

// The seed of the whole run: TARN_FUZZ_SEED replays another (a failure prints the one to use).
std::uint64_t FuzzSeed() {
    if (const char* text = std::getenv("TARN_FUZZ_SEED"))
        return std::strtoull(text, nullptr, 10);
    return 59;
}

// Cases per shard: TARN_FUZZ_CASES sets more for a longer hunt.
int FuzzCases() {
    if (const char* text = std::getenv("TARN_FUZZ_CASES"))
        return std::atoi(text);
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer the four shards run 80 cases together, against 400 in other
    // builds.
    return 20;
#else
    return 100;
#endif
}

class DamagedSavesFuzz : public DamagedSaves, public ::testing::WithParamInterface<int> {};

TEST_P(DamagedSavesFuzz, EveryDamagedStartReachesTheRunningLevel) {
    const std::uint64_t seed = FuzzSeed();
    const int cases = FuzzCases();
    for (int i = 0; i < cases; ++i) {
        // Seed 59, shard 2, case 5 gives 59000177 + 20014 + 5 = 59020196. Shards are 10007 apart,
        // so case seeds stay distinct while a shard runs no more than 10007 cases.
        const std::uint64_t caseSeed = seed * 1000003u + static_cast<std::uint64_t>(GetParam()) * 10007u + static_cast<std::uint64_t>(i);
        Testing::TempDir folder;
        // Each case starts from the intact base, so the damage printed below is all that this
        // start has to cope with.
        fs::copy(Base(), folder.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        SaveFuzzer fuzzer(caseSeed);
        const std::string damage = fuzzer.Damage(folder.Path());
        // Printed first, so a crash or a sanitizer report still names the case.
        std::cerr << "[fuzz] TARN_FUZZ_SEED=" << seed << " shard " << GetParam() << " case " << i << " (case seed "
                  << caseSeed << "): " << damage << std::endl;
        const HeadlessRun run = PlayHeadless(folder.Path(), StartScript());
        EXPECT_EQ(run.code, 0) << "TARN_FUZZ_SEED=" << seed << " shard " << GetParam() << " case " << i << ": " << damage
                               << "\n" << run.Tail();
        EXPECT_TRUE(run.Logged("loaded and running")) << "case " << i << ": " << damage;
    }
}

// The range excludes its end, giving shards 0 to 3. The shard number goes into the case seed, so
// each shard covers different cases.
INSTANTIATE_TEST_SUITE_P(Shards, DamagedSavesFuzz, ::testing::Range(0, 4),
                         [](const auto& info) { return "shard_" + std::to_string(info.param); });

} // namespace
} // namespace Tarnvale::App
