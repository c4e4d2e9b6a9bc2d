/*
 * Writes hand-made WorldObject save files into a test folder, loads them through
 * LocalPersistenceStorageService::Init() and checks what survived, what was logged and which copy
 * was kept aside. The fixture's helpers build the JSON text from the inside out: a component, a
 * record around it, an array around the records. The parameterised test puts one damaged member
 * per row into the same two-object file, and the later tests cover cases that need a file of their
 * own. The text must be on disk before Init(), which is the call that reads it.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/services/Cipher.h"
#include "game/persistence/ObservableValuePersistentComponent.h"
#include "tests/game/persistence/StorageFixture.h"

// Values that read but cannot be used: each fails its own component at the read, as a value of
// the wrong JSON type does, and nothing else of the file is lost.
namespace Tarnvale::Persistence {
namespace {

using Engine::LogLevel;
using Testing::GuidText;

// Used by the storage's cipher and by the amounts enciphered below, so that a text made at
// namespace scope can be deciphered in a test.
constexpr const char* kDamagedKey = "0123456789abcdef0123456789abcdef";

class DamagedValues : public Testing::StorageFixture {
protected:
    // Init() is left to the caller, because the save file has to be written before it.
    LocalPersistenceStorageService& MakeWithCipher() {
        Make();
        storage->SetCipher(cipher);
        return *storage;
    }

    // type is the number written under P; 1 is WorldObject. components is pasted in as it stands,
    // so several of them must already be joined with commas.
    static std::string Record(int n, const std::string& components, int type = 1) {
        return R"({"I":")" + GuidText(n) + R"(","P":)" + std::to_string(type) + R"(,"C":[)" + components + "]}";
    }
    static std::string Component(const std::string& name, const std::string& members) {
        return R"({"N":")" + name + R"(","C":{)" + members + "}}";
    }
    static std::string Tutorial(int step) { return Component("Tutorial", R"("Step":)" + std::to_string(step)); }
    static std::string Counter(int value) { return Component("Counter", R"("V":)" + std::to_string(value)); }

    // Path of the n-th kept copy: 1 gives save_levels_1_WorldObject.json.corrupt, and 2 ends in
    // .corrupt.2 instead. The += joins text without a separator, where / would name a file in a
    // folder.
    std::filesystem::path Aside(int n = 1) const {
        auto path = PathOf(PersistenceType::WorldObject);
        path += n == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        return path;
    }
    // Matches the log line up to the colon after the member and leaves the reason behind it
    // unchecked, so that one helper serves different kinds of damage.
    bool LoggedSkip(int object, const std::string& component, const std::string& member) const {
        return log.Contains(LogLevel::Error, "save_levels_1_WorldObject.json: object " + GuidText(object) + ", component " +
                                                 component + ", member " + member + ": ");
    }

    std::shared_ptr<const Core::Cipher> cipher = std::make_shared<Core::Cipher>(kDamagedKey);
};

struct DamagedRow {
    std::string name;
    std::string component; // save name
    std::string member;    // save key
    std::string value;     // JSON text of the member
};

class DamagedValue : public DamagedValues, public ::testing::WithParamInterface<DamagedRow> {};

// Each row damages one member of object 1, which also carries a good Tutorial, while object 2 is
// whole. That tells apart the loss of a component, of its object and of the file.
TEST_P(DamagedValue, SkipsItsComponentAloneAndKeepsTheFileAside) {
    const DamagedRow& row = GetParam();
    MakeWithCipher();
    const std::string text = "[" + Record(1, Component(row.component, "\"" + row.member + "\":" + row.value) + "," + Tutorial(3)) +
                             "," + Record(2, Counter(4)) + "]";
    WriteText(PathOf(PersistenceType::WorldObject), text);
    storage->Init();

    auto first = storage->Get(PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::WorldObject));
    ASSERT_TRUE(first) << "the object keeps its other components";
    // One binding proves that the damaged component is absent, not present with default values.
    ASSERT_EQ(first->Bindings().size(), 1u);
    EXPECT_EQ(first->First<TutorialPersistentComponent>()->Step, 3);
    auto second = storage->Get(PersistenceId::CreateWithGuidString(GuidText(2), PersistenceType::WorldObject));
    ASSERT_TRUE(second) << "the file's other objects read as usual";
    EXPECT_EQ(second->First<CounterPersistentComponent>()->Value(), 4);

    EXPECT_TRUE(LoggedSkip(1, row.component, row.member));
    EXPECT_EQ(ReadText(Aside()), text) << "the file as read is kept aside";
    EXPECT_FALSE(std::filesystem::exists(Aside(2)));

    // The feature then adds it afresh, at its initial state.
    if (row.component == "AllForms") {
        auto fresh = first->GetOrAdd<AllFormsPersistentComponent>();
        EXPECT_EQ(fresh->Number, 0);
        EXPECT_FALSE(fresh->Flag);
        EXPECT_TRUE(fresh->Levels.empty());
    }
}

const std::string kSomeAmount = [] { return "\"" + Core::Cipher(kDamagedKey).EncryptInt(12) + "\""; }();
// Alters one character of the cipher text. Index 0 is the opening quote, so index 1 is the first
// character of the text, and swapping between A and B guarantees a change whatever stood there. It
// reads kSomeAmount during static initialisation, which works because that constant is defined
// earlier in the same file.
const std::string kChangedAmount = [] {
    std::string text = kSomeAmount;
    text[1] = text[1] == 'A' ? 'B' : 'A';
    return text;
}();

// Several numeric rows sit just past a limit: 2147483648 is one above the largest int,
// 9223372036854775808 one above the largest int64, and 3.5e38 a little over the largest float of
// about 3.4028235e38. 1e400 exceeds even the largest double, about 1.8e308. The enumeration row is
// 2 to the power 32, which a plain cast to 32 bits would turn into 0. The list, map and record
// rows hide the fault inside a container, and the whole component still fails.
INSTANTIATE_TEST_SUITE_P(
    Storage, DamagedValue,
    ::testing::Values(DamagedRow{"bool_null", "AllForms", "Flag", "null"},
                      DamagedRow{"int_null", "AllForms", "Number", "null"},
                      DamagedRow{"int_past_its_range", "AllForms", "Number", "2147483648"},
                      DamagedRow{"int_fraction", "AllForms", "Number", "1.5"},
                      DamagedRow{"int64_past_its_range", "AllForms", "Big", "9223372036854775808"},
                      DamagedRow{"int_overflows_a_double", "AllForms", "Number", "1e400"},
                      DamagedRow{"float_past_its_range", "AllForms", "Ratio", "1e39"},
                      DamagedRow{"float_infinite", "AllForms", "Ratio", "-1e400"},
                      DamagedRow{"double_infinite", "AllForms", "Precise", "1e400"},
                      DamagedRow{"text_null", "AllForms", "Text", "null"},
                      DamagedRow{"enumeration_past_its_range", "AllForms", "State", "4294967296"},
                      DamagedRow{"list_null", "AllForms", "Levels", "null"},
                      DamagedRow{"list_item_null", "AllForms", "Levels", "[1,null]"},
                      DamagedRow{"list_float_past_its_range", "AllForms", "Weights", "[1,3.5e38]"},
                      DamagedRow{"map_value_null", "AllForms", "Names", R"({"3":null})"},
                      DamagedRow{"map_double_infinite", "AllForms", "Timers", R"({"a":1e999})"},
                      DamagedRow{"record_member_null", "AllForms", "Records", R"([{"Count":null}])"},
                      DamagedRow{"reactive_int_null", "Counter", "V", "null"},
                      DamagedRow{"reactive_int_past_its_range", "Counter", "V", "1e10"},
                      DamagedRow{"reactive_float_infinite", "RatioValue", "V", "1e400"},
                      DamagedRow{"enciphered_changed", "ObservableValue", "V", kChangedAmount},
                      DamagedRow{"enciphered_null", "ObservableValue", "V", "null"},
                      DamagedRow{"enciphered_not_base64", "ObservableValue", "V", R"("12 Crystals")"},
                      DamagedRow{"enciphered_plain_number", "ObservableValue", "V", "12"}),
    [](const auto& info) { return info.param.name; });

// An absent V is reported like an unusable one, and the object then has no component left.
TEST_F(DamagedValues, AnEncipheredRecordWithoutItsValueIsSkippedToo) {
    MakeWithCipher();
    WriteText(PathOf(PersistenceType::WorldObject), "[" + Record(1, Component("ObservableValue", "")) + "]");
    storage->Init();
    EXPECT_TRUE(storage->GetAll().empty()) << "an object left with no component is dropped";
    EXPECT_TRUE(LoggedSkip(1, "ObservableValue", "V"));
}

// Counterpart to the changed text above: the same amount unaltered deciphers to 12 and leaves no
// copy aside, so that row fails because of its damage and not because of the key.
TEST_F(DamagedValues, AReadableEncipheredAmountKeepsTheStoragesCipher) {
    MakeWithCipher();
    WriteText(PathOf(PersistenceType::WorldObject), "[" + Record(1, Component("ObservableValue", "\"V\":" + kSomeAmount)) + "]");
    storage->Init();
    auto object = storage->Get(PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::WorldObject));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->First<ObservableValuePersistentComponent>()->Value(), 12);
    EXPECT_FALSE(std::filesystem::exists(Aside()));
}

// Guards against checks that are too strict. Number and Big sit exactly on an int and an int64
// limit, Ratio is the largest float in short decimal form, and null is legal for the nullable
// members, so three components are expected to bind.
TEST_F(DamagedValues, NullableValuesAndLimitsThatFitReadAsUsual) {
    MakeWithCipher();
    const std::string text =
        "[" +
        Record(1, Component("LevelName", R"("V":null)") + "," + Component("ListValue", R"("V":null)") + "," +
                      Component("AllForms", R"("Maybe":null,"Ratio":3.4028235e38,"Number":-2147483648,"Big":9223372036854775807)")) +
        "]";
    WriteText(PathOf(PersistenceType::WorldObject), text);
    storage->Init();
    auto object = storage->Get(PersistenceId::CreateWithGuidString(GuidText(1), PersistenceType::WorldObject));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Bindings().size(), 3u);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "skipped"));
    EXPECT_FALSE(std::filesystem::exists(Aside()));
}

// Three faults in one file still make one copy. Object 1 loses its only component and is dropped,
// the null entry holds no object, and object 2 survives through its Tutorial, which leaves one
// object in GetAll().
TEST_F(DamagedValues, ADamagedFileIsKeptAsideOnceWhateverItsSkips) {
    MakeWithCipher();
    const std::string text = "[" + Record(1, Component("Counter", R"("V":null)")) + ",null," +
                             Record(2, Component("Counter", R"("V":1e400)") + "," + Tutorial(1)) + "]";
    WriteText(PathOf(PersistenceType::WorldObject), text);
    storage->Init();
    EXPECT_EQ(storage->GetAll().size(), 1u);
    EXPECT_TRUE(LoggedSkip(1, "Counter", "V"));
    EXPECT_TRUE(LoggedSkip(2, "Counter", "V"));
    EXPECT_EQ(ReadText(Aside()), text);

    // Read again before any save rewrote it: the same text is not copied twice.
    storage->Clear();
    storage->Init();
    EXPECT_FALSE(std::filesystem::exists(Aside(2)));

    // Other damage later is kept beside the first copy, never over it.
    storage->Clear();
    // A string where Counter expects a number. The text differs from the first damaged file, so it
    // gets the copy numbered 2.
    const std::string later = "[" + Record(3, Component("Counter", R"("V":"x")")) + "]";
    WriteText(PathOf(PersistenceType::WorldObject), later);
    storage->Init();
    EXPECT_EQ(ReadText(Aside()), text);
    EXPECT_EQ(ReadText(Aside(2)), later);
}

} // namespace
} // namespace Tarnvale::Persistence
