/*
 * Checks field lists, which map names to data members so that a record can be written to JSON,
 * read back, saved in a reduced form or walked by a visitor. Sample records declare their lists in
 * a static Fields(), and the tests pass records through those lists. Write and Read use the field
 * names and cover the whole record, while WriteSaved and ReadSaved use save names and cover the
 * saved subset. Exact JSON text is compared in several places, so field order and float formatting
 * are part of what is pinned.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/FloatText.h"

using namespace Engine;

namespace {

constexpr int DefaultStep = 0;
constexpr float DefaultProgress = 0.0f;
// Not zero, so that a test can tell a kept default from a value that was merely cleared.
constexpr float DefaultSpeed = 3.5f;

// The gap in the values shows that an enum is written as its number: Run gives 2, not its position
// 1.
enum class Mode { Idle = 0, Run = 2 };

struct Reward {
    std::string _id;
    int _amount = 1;
    static const FieldList<Reward>& Fields() {
        // A function-local static is built once, on the first call, and later calls return the
        // same list.
        static const FieldList<Reward> fields = FieldList<Reward>("Reward")
            .Field("_id", &Reward::_id)
            .Field("_amount", &Reward::_amount);
        return fields;
    }
};

// A saved record in the shape of the game's persistent components.
struct Progress {
    int Step = DefaultStep;
    // Listed under the name "Progress", so JSON and error paths use that name and not the
    // member's.
    float Value = DefaultProgress;
    float _speed = DefaultSpeed;
    std::string _cipher;
    std::string _cache;
    Mode _mode = Mode::Idle;
    std::vector<Reward> _rewards;
    std::map<int, std::string> _names;
    glm::vec3 _offset{0.0f};
    bool Changed = false;

    static const FieldList<Progress>& Fields() {
        // The flags cover the different save rules. A Public field is saved under its own name,
        // and SaveAs makes a non-public one saved under the given name. NotSaved overrides both,
        // as _cache and Changed show. Fields with neither mark, such as _speed, are written by
        // Write but left out of saves.
        static const FieldList<Progress> fields = FieldList<Progress>("Progress")
            .Field("Step", &Progress::Step, FieldFlag::Public)
            .Field("Progress", &Progress::Value, FieldFlag::Public)
            .Field("_speed", &Progress::_speed)
            .Field("_cipher", &Progress::_cipher, SaveAs{"V"})
            .Field("_cache", &Progress::_cache, SaveAs{"C"}, FieldFlag::NotSaved)
            .Field("_mode", &Progress::_mode)
            .Field("_rewards", &Progress::_rewards)
            .Field("_names", &Progress::_names)
            .Field("_offset", &Progress::_offset)
            .Field("Changed", &Progress::Changed, FieldFlag::Public | FieldFlag::NotSaved);
        return fields;
    }
};

Json Parse(const char* text) {
    return Json::parse(text);
}

TEST(FieldList, WritesEveryFieldInDeclarationOrderWithShortestFloats) {
    Progress p;
    p.Value = 0.1f;
    p._speed = 5.0f;
    p._mode = Mode::Run;
    p._rewards = {{"Wood", 3}};
    p._names = {{3, "three"}};
    p._offset = {0.3f, 0, -1.25f};
    // The comparison is on text, so it also fixes the order of the keys. A float is written in its
    // shortest form, 0.1 rather than the longer digits of its double value, and whole floats keep
    // ".0". The integer map key 3 becomes the string "3", since JSON object keys are strings.
    EXPECT_EQ(Progress::Fields().Write(p).dump(),
              R"({"Step":0,"Progress":0.1,"_speed":5.0,"_cipher":"","_cache":"","_mode":2,)"
              R"("_rewards":[{"_id":"Wood","_amount":3}],"_names":{"3":"three"},)"
              R"("_offset":{"x":0.3,"y":0.0,"z":-1.25},"Changed":false})");
}

TEST(FieldList, SaveRulesKeepPublicAndSaveNamedMembersInOrder) {
    Progress p;
    p.Step = 3;
    p._cipher = "abc";
    EXPECT_EQ(Progress::Fields().WriteSaved(p).dump(), R"({"Step":3,"Progress":0.0,"V":"abc"})");
    std::vector<std::string> saved;
    // Entries() must agree with WriteSaved: the same fields, in the same order, under the same
    // save keys.
    for (const auto& field : Progress::Fields().Entries())
        if (field.IsSaved())
            saved.push_back(field.SaveKey());
    EXPECT_EQ(saved, (std::vector<std::string>{"Step", "Progress", "V"}));
}

TEST(FieldList, ReadSavedIgnoresUnknownNamesAndKeepsAbsentValues) {
    Progress p;
    ReadContext ctx("save.json");
    // Here "_speed" is a real field but not a saved one, so its 9 is passed over just like
    // "Unknown". The plain Read is stricter and throws on a name it does not know.
    Progress::Fields().ReadSaved(p, Parse(R"({"Step":4,"V":"x","Unknown":1,"_speed":9})"), ctx);
    EXPECT_EQ(p.Step, 4);
    EXPECT_EQ(p._cipher, "x");
    EXPECT_EQ(p._speed, DefaultSpeed) << "not a saved member";
}

TEST(FieldList, RoundTripKeepsValues) {
    Progress p;
    p.Step = 7;
    p.Value = 1e-7f;
    p._rewards = {{"Stone", 2}, {"Metal", 9}};
    p._offset = {1.1f, 2.2f, 3.3f};
    const Json written = Progress::Fields().Write(p);
    Progress back;
    ReadContext ctx("p.json");
    // Going through dump() and parse() makes the numbers pass through their text form, where a
    // float could lose digits.
    Progress::Fields().Read(back, Json::parse(written.dump()), ctx);
    EXPECT_EQ(Progress::Fields().Write(back), written);
    // Compared exactly, because 1e-7f is small enough to vanish if floats were written with a
    // fixed number of decimals.
    EXPECT_EQ(back.Value, 1e-7f);
}

struct ReadErrorCase {
    std::string name;
    std::string json;
    std::string message;
};

class FieldReadErrors : public ::testing::TestWithParam<ReadErrorCase> {};

TEST_P(FieldReadErrors, NameTheFileThePathAndWhatWasExpected) {
    Progress p;
    ReadContext ctx("Progress.asset.json");
    try {
        Progress::Fields().Read(p, Json::parse(GetParam().json), ctx);
        FAIL() << "no error";
    } catch (const FormatException& e) {
        // The whole message is compared: the name given to ReadContext, then the path to the
        // value, then the reason.
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Paths include array indexes and map keys. In nested_record the first reward is accepted without
// an _amount, so the error lands on index 1. The value 5000000000 is a valid JSON integer but
// exceeds the 2147483647 an int can hold. An error at the root has the path "/".
INSTANTIATE_TEST_SUITE_P(
    Table, FieldReadErrors,
    ::testing::Values(
        ReadErrorCase{"float_as_text", R"({"_speed":"fast"})", "Progress.asset.json: /_speed: expected a number"},
        ReadErrorCase{"int_as_float", R"({"Step":1.5})", "Progress.asset.json: /Step: expected an integer"},
        ReadErrorCase{"int_out_of_range", R"({"Step":5000000000})", "Progress.asset.json: /Step: integer out of range"},
        ReadErrorCase{"bool_as_number", R"({"Changed":1})", "Progress.asset.json: /Changed: expected true or false"},
        ReadErrorCase{"nested_record", R"({"_rewards":[{"_id":"a"},{"_amount":"x"}]})",
                      "Progress.asset.json: /_rewards/1/_amount: expected an integer"},
        ReadErrorCase{"vector_member", R"({"_offset":{"x":null}})", "Progress.asset.json: /_offset/x: expected a number"},
        ReadErrorCase{"map_key", R"({"_names":{"three":"x"}})", "Progress.asset.json: /_names/three: expected an integer key"},
        ReadErrorCase{"unknown_field", R"({"_sped":1})", "Progress.asset.json: /_sped: Progress has no field '_sped'"},
        ReadErrorCase{"not_an_object", R"([1])", "Progress.asset.json: /: expected an object"}),
    [](const auto& info) { return info.param.name; });

// Logs each visited field as text. Types without an overload of their own, here the enum, vector,
// map and glm::vec3, arrive at VisitOther, which gets the field's description but not its value.
struct Recording : IFieldVisitor {
    std::vector<std::string> seen;
    void Visit(const FieldInfo& f, bool& v) override { seen.push_back(f.name + "=" + (v ? "true" : "false")); }
    void Visit(const FieldInfo& f, int& v) override { seen.push_back(f.name + "=" + std::to_string(v)); }
    void Visit(const FieldInfo& f, int64_t& v) override { seen.push_back(f.name + "=" + std::to_string(v)); }
    void Visit(const FieldInfo& f, float& v) override { seen.push_back(f.name + "=" + FloatText::Shortest(v)); }
    void Visit(const FieldInfo& f, double& v) override { seen.push_back(f.name + "=" + std::to_string(v)); }
    void Visit(const FieldInfo& f, std::string& v) override { seen.push_back(f.name + "='" + v + "'"); }
    void VisitOther(const FieldInfo& f) override { seen.push_back(f.name + "?"); }
};

TEST(FieldList, TypedVisitorSeesFieldsInOrder) {
    Progress p;
    p.Step = 2;
    Recording visitor;
    Progress::Fields().Visit(p, visitor);
    // All ten fields are visited, including those marked NotSaved. Shortest gives "0" for a zero
    // float, whereas the JSON output above writes 0.0.
    EXPECT_EQ(visitor.seen, (std::vector<std::string>{"Step=2", "Progress=0", "_speed=3.5", "_cipher=''", "_cache=''",
                                                      "_mode?", "_rewards?", "_names?", "_offset?", "Changed=false"}));
}

struct BaseRecord {
    int _order = 0;
    std::string _value;
    static const FieldList<BaseRecord>& Fields() {
        static const FieldList<BaseRecord> fields = FieldList<BaseRecord>("BaseRecord")
            .Field("_order", &BaseRecord::_order)
            .Field("_value", &BaseRecord::_value, SaveAs{"V"});
        return fields;
    }
};

struct DerivedRecord : BaseRecord {
    int Level = 0;
    static const FieldList<DerivedRecord>& Fields() {
        // Base() is called before Field(), which puts the inherited fields ahead of Level. They
        // keep their save rules too: _value is still saved as "V", and _order, neither public nor
        // save-named, stays out of saves.
        static const FieldList<DerivedRecord> fields = FieldList<DerivedRecord>("DerivedRecord")
            .Base(BaseRecord::Fields())
            .Field("Level", &DerivedRecord::Level, FieldFlag::Public);
        return fields;
    }
};

TEST(FieldList, DerivedListsStartWithTheBaseFields) {
    DerivedRecord r;
    ReadContext ctx("r.json");
    DerivedRecord::Fields().Read(r, Json::parse(R"({"_order": 3, "_value": "x", "Level": 2})"), ctx);
    EXPECT_EQ(r._order, 3);
    EXPECT_EQ(DerivedRecord::Fields().Write(r).dump(), R"({"_order":3,"_value":"x","Level":2})");
    EXPECT_EQ(DerivedRecord::Fields().WriteSaved(r).dump(), R"({"V":"x","Level":2})");
}

TEST(FloatText, ShortestRoundTrip) {
    EXPECT_EQ(FloatText::Shortest(0.1f), "0.1");
    // Eight digits are enough to get this float back; the exact value has many more.
    EXPECT_EQ(FloatText::Shortest(1.0f / 3.0f), "0.33333334");
    Json j = FloatText::ToJsonNumber(0.1f);
    EXPECT_EQ(j.dump(), "0.1");
    // Parsing yields a double, and narrowing it must give back the very same float, not just a
    // close one.
    EXPECT_EQ(static_cast<float>(Json::parse(Json(FloatText::ToJsonNumber(1.0f / 3.0f)).dump()).get<double>()),
              1.0f / 3.0f);
}

} // namespace
