// The streaming file reader against the document reader (the whole file parsed first, then walked):
// saves written by the capture read back the same through both, and broken or odd files give the
// same objects, the same messages, or the same error.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "game/core/services/Cipher.h"
#include "game/persistence/ObservableValuePersistentComponent.h"
#include "game/persistence/PersistentObjectJsonConverter.h"
#include "game/persistence/SaveJsonWriter.h"
#include "tests/game/persistence/TestComponents.h"

namespace Tarnvale::Persistence {
namespace {

using Testing::GuidText;
using Objects = PersistentObjectJsonConverter::Objects;

// Both readers are handed this same name. It is part of the error text, so the outcomes could not
// compare equal if the names differed.
const std::string kFile = "save_levels_1_WorldObject.json";

// The converter is built on the first call and then shared by the tests, for writing as well as
// for both ways of reading.
const PersistentObjectJsonConverter& Converter() {
    static const PersistentObjectJsonConverter converter(PersistentComponentRegistry::kGameNamespace,
                                                         {Testing::TestRegistry()});
    return converter;
}

std::shared_ptr<PersistentObject> MakeObject(int n, PersistenceType type = PersistenceType::WorldObject) {
    return std::make_shared<PersistentObject>(PersistenceId::CreateWithGuidString(GuidText(n), type));
}

// The result is a JSON array even for a single object, which is why callers that join several
// results have to strip the brackets first.
std::string Write(const Objects& objects) {
    SaveSnapshot snapshot;
    Converter().Capture(objects, snapshot);
    return SaveJsonWriter::Write(snapshot);
}

// What one reader made of a text: its objects written back (a skipped one as "-"), its messages,
// or its error.
struct Outcome {
    // True when the reader returned no list at all, which differs from an empty list. It stays
    // false when the reader threw, because the assignment is then never reached.
    bool noList = false;
    std::vector<std::string> objects;
    std::vector<std::string> messages;
    std::string error;
};

// Runs one reader and turns whatever it does into comparable text. Messages added before an
// exception are kept, so two readers that fail alike must also have reported alike up to that
// point. Only Engine::FormatException is turned into an outcome; another exception type leaves
// this function and fails the test.
Outcome Describe(const std::function<std::optional<Objects>(std::vector<std::string>*)>& read) {
    Outcome outcome;
    try {
        auto objects = read(&outcome.messages);
        outcome.noList = !objects;
        // A null entry becomes "-" instead of being dropped, so the comparison also notices which
        // position was skipped. For example, a skipped object followed by a good one gives "-" and
        // then the text of the good one.
        if (objects)
            for (const auto& object : *objects)
                outcome.objects.push_back(object ? Write({object}) : "-");
    } catch (const Engine::FormatException& e) {
        outcome.error = e.what();
    }
    return outcome;
}

Outcome NewReader(const std::string& text) {
    return Describe([&](auto* messages) { return Converter().ReadFile(text, kFile, messages); });
}

// The reader as it was: blank text is no list, then the whole document, then its elements.
Outcome DocumentReader(const std::string& text) {
    // The return type is spelled out because the body returns both std::nullopt and a list, from
    // which the compiler could not deduce one type.
    return Describe([&](auto* messages) -> std::optional<Objects> {
        // An empty text counts as blank too, since all_of is true for an empty range. Taking each
        // character as unsigned char matters for UTF-8: std::isspace is undefined for negative
        // values other than EOF.
        if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }))
            return std::nullopt;
        // The ordered variant keeps the keys of an object in file order, where the plain
        // nlohmann::json would sort them by name.
        nlohmann::ordered_json root;
        try {
            root = nlohmann::ordered_json::parse(text);
        } catch (const nlohmann::ordered_json::exception& e) {
            // The parser's exception is turned into the type that Describe catches. Its own words
            // are appended, so the streaming reader has to match the parser's description of the
            // fault as well as the fixed part in front of it.
            throw Engine::FormatException(kFile + ": expected a JSON array of saved objects: " + e.what());
        }
        return Converter().ReadDocument(root, kFile, messages);
    });
}

