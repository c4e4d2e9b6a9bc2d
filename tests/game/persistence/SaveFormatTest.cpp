/*
 * Fixes the exact JSON text of saved objects and the way the reader treats sound, odd and damaged
 * input. Write captures objects into a snapshot and turns it into text, and Read sends text back
 * through the same converter. An object is a record with its id under I, its type number under P
 * and its components under C, where each component has a name N and its members under C. Many
 * expected texts are spelled out, because a round trip alone would not notice a renamed member or
 * a changed number format. Table-driven suites cover the shield rule, float text and skipped
 * elements.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/services/Cipher.h"
#include "game/persistence/ObservableValuePersistentComponent.h"
#include "game/persistence/PersistentObjectJsonConverter.h"
#include "game/persistence/SaveJsonWriter.h"
#include "tests/game/persistence/TestComponents.h"

namespace Tarnvale::Persistence {
namespace {

using Testing::GuidText;

// Snapshots point at the converter's save names: it outlives every text written from them.
const PersistentObjectJsonConverter& MakeConverter() {
    static const PersistentObjectJsonConverter converter(PersistentComponentRegistry::kGameNamespace,
                                                         {Testing::TestRegistry()});
    return converter;
}

// The type appears in the text as a number under P: the default WorldObject is 1, Consumable is 3
// and Quest is 4.
std::shared_ptr<PersistentObject> MakeObject(int n, PersistenceType type = PersistenceType::WorldObject) {
    return std::make_shared<PersistentObject>(PersistenceId::CreateWithGuidString(GuidText(n), type));
}

std::string Write(const std::vector<std::shared_ptr<PersistentObject>>& objects) {
    SaveSnapshot snapshot;
    MakeConverter().Capture(objects, snapshot);
    return SaveJsonWriter::Write(snapshot);
}

// Turns a missing result, as for an empty text or null, into an empty list; a test that needs to
// tell the two apart calls ReadFile itself. Elements that were skipped stay in the list as null
// pointers.
std::vector<std::shared_ptr<PersistentObject>> Read(const std::string& text, std::vector<std::string>* messages = nullptr) {
    auto objects = MakeConverter().ReadFile(text, "save_levels_1_WorldObject.json", messages);
    return objects ? *objects : std::vector<std::shared_ptr<PersistentObject>>{};
}

TEST(SaveFormat, TutorialExampleIsWrittenByteForByte) {
    auto object = MakeObject(1);
    auto tutorial = object->Add<TutorialPersistentComponent>();
    tutorial->Step = 3;
    // A plain member is written even when it is 0, so the expected text contains Progress.
    tutorial->Progress = 0;
    EXPECT_EQ(Write({object}),
              R"([{"I":")" + GuidText(1) + R"(","P":1,"C":[{"N":"Tutorial","C":{"Step":3,"Progress":0}}]}])");
}

TEST(SaveFormat, SaveNameDropsNamespaceAndEverySuffix) {
    const auto& converter = MakeConverter();
    EXPECT_EQ(converter.SaveNameOf(UnlockBuildingStatePersistentComponent()), "UnlockBuildingState");
    EXPECT_EQ(converter.SaveNameOf(CounterPersistentComponent()), "Counter");
    // Only the PersistentComponent ending is cut off; the word Value before it belongs to the save
    // name and stays.
    EXPECT_EQ(converter.SaveNameOf(ObservableValuePersistentComponent()), "ObservableValue");
    // The name depends on the registry, not just on the class name, so an unregistered class has
    // none.
    EXPECT_THROW(converter.SaveNameOf(StrayPersistentComponent()), Engine::InvalidOperationException);
}

TEST(SaveFormat, ValueComponentsWriteUnderV) {
    auto object = MakeObject(2, PersistenceType::Consumable);
    object->Add<CounterPersistentComponent>()->SetValue(4);
    // A whole float keeps its decimal part, 5.0 and not 5, while the int counter above is written
    // as 4.
    object->Add<RatioValuePersistentComponent>()->SetValue(5.0f);
    EXPECT_EQ(Write({object}), R"([{"I":")" + GuidText(2) +
                                   R"(","P":3,"C":[{"N":"Counter","C":{"V":4}},{"N":"RatioValue","C":{"V":5.0}}]}])");
}

TEST(SaveFormat, ObjectsWithNothingToSaveAreLeftOut) {
    auto empty = MakeObject(1);
    auto declining = MakeObject(2);
    auto name = declining->Add<LevelNamePersistentComponent>();
    // Neither component has a value yet, so both decline to be saved, and an object left without
    // components gets no record, just like one that never had any.
    auto list = declining->Add<ListValuePersistentComponent>();
    EXPECT_EQ(Write({empty, declining}), "[]");

    // An empty list is a value, unlike null, so the object now appears. The name is still null and
    // stays out of the C array.
    list->SetValue(std::vector<int>{});
    EXPECT_EQ(Write({empty, declining}),
              R"([{"I":")" + GuidText(2) + R"(","P":1,"C":[{"N":"ListValue","C":{"V":[]}}]}])");
    name->SetValue(std::string("Camp"));
    EXPECT_NE(Write({declining}).find(R"({"N":"LevelName","C":{"V":"Camp"}})"), std::string::npos);
}

TEST(SaveFormat, WritingAnUnregisteredComponentFails) {
    auto object = MakeObject(1);
    // The whole write fails instead of dropping this component, so a class that was never
    // registered cannot vanish from a save unnoticed.
    object->Add<StrayPersistentComponent>();
    EXPECT_THROW(Write({object}), Engine::InvalidOperationException);
}

// One case of the shield rule: written tells whether a record with this maxShield should contain
// ShieldPoints and MaxShield.
struct ShieldRow {
    std::string name;
    float maxShield;
    bool written;
};

class ShieldRule : public ::testing::TestWithParam<ShieldRow> {};

TEST_P(ShieldRule, ShieldMembersOnlyWithAPositiveMaxShield) {
    auto object = MakeObject(1, PersistenceType::Health);
    auto health = object->Add<HealthPersistentComponent>();
    health->SetHealth(42.5f);
    // Above zero in every row, which shows that MaxShield alone decides whether the two members
    // are written.
    health->ShieldPoints = 3;
    health->MaxShield = GetParam().maxShield;
    const std::string text = Write({object});
    // The JSON library stores the float as a double, so a row needs a value whose text is the same
    // for both types. 10 and 0.5 qualify, whereas 0.1f would be dumped with many more digits than
    // the writer gives it.
    const std::string members = GetParam().written
                                    ? R"({"V":42.5,"ShieldPoints":3.0,"MaxShield":)" +
                                          nlohmann::json(GetParam().maxShield).dump() + "}"
                                    : R"({"V":42.5})";
    EXPECT_NE(text.find(R"({"N":"Health","C":)" + members + "}"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(SaveFormat, ShieldRule,
                         ::testing::Values(ShieldRow{"zero", 0.0f, false}, ShieldRow{"negative", -1.0f, false},
                                           ShieldRow{"ten", 10.0f, true}, ShieldRow{"fraction", 0.5f, true}),
                         [](const auto& info) { return info.param.name; });

TEST(SaveFormat, ShieldRuleDropsOnlyItsOwnMembersBetweenOtherRecords) {
    auto object = MakeObject(1, PersistenceType::Health);
    object->Add<CounterPersistentComponent>()->SetValue(4);
    // MaxShield keeps its default here, which is enough for both shield members to be dropped. The
    // neighbours on either side show that the commas and the next record survive the removal.
    auto health = object->Add<HealthPersistentComponent>();
    health->SetHealth(42.5f);
    health->ShieldPoints = 3;
    object->Add<RatioValuePersistentComponent>()->SetValue(5.0f);
    const std::string text = Write({object});
    EXPECT_NE(text.find(R"("C":[{"N":"Counter","C":{"V":4}},{"N":"Health","C":{"V":42.5}},)"
                        R"({"N":"RatioValue","C":{"V":5.0}}]})"),
              std::string::npos)
        << text;
}

TEST(SaveFormat, ShieldRuleDoesNotTouchOtherClasses) {
    auto object = MakeObject(1);
    // This class has members of the same names as the health component, so a rule that went by
    // member name alone would wrongly drop them here.
    auto armour = object->Add<ArmourPersistentComponent>();
    armour->ShieldPoints = 3;
    armour->MaxShield = 0;
    EXPECT_NE(Write({object}).find(R"("C":{"ShieldPoints":3.0,"MaxShield":0.0})"), std::string::npos)
        << "only the health record drops its shield members at a MaxShield of 0";
}

struct NumberRow {
    std::string name;
    float value;
    std::string text;
};

class FloatText : public ::testing::TestWithParam<NumberRow> {};

TEST_P(FloatText, FloatsKeepTheirShortestTextAndReadBackExactly) {
    std::string out;
    SaveJsonWriter::AppendFloat(out, GetParam().value);
    EXPECT_EQ(out, GetParam().text);
    // The text is parsed as a double and then narrowed, and that detour must end at exactly the
    // float that was written.
    EXPECT_EQ(nlohmann::json::parse(out).get<float>(), GetParam().value);
}

// One third shows why the text is made from the float itself: 0.33333334 is enough to identify it,
// while its value as a double would need about twice the digits. Small numbers may use an
// exponent, and whole ones end in .0, even 16777216.
INSTANTIATE_TEST_SUITE_P(SaveFormat, FloatText,
                         ::testing::Values(NumberRow{"integral", 5.0f, "5.0"}, NumberRow{"zero", 0.0f, "0.0"},
                                           NumberRow{"tenth", 0.1f, "0.1"}, NumberRow{"negative", -2.25f, "-2.25"},
                                           NumberRow{"tiny", 1e-7f, "1e-07"},
                                           NumberRow{"third", 1.0f / 3.0f, "0.33333334"},
                                           NumberRow{"large", 16777216.0f, "16777216.0"}),
                         [](const auto& info) { return info.param.name; });

TEST(SaveFormat, TextIsEscapedAndAlwaysValidUtf8) {
    std::string out;
    // The quote, backslash, line feed and control byte are escaped, and the two-byte character C3
    // A4 passes unchanged. The byte FF cannot occur in UTF-8, so it becomes the replacement
    // character EF BF BD. Reading back therefore returns the replacement and not the original
    // byte.
    SaveJsonWriter::AppendString(out, std::string("a\"b\\c\n\x01 \xC3\xA4 \xFF"));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\n\\u0001 \xC3\xA4 \xEF\xBF\xBD\"");
    EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), "a\"b\\c\n\x01 \xC3\xA4 \xEF\xBF\xBD");
}

TEST(SaveFormat, EveryMemberFormRoundTrips) {
    auto object = MakeObject(7, PersistenceType::Expedition);
    auto forms = object->Add<AllFormsPersistentComponent>();
    forms->Flag = true;
    forms->Number = -12;
    // Too large for 32 bits, so a member narrowed on the way out or in would not compare equal
    // afterwards.
    forms->Big = 9'000'000'000'123LL;
    forms->Ratio = 0.1f;
    // Needs 17 significant digits; sending doubles through the float path would lose the last
    // ones.
    forms->Precise = 0.30000000000000004;
    forms->Text = "Sawmill \"north\"";
    forms->State = TestState::Unlocked;
    forms->Levels = {1, 2, 3};
    forms->Weights = {0.5f, 2.0f};
    forms->Names = {{3, "three"}, {-1, "minus"}};
    forms->Timers = {{"craft", 12.5}, {"gas", 1e21}};
    forms->Maybe = std::nullopt;
    forms->Records = {{2, "a"}, {0, ""}};
    // Cache and the hidden member are not saved. They get values other than their constructor's 7
    // and 0, so the checks after reading can tell a member that was left out from one that was
    // stored.
    forms->Cache = 99;
    forms->SetHidden(5);
    forms->SetSecret(11);
    object->Add<CounterPersistentComponent>()->SetValue(8);

    const std::string text = Write({object});
    // Enums are stored as their number, so renumbering TestState would change the meaning of
    // existing text.
    EXPECT_NE(text.find(R"("State":2)"), std::string::npos);
    // JSON keys are always strings, so the int keys are quoted here and must be turned back into
    // numbers by the reader.
    EXPECT_NE(text.find(R"("Names":{"-1":"minus","3":"three"})"), std::string::npos);
    // An empty optional member is written as null and not left out, unlike a value component that
    // is null as a whole.
    EXPECT_NE(text.find(R"("Maybe":null)"), std::string::npos);
    EXPECT_NE(text.find(R"("Weights":[0.5,2.0])"), std::string::npos);
    EXPECT_NE(text.find(R"("S":11)"), std::string::npos);
    EXPECT_EQ(text.find("Cache"), std::string::npos);
    EXPECT_EQ(text.find("hidden"), std::string::npos);

    auto read = Read(text);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_NE(read[0], nullptr);
    EXPECT_EQ(read[0]->Id()->ToString(), GuidText(7));
    EXPECT_EQ(read[0]->Id()->PersistenceType(), PersistenceType::Expedition);
    auto back = read[0]->First<AllFormsPersistentComponent>();
    EXPECT_EQ(back->Flag, forms->Flag);
    EXPECT_EQ(back->Number, forms->Number);
    EXPECT_EQ(back->Big, forms->Big);
    EXPECT_EQ(back->Ratio, forms->Ratio);
    EXPECT_EQ(back->Precise, forms->Precise);
    EXPECT_EQ(back->Text, forms->Text);
    EXPECT_EQ(back->State, forms->State);
    EXPECT_EQ(back->Levels, forms->Levels);
    EXPECT_EQ(back->Weights, forms->Weights);
    EXPECT_EQ(back->Names, forms->Names);
    EXPECT_EQ(back->Timers, forms->Timers);
    EXPECT_EQ(back->Maybe, forms->Maybe);
    EXPECT_EQ(back->Records, forms->Records);
    EXPECT_EQ(back->Secret(), 11);
    EXPECT_EQ(back->Cache, 7) << "a member that is not saved keeps its constructor value";
    EXPECT_EQ(back->Hidden(), 0);
    EXPECT_EQ(read[0]->First<CounterPersistentComponent>()->Value(), 8);
    // Writing the read objects again also catches differences that the comparisons above do not
    // look at, such as the order of components.
    EXPECT_EQ(Write(read), text);
}

// Defaults -> JSON -> object -> JSON, for every component class registered.
TEST(SaveFormat, EveryRegisteredComponentRoundTripsItsDefaults) {
    const auto registry = Testing::TestRegistry();
    for (const auto& entry : registry->Entries()) {
        SCOPED_TRACE(entry->className);
        // Its default holds no amount yet, which the reader refuses as damage (DamagedValuesTest).
        if (entry->className == "ObservableValuePersistentComponent")
            continue;
        auto object = MakeObject(3);
        // The component comes from the registry entry, so its class is not known at compile time
        // and Add cannot be used.
        object->Bindings().push_back({std::string(), entry->create()});
        const std::string text = Write({object});
        // A component that declines to save its default gives [] both times, so it passes without
        // its members being tried.
        EXPECT_EQ(Write(Read(text)), text);
    }
}

TEST(SaveFormat, EncipheredValueRoundTrips) {
    auto cipher = std::make_shared<Core::Cipher>("0123456789abcdef0123456789abcdef");
    auto object = MakeObject(4, PersistenceType::Consumable);
    auto amount = object->Add<ObservableValuePersistentComponent>();
    // Without an amount this component is still written, with a null V, whereas a null LevelName
    // is left out altogether.
    EXPECT_NE(Write({object}).find(R"({"V":null})"), std::string::npos);
    amount->SetCipher(cipher);
    amount->SetValue(250);
    const std::string text = Write({object});
    EXPECT_NE(text.find(R"({"N":"ObservableValue","C":{"V":")" + *amount->CipherText() + "\"}}"), std::string::npos);

    auto back = Read(text).at(0)->First<ObservableValuePersistentComponent>();
    // The file holds just the cipher text and no cipher, so the component read back needs the same
    // one before Value can return 250.
    back->SetCipher(cipher);
    EXPECT_EQ(back->Value(), 250);
}

struct SkipRow {
    std::string name;
    std::string element;
    std::string message; // empty: skipped without a message of its own
};

class ReaderSkips : public ::testing::TestWithParam<SkipRow> {};

// Each bad element sits between two good ones: only it is dropped.
TEST_P(ReaderSkips, OneBadElementIsSkippedAndTheRestIsRead) {
    const std::string good1 = R"({"I":")" + GuidText(1) + R"(","P":1,"C":[{"N":"Tutorial","C":{"Step":1}}]})";
    const std::string good2 = R"({"I":")" + GuidText(2) + R"(","P":1,"C":[{"N":"Counter","C":{"V":2}}]})";
    std::vector<std::string> messages;
    auto objects = Read("[" + good1 + "," + GetParam().element + "," + good2 + "]", &messages);
    // A skipped element keeps its place as a null pointer, so the result has as many entries as
    // the array and the good ones stay at positions 0 and 2.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_NE(objects[0], nullptr);
    EXPECT_EQ(objects[1], nullptr);
    EXPECT_NE(objects[2], nullptr);
    if (GetParam().message.empty()) {
        EXPECT_TRUE(messages.empty());
    } else {
        ASSERT_EQ(messages.size(), 1u);
        // Checks that the message starts with the expected text. Rows ending in "Exception: "
        // leave open the wording that follows.
        EXPECT_EQ(messages[0].rfind(GetParam().message, 0), 0u) << messages[0];
    }
}

// Differs from the ids of the two good elements, so no row contains a duplicate id.
const std::string kGuid = GuidText(9);
// Rows with a bad binding have no other one, so the object ends up without components and is
// dropped as well, yet only the binding is reported. A type of 1.5 is refused and not cut down to
// 1.
INSTANTIATE_TEST_SUITE_P(
    SaveFormat, ReaderSkips,
    ::testing::Values(
        SkipRow{"missing_id", R"({"P":1,"C":[{"N":"Tutorial","C":{}}]})",
                "Missing persistence token 'I' (id). Skipping object."},
        SkipRow{"empty_id", R"({"I":"","P":1,"C":[{"N":"Tutorial","C":{}}]})",
                "Empty persistence id string. Skipping object."},
        SkipRow{"blank_id", R"({"I":"  ","P":1,"C":[{"N":"Tutorial","C":{}}]})",
                "Empty persistence id string. Skipping object."},
        SkipRow{"null_id", R"({"I":null,"P":1,"C":[{"N":"Tutorial","C":{}}]})",
                "Empty persistence id string. Skipping object."},
        SkipRow{"missing_type", R"({"I":")" + kGuid + R"(","C":[{"N":"Tutorial","C":{}}]})",
                "Missing persistence token 'P' (type). Skipping object."},
        SkipRow{"type_not_a_number", R"({"I":")" + kGuid + R"(","P":"one","C":[{"N":"Tutorial","C":{}}]})",
                "Failed to read persistence object. Skipping object. Exception: "},
        SkipRow{"type_fraction", R"({"I":")" + kGuid + R"(","P":1.5,"C":[{"N":"Tutorial","C":{}}]})",
                "Failed to read persistence object. Skipping object. Exception: "},
        SkipRow{"missing_bindings", R"({"I":")" + kGuid + R"(","P":1})",
                "Missing persistence token 'C' (bindings). Skipping object."},
        SkipRow{"bindings_not_an_array", R"({"I":")" + kGuid + R"(","P":1,"C":{}})",
                "Failed to read persistence object. Skipping object. Exception: "},
        SkipRow{"empty_bindings", R"({"I":")" + kGuid + R"(","P":1,"C":[]})", ""},
        SkipRow{"unknown_component", R"({"I":")" + kGuid + R"(","P":1,"C":[{"N":"Nope","C":{}}]})",
                "Cannot find component type Tarnvale.Persistence.NopePersistentComponent. Skipping binding."},
        SkipRow{"binding_without_name", R"({"I":")" + kGuid + R"(","P":1,"C":[{"C":{}}]})",
                "Binding missing name. Skipping binding."},
        SkipRow{"binding_without_members", R"({"I":")" + kGuid + R"(","P":1,"C":[{"N":"Tutorial"}]})",
                "Binding 'Tutorial' missing component token. Skipping binding."},
        SkipRow{"member_of_wrong_type", R"({"I":")" + kGuid + R"(","P":1,"C":[{"N":"Tutorial","C":{"Step":"x"}}]})",
                "Failed to read a persistence binding. Skipping binding. Exception: "},
        SkipRow{"binding_not_an_object", R"({"I":")" + kGuid + R"(","P":1,"C":[7]})",
                "Failed to read a persistence binding. Skipping binding. Exception: "},
        SkipRow{"null_element", "null", "Failed to read persistence object. Skipping object. Exception: "},
        SkipRow{"number_element", "42", "Failed to read persistence object. Skipping object. Exception: "},
        SkipRow{"array_element", "[1]", "Failed to read persistence object. Skipping object. Exception: "}),
    [](const auto& info) { return info.param.name; });

TEST(SaveFormat, ReaderKeepsTheGoodComponentsOfAnObject) {
    std::vector<std::string> messages;
    // The unknown component costs one message and the object survives through the other. The
    // surplus member Extra is ignored without a message, so the count stays at 1.
    auto objects = Read(R"([{"I":")" + GuidText(1) +
                            R"(","P":4,"C":[{"N":"Nope","C":{}},{"N":"Tutorial","C":{"Step":5,"Extra":true}}]}])",
                        &messages);
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_NE(objects[0], nullptr);
    ASSERT_EQ(objects[0]->Bindings().size(), 1u);
    // The save name is not kept in the binding after reading; the component's class is enough to
    // find it again.
    EXPECT_TRUE(objects[0]->Bindings()[0].N.empty());
    auto tutorial = objects[0]->First<TutorialPersistentComponent>();
    EXPECT_EQ(tutorial->Step, 5);
    EXPECT_EQ(tutorial->Progress, 0) << "an absent member keeps its constructor value";
    EXPECT_EQ(objects[0]->Id()->PersistenceType(), PersistenceType::Quest);
    EXPECT_EQ(messages.size(), 1u);
}

TEST(SaveFormat, AnIdThatIsNoGuidBecomesTheZeroGuid) {
    // Unlike an empty or blank id, unreadable text does not cause a skip, so several such records
    // would all share the zero id.
    auto objects = Read(R"([{"I":"not-a-guid","P":4,"C":[{"N":"Tutorial","C":{}}]}])");
    ASSERT_NE(objects.at(0), nullptr);
    EXPECT_EQ(objects[0]->Id()->ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(SaveFormat, FileLevelShapes) {
    const auto& converter = MakeConverter();
    // Empty text and null count as no content and give no value, while [] is a valid save without
    // objects and gives an empty list.
    EXPECT_FALSE(converter.ReadFile("", "f").has_value());
    EXPECT_FALSE(converter.ReadFile("null", "f").has_value());
    EXPECT_TRUE(converter.ReadFile("[]", "f")->empty());
    EXPECT_EQ(converter.ReadFile("[null]", "f")->size(), 1u);
    // A wrong outermost shape or cut-off text fails the whole file, in contrast to a bad element
    // inside the array, which costs only itself.
    EXPECT_THROW(converter.ReadFile("{}", "f"), Engine::FormatException);
    EXPECT_THROW(converter.ReadFile(R"([{"I":"x")", "f"), Engine::FormatException);
    try {
        // The file name passed in must turn up in the exception's text, so that a failed load can
        // be traced to its file.
        converter.ReadFile("\"text\"", "save_shared_Quest.json");
        FAIL();
    } catch (const Engine::FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("save_shared_Quest.json"), std::string::npos);
    }
}

} // namespace
} // namespace Tarnvale::Persistence