void ExpectSameOutcome(const std::string& text) {
    const Outcome streamed = NewReader(text);
    const Outcome document = DocumentReader(text);
    // These are EXPECT checks, so one run shows every way in which the two outcomes differ instead
    // of stopping at the first.
    EXPECT_EQ(streamed.noList, document.noList);
    EXPECT_EQ(streamed.objects, document.objects);
    EXPECT_EQ(streamed.messages, document.messages);
    EXPECT_EQ(streamed.error, document.error);
}

// --- Saves written by the capture, every value form, read back by both readers.

struct RoundTripRow {
    std::string name;
    std::function<Objects()> make;
};

class SaveRoundTrip : public ::testing::TestWithParam<RoundTripRow> {};

// Writes the row's objects, reads the text with both readers, then writes the result again and
// compares it with the first text. Comparing text instead of values also catches a lost sign on
// zero or a changed number format.
TEST_P(SaveRoundTrip, BothReadersReadBackWhatWasWritten) {
    const std::string text = Write(GetParam().make());
    // Guards against a row that saves nothing: the later comparisons would then hold without
    // testing a single value.
    ASSERT_NE(text, "[]");
    const Outcome streamed = NewReader(text);
    const Outcome document = DocumentReader(text);
    EXPECT_TRUE(streamed.messages.empty()) << testing::PrintToString(streamed.messages);
    EXPECT_EQ(streamed.error, "");
    ASSERT_EQ(streamed.objects, document.objects);
    // Rebuilds the whole array from the one-object arrays in the outcome: "[{a}]" and "[{b}]" lose
    // their outer brackets and join to "[{a},{b}]". A skipped object, "-", has size 1, so the
    // length wraps to a huge number and substr gives an empty string. That leaves a gap, and the
    // comparison fails.
    std::string rewritten = "[";
    for (std::size_t i = 0; i < streamed.objects.size(); ++i)
        rewritten += (i ? "," : "") + streamed.objects[i].substr(1, streamed.objects[i].size() - 2);
    EXPECT_EQ(rewritten + "]", text) << "every value reads back to the same text";
    // dump() without an indent writes no optional white space and the ordered type keeps the key
    // order, so the text must already be in exactly the form the JSON library itself would write.
    EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(), text) << "compact JSON that parses";
}

// The callback changes only the fields a row is about; the others keep their defaults and are
// written and read along with them.
Objects AllForms(const std::function<void(AllFormsPersistentComponent&)>& fill) {
    auto object = MakeObject(7, PersistenceType::Expedition);
    fill(*object->Add<AllFormsPersistentComponent>());
    return {object};
}

// For components that hold one value set through SetValue. The caller names C, while V follows
// from the argument, so the argument has to convert to what C::SetValue accepts.
template <typename C, typename V>
Objects Value(V value, PersistenceType type = PersistenceType::Consumable) {
    auto object = MakeObject(8, type);
    object->Add<C>()->SetValue(std::move(value));
    return {object};
}

// The rows hold functions, not finished objects, so each object is built only when its test runs.
// The last argument names each test after its row, which is why row names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SaveFormat, SaveRoundTrip,
    ::testing::Values(
        RoundTripRow{"ints", [] { return AllForms([](auto& c) { c.Number = std::numeric_limits<int>::min(); }); }},
        RoundTripRow{"int_max", [] { return Value<CounterPersistentComponent>(std::numeric_limits<int>::max()); }},
        RoundTripRow{"longs",
                     [] {
                         return AllForms([](auto& c) {
                             // The digits without the sign, 9223372036854775808, do not fit into a
                             // signed 64-bit integer. A reader that parsed them first and negated
                             // afterwards would overflow here.
                             c.Big = std::numeric_limits<std::int64_t>::min();
                             c.Number = -1;
                         });
                     }},
        RoundTripRow{"long_max", [] { return AllForms([](auto& c) { c.Big = std::numeric_limits<std::int64_t>::max(); }); }},
        RoundTripRow{"floats",
                     [] {
                         return AllForms([](auto& c) {
                             c.Ratio = 1e-7f;
                             // Holds an empty-fraction value, a negative zero, the largest finite
                             // float and the smallest normal one. Negative zero equals zero as a
                             // number, so only the text comparison can show that its sign was
                             // kept.
                             c.Weights = {0.1f, 5.0f, -0.0f, 3.4028235e38f, 1.17549435e-38f};
                         });
                     }},
        RoundTripRow{"float_value", [] { return Value<RatioValuePersistentComponent>(0.3f); }},
        RoundTripRow{"doubles",
                     [] {
                         return AllForms([](auto& c) {
                             // Needs 17 significant digits. Written with 15 it would come back as
                             // 0.3, which is a different double.
                             c.Precise = 0.30000000000000004;
                             // Takes in the smallest positive double, which is subnormal, and the
                             // largest finite one. The whole number checks that a value without a
                             // fraction keeps its written form.
                             c.Timers = {{"tiny", 5e-324}, {"huge", 1.7976931348623157e308}, {"whole", 12.0}};
                         });
                     }},
        RoundTripRow{"bools", [] { return AllForms([](auto& c) { c.Flag = true; }); }},
        RoundTripRow{"strings",
                     [] {
                         return AllForms([](auto& c) {
                             // Mixes characters that JSON must escape (quote, backslash, line
                             // feed, tab and the control character 1) with UTF-8 sequences of two,
                             // three and four bytes.
                             c.Text = "Sägewerk \"north\" \\ gate\n\t\x01 — 北 😀";
                             // An empty string is a set value. It must not come back as an unset
                             // option, which the row null_and_set_options covers.
                             c.Maybe = "";
                         });
                     }},
        RoundTripRow{"enumerations", [] { return AllForms([](auto& c) { c.State = TestState::Unlocked; }); }},
        RoundTripRow{"vectors",
                     [] {
                         return AllForms([](auto& c) {
                             c.Levels = {1, -2, 300000};
                             c.Weights = {};
                         });
                     }},
        RoundTripRow{"dictionaries",
                     [] {
                         return AllForms([](auto& c) {
                             c.Names = {{-5, "minus \"five\""}, {0, ""}, {42, "Ölmühle"}};
                             // An empty key and a key with quotes and a non-ASCII letter: text
                             // used as a key needs the same care as text used as a value.
                             c.Timers = {{"craft", 12.5}, {"", 0.0}, {"ä \"q\"", -1.0}};
                         });
                     }},
        RoundTripRow{"nested_records",
                     [] {
                         return AllForms([](auto& c) {
                             c.Records = {{2, "a"}, {0, ""}, {-7, "\"Schmiede\""}};
                             c.SetSecret(11);
                         });
                     }},
        RoundTripRow{"null_and_set_options",
                     [] {
                         Objects objects = AllForms([](auto& c) { c.Maybe = std::nullopt; });
                         auto list = MakeObject(9, PersistenceType::Consumable);
                         list->Add<ListValuePersistentComponent>()->SetValue(std::vector<int>{4, 5});
                         list->Add<LevelNamePersistentComponent>()->SetValue(std::string("Eastmarch"));
                         objects.push_back(list);
                         return objects;
                     }},
        RoundTripRow{"enciphered_values",
                     [] {
                         auto object = MakeObject(4, PersistenceType::Consumable);
                         auto amount = object->Add<ObservableValuePersistentComponent>();
                         // The cipher is attached only to the object being written. The readers
                         // get nothing but the text, and it must still come out unchanged when
                         // written again.
                         amount->SetCipher(std::make_shared<Core::Cipher>("0123456789abcdef0123456789abcdef"));
                         amount->SetValue(250);
                         return Objects{object};
                     }},
        RoundTripRow{"shield_rule",
                     [] {
                         auto object = MakeObject(5, PersistenceType::Health);
                         auto health = object->Add<HealthPersistentComponent>();
                         health->MaxShield = 10;
                         health->ShieldPoints = 2.5f;
                         // The second object leaves its shield fields at their defaults, so the
                         // row covers the component both with and without a shield set.
                         auto plain = MakeObject(6, PersistenceType::Health);
                         plain->Add<HealthPersistentComponent>()->SetHealth(40);
                         return Objects{object, plain};
                     }},
        RoundTripRow{"many_objects_and_classes",
                     [] {
                         Objects objects;
                         for (int i = 0; i < 50; ++i) {
                             auto object = MakeObject(100 + i);
                             object->Add<TutorialPersistentComponent>()->Step = i;
                             object->Add<CounterPersistentComponent>()->SetValue(-i);
                             // True for 17 of the 50 objects (0, 3, up to 48), so the number of
                             // components switches between two and three from object to object.
                             if (i % 3 == 0)
                                 object->Add<UnlockBuildingStatePersistentComponent>()->State = i;
                             objects.push_back(object);
                         }
                         return objects;
                     }}),
    [](const auto& info) { return info.param.name; });

// --- Broken and odd files: both readers give the same objects and messages, or the same error.

struct FileRow {
    std::string name;
    std::string text;
};

class SaveReaderAgrees : public ::testing::TestWithParam<FileRow> {};

TEST_P(SaveReaderAgrees, OnObjectsMessagesAndErrors) {
    ExpectSameOutcome(GetParam().text);
}

// A complete object that rows place beside a broken one, to show whether reading carries on after
// the fault or stops there.
const std::string kGood = R"({"I":")" + GuidText(1) + R"(","P":1,"C":[{"N":"Tutorial","C":{"Step":1}}]})";
// Only the id member, without braces, so a row can put it first, last or twice within an object.
const std::string kId = R"("I":")" + GuidText(2) + R"(")";
// Deep(2) gives "[[1]]". The rows use 20000 levels, where a reader that called itself once per
// level could run out of stack.
std::string Deep(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

// Some inputs are less plain than they look. Cutting 9 characters off kGood ends the text inside
// the key "Step", after "St". The type 4294967297 is 2^32 + 1 and would turn into the valid type 1
// if cut to 32 bits. The garbage row passes its length, 9, because the leading zero byte would
// otherwise end the string at once.
INSTANTIATE_TEST_SUITE_P(
    SaveFormat, SaveReaderAgrees,
    ::testing::Values(
        FileRow{"empty", ""}, FileRow{"blank", " \r\n\t"}, FileRow{"null", "null"}, FileRow{"empty_list", "[]"},
        FileRow{"null_element", "[null]"}, FileRow{"byte_order_mark", "\xEF\xBB\xBF[" + kGood + "]"},
        FileRow{"truncated_in_a_text", R"([{"I":"0e4c7a52-19b3)"},
        FileRow{"truncated_in_a_record", "[" + kGood.substr(0, kGood.size() - 9)},
        FileRow{"truncated_after_an_element", "[" + kGood + ","},
        FileRow{"trailing_text", "[" + kGood + "] x"}, FileRow{"two_roots", "[][]"},
        FileRow{"root_object", R"({"I":"x","C":[[[]]]})"}, FileRow{"root_text", "\"text\""},
        FileRow{"root_number", "17"}, FileRow{"root_true", "true"}, FileRow{"root_broken_object", R"({"a":)"},
        FileRow{"garbage", std::string("\x00\x01garbage", 9)},
        FileRow{"element_kinds", "[1,\"a\",true,[1,[2]],{}," + kGood + "]"},
        FileRow{"type_is_text", "[{" + kId + R"(,"P":"one","C":[{"N":"Tutorial","C":{}}]}])"},
        FileRow{"type_is_a_fraction", "[{" + kId + R"(,"P":1.5,"C":[{"N":"Tutorial","C":{}}]}])"},
        FileRow{"type_too_large", "[{" + kId + R"(,"P":4294967297,"C":[{"N":"Tutorial","C":{}}]}])"},
        FileRow{"type_huge", "[{" + kId + R"(,"P":123456789012345678901234567890,"C":[{"N":"Tutorial","C":{}}]}])"},
        FileRow{"member_out_of_range", "[{" + kId + R"(,"P":1,"C":[{"N":"Counter","C":{"V":9999999999}}]}])"},
        FileRow{"member_wrong_types",
                "[{" + kId +
                    R"(,"P":1,"C":[{"N":"Tutorial","C":{"Step":"x"}},{"N":"Counter","C":{"V":[1]}},{"N":"Tutorial","C":{"Step":2}}]}])"},
        FileRow{"record_kinds", "[{" + kId + R"(,"P":1,"C":[7,null,"x",[1,[2]],{},{"N":"Nope","C":{}}]}])"},
        FileRow{"id_kinds",
                R"([{"I":12,"P":1,"C":[{"N":"Tutorial","C":{}}]},{"I":1.5,"P":1,"C":[{"N":"Tutorial","C":{}}]},)"
                R"({"I":true,"P":1,"C":[{"N":"Tutorial","C":{}}]},{"I":[1],"P":1,"C":[{"N":"Tutorial","C":{}}]},)"
                R"({"I":{"a":1},"P":1,"C":[{"N":"Tutorial","C":{}}]},{"I":null,"P":1,"C":[]}])"},
        FileRow{"name_kinds",
                "[{" + kId + R"(,"P":1,"C":[{"N":7,"C":{}},{"N":null,"C":{}},{"N":["Tutorial"],"C":{}},{"N":" ","C":{}}]}])"},
        FileRow{"bindings_kinds",
                "[{" + kId + R"(,"P":1,"C":{"N":"Tutorial"}},{)" + kId + R"(,"P":1,"C":null},{)" + kId + R"(,"P":1}])"},
        FileRow{"keys_in_another_order",
                R"([{"C":[{"C":{"Step":4},"N":"Tutorial"}],"P":2,)" + kId + R"(},{"C":[{"N":"Nope"}],"P":1}])"},
        FileRow{"missing_id_after_bad_records", R"([{"C":[{"N":"Nope","C":{}},7],"P":1}])"},
        FileRow{"repeated_keys",
                "[{" + kId + R"(,"I":"",)" + kId + R"(,"P":"x","P":3,"C":[{"N":"Nope"}],"C":[{"N":"Nope","N":"Tutorial","C":{"Step":"x"},"C":{"Step":6,"Step":7}}]},)" +
                    "{" + kId + R"(,"P":1,"C":[{"N":"Tutorial","C":{}}],"C":{}}])"},
        FileRow{"unknown_keys_with_nested_values",
                "[{" + kId + R"(,"X":{"C":[{"N":"Nope"}],"I":[]},"P":1,"C":[{"Y":[{"N":"x"}],"N":"Tutorial","C":{"Extra":{"a":[1,{"b":2}]},"Step":3}}]}])"},
        FileRow{"deep_nesting_in_a_member",
                "[{" + kId + R"(,"P":1,"C":[{"N":"Counter","C":{"V":)" + Deep(20000) + R"(}},{"N":"Tutorial","C":{}}]}])"},
        FileRow{"deep_nesting_as_an_element", "[" + Deep(20000) + "," + kGood + "]"},
        FileRow{"deep_nesting_unterminated", std::string(20000, '[')},
        FileRow{"invalid_utf8_in_a_text", "[{\"I\":\"\xFF\xFE\",\"P\":1,\"C\":[{\"N\":\"Tutorial\",\"C\":{}}]}]"},
        FileRow{"escapes_in_texts",
                R"([{"I":"\u0030e4c7a52-19b3-4a6e-9d2f-3b8c1f5e7a90","P":1,"C":[{"N":"Tut\u006frial","C":{"Step":1}}]}])"}),
    [](const auto& info) { return info.param.name; });

// The records come before the missing id is known. The unknown class "Nope" must therefore not be
// reported straight away: the only message allowed is the one for the skipped object.
TEST(SaveReader, StreamedRecordsReportOnlyForAnAcceptedObject) {
    std::vector<std::string> messages;
    Converter().ReadFile(R"([{"C":[{"N":"Nope","C":{}}],"P":1}])", kFile, &messages);
    EXPECT_EQ(messages, (std::vector<std::string>{"Missing persistence token 'I' (id). Skipping object."}));
}

TEST(SaveReader, ErrorsNameTheFileAndThePath) {
    std::vector<std::string> messages;
    Converter().ReadFile("[" + kGood + R"(,{)" + kId + R"(,"P":1,"C":[{"N":"Tutorial","C":{"Step":true}}]}])", kFile,
                         &messages);
    // An ASSERT, because the next line indexes the first message. It also shows that the good
    // object in front added none.
    ASSERT_EQ(messages.size(), 1u);
    // Indexes in the path count from 0: /1 is the second object, C/0 its first record, and C/Step
    // the member inside that record's values.
    EXPECT_NE(messages[0].find(kFile + ": /1/C/0/C/Step: expected an integer"), std::string::npos) << messages[0];
}

} // namespace
} // namespace Tarnvale::Persistence
