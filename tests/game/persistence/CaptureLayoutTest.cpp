// The capture copies a class's scalar members and plain lists of them by where they sit in the
// object, worked out once per class: whatever the class's layout (its saved part behind another
// base, its field list on a base class, fields taken from a base's list), each component's record
// holds what its field list writes for that very object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/persistence/PersistentComponentRegistry.inl"
#include "game/persistence/PersistentObjectJsonConverter.h"
#include "game/persistence/ReactiveValuePersistentComponentFields.h"
#include "game/persistence/SaveJsonWriter.h"
#include "tests/game/persistence/TestComponents.h"

namespace Tarnvale::Persistence {
namespace {

// Writes each item twice over: a list field with this codec must not be copied as a plain list.
struct DoubledCodec {
    static constexpr Engine::FieldKind Kind = Engine::FieldKind::Other;
    static void Read(std::vector<int>& out, const Engine::Json& j, Engine::ReadContext& ctx) {
        Engine::Codec<std::vector<int>>::Read(out, j, ctx);
    }
    static void Write(const std::vector<int>& v, Engine::Json& j) {
        j = Engine::Json::array();
        for (int item : v)
            j.push_back(item * 2);
    }
    static void Emit(const std::vector<int>& v, Engine::IValueSink& sink) {
        sink.BeginArray();
        for (int item : v)
            sink.Int(item * 2);
        sink.EndArray();
    }
};

// Data and a virtual function ahead of the saved part, so PersistentComponent is not at offset 0.
struct LayoutBallast {
    virtual ~LayoutBallast() = default;
    virtual int Weight() const { return padding[0]; }
    int padding[5] = {1, 2, 3, 4, 5};
};

class ShiftedPersistentComponent : public LayoutBallast, public PersistentComponent {
public:
    bool Flag = false;
    int Number = 0;
    std::int64_t Big = 0;
    float Ratio = 0;
    double Precise = 0;
    std::string Text;
    std::vector<int> Levels;
    std::vector<std::int64_t> Stamps;
    std::vector<float> Weights;
    std::vector<double> Curve;
    std::vector<std::string> Names;
    std::vector<int> Empty;
    // Written by a codec of its own, so not copied as a plain list.
    std::vector<int> Doubled;
    int Skipped = 0;

    static const Engine::FieldList<ShiftedPersistentComponent>& Fields() {
        using C = ShiftedPersistentComponent;
        static const auto fields = Engine::FieldList<C>("ShiftedPersistentComponent")
                                       .Field("Flag", &C::Flag, Engine::FieldFlag::Public)
                                       .Field("Number", &C::Number, Engine::FieldFlag::Public)
                                       .Field("Big", &C::Big, Engine::FieldFlag::Public)
                                       .Field("Ratio", &C::Ratio, Engine::FieldFlag::Public)
                                       .Field("Precise", &C::Precise, Engine::FieldFlag::Public)
                                       .Field("Text", &C::Text, Engine::SaveAs{"T"})
                                       .Field("Levels", &C::Levels, Engine::FieldFlag::Public)
                                       .Field("Stamps", &C::Stamps, Engine::FieldFlag::Public)
                                       .Field("Weights", &C::Weights, Engine::FieldFlag::Public)
                                       .Field("Curve", &C::Curve, Engine::FieldFlag::Public)
                                       .Field("Names", &C::Names, Engine::SaveAs{"Nm"})
                                       .Field("Empty", &C::Empty, Engine::FieldFlag::Public)
                                       .FieldWith<DoubledCodec>("Doubled", &C::Doubled, Engine::FieldFlag::Public)
                                       .Field("Skipped", &C::Skipped);
        return fields;
    }
};

// Saved through its base class's field list; its own members come first in memory.
class LaterPersistentComponent : public ShiftedPersistentComponent {
public:
    double Own = 0;
};

struct LayoutStats {
    int Level = 0;
    std::string Name;
    static const Engine::FieldList<LayoutStats>& Fields() {
        static const auto fields = Engine::FieldList<LayoutStats>("LayoutStats")
                                       .Field("Level", &LayoutStats::Level, Engine::FieldFlag::Public)
                                       .Field("Name", &LayoutStats::Name, Engine::FieldFlag::Public);
        return fields;
    }
};

// Fields taken from a base's list, the base placed behind the saved part.
class StatsPersistentComponent : public PersistentComponent, public LayoutBallast, public LayoutStats {
public:
    float Speed = 0;
    static const Engine::FieldList<StatsPersistentComponent>& Fields() {
        using C = StatsPersistentComponent;
        static const auto fields = Engine::FieldList<C>("StatsPersistentComponent")
                                       .Base(LayoutStats::Fields())
                                       .Field("Speed", &C::Speed, Engine::FieldFlag::Public);
        return fields;
    }
};

// A value component with an answer of its own: it must still be asked.
class PickyCountPersistentComponent : public ReactiveValuePersistentComponent<int> {
public:
    bool ShouldSerialize() const override { return Value() > 0; }
};

static_assert(Detail::AlwaysSerialized<CounterPersistentComponent>());
static_assert(!Detail::AlwaysSerialized<LevelNamePersistentComponent>(), "a nullable value is left out when null");
static_assert(!Detail::AlwaysSerialized<PickyCountPersistentComponent>());

const PersistentObjectJsonConverter& LayoutConverter() {
    static const PersistentObjectJsonConverter converter = [] {
        auto registry = std::make_shared<PersistentComponentRegistry>();
        registry->Register<ShiftedPersistentComponent>("ShiftedPersistentComponent");
        registry->Register<LaterPersistentComponent>("LaterPersistentComponent");
        registry->Register<StatsPersistentComponent>("StatsPersistentComponent");
        registry->Register<PickyCountPersistentComponent>("PickyCountPersistentComponent");
        return PersistentObjectJsonConverter(PersistentComponentRegistry::kGameNamespace, {registry});
    }();
    return converter;
}

void Fill(ShiftedPersistentComponent& c, int n) {
    c.Flag = n % 2 == 1;
    c.Number = -n;
    c.Big = 9'000'000'000'000LL + n;
    c.Ratio = 0.1f * static_cast<float>(n);
    c.Precise = 1.0 / (n + 3);
    c.Text = "Säge \"" + std::to_string(n) + "\"";
    c.Levels = {n, n + 1};
    c.Stamps = {-9'000'000'000'000LL * n, 1};
    c.Weights = {0.1f * static_cast<float>(n), 1e-7f, 3};
    c.Curve = {1.0 / (n + 6), -2.5};
    c.Names = {"Äxte \"" + std::to_string(n) + "\"", "", "ель\n"};
    c.Doubled = {n, 5};
    c.Skipped = 77;
}

struct LayoutRow {
    std::string name;
    // Adds one component to the object (given its number) and returns what its field list writes.
    std::function<nlohmann::ordered_json(PersistentObject&, int)> add;
};

class CaptureLayout : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(CaptureLayout, EachRecordHoldsWhatItsFieldListWrites) {
    PersistentObjectJsonConverter::Objects objects;
    std::vector<nlohmann::ordered_json> expected;
    for (int n = 1; n <= 3; ++n) {
        auto object = std::make_shared<PersistentObject>(
            PersistenceId::CreateWithGuidString(Testing::GuidText(n), PersistenceType::WorldObject));
        expected.push_back(GetParam().add(*object, n));
        objects.push_back(object);
    }
    SaveSnapshot snapshot;
    LayoutConverter().Capture(objects, snapshot);
    const auto records = nlohmann::ordered_json::parse(SaveJsonWriter::Write(snapshot));
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(records[i]["C"][0]["C"].dump(), expected[i].dump()) << "object " << i;
}

INSTANTIATE_TEST_SUITE_P(
    SaveFormat, CaptureLayout,
    ::testing::Values(
        LayoutRow{"saved_part_behind_another_base",
                  [](PersistentObject& object, int n) {
                      auto c = object.Add<ShiftedPersistentComponent>();
                      Fill(*c, n);
                      return ShiftedPersistentComponent::Fields().WriteSaved(*c);
                  }},
        LayoutRow{"field_list_of_a_base_class",
                  [](PersistentObject& object, int n) {
                      auto c = object.Add<LaterPersistentComponent>();
                      Fill(*c, n * 10);
                      c->Own = 3.5;
                      return ShiftedPersistentComponent::Fields().WriteSaved(*c);
                  }},
        LayoutRow{"fields_taken_from_a_base_list",
                  [](PersistentObject& object, int n) {
                      auto c = object.Add<StatsPersistentComponent>();
                      c->Level = n * 4;
                      c->Name = "Schmiede " + std::to_string(n);
                      c->Speed = 2.5f * static_cast<float>(n);
                      return StatsPersistentComponent::Fields().WriteSaved(*c);
                  }}),
    [](const auto& info) { return info.param.name; });

// Classes whose members are dropped by where they sit are written member by member, not packed:
// both forms give the same text.
TEST(SaveFormat, MembersOneByOneWriteWhatThePackedRecordWrites) {
    ShiftedPersistentComponent component;
    Fill(component, 4);
    const auto& steps = Detail::CaptureSteps<ShiftedPersistentComponent, ShiftedPersistentComponent>(component);
    const std::string name = "Shifted";
    auto write = [&](bool packed) {
        SaveSnapshot snapshot;
        SaveSnapshotBuilder builder(snapshot);
        builder.ObjectBegin(Testing::GuidText(1), 1);
        if (packed) {
            builder.Record(name, component, steps);
        } else {
            builder.ComponentBegin(name);
            builder.Members(component, steps);
            builder.ComponentEnd();
        }
        builder.ObjectEnd();
        return SaveJsonWriter::Write(snapshot);
    };
    // The plain lists are copied whole; the list with a codec of its own streams its tokens.
    std::vector<std::pair<std::string, CaptureStep::Op>> ops;
    for (const CaptureStep& step : steps)
        ops.emplace_back(*step.key, step.op);
    using Op = CaptureStep::Op;
    EXPECT_EQ(ops, (std::vector<std::pair<std::string, Op>>{
                       {"Flag", Op::Bool}, {"Number", Op::Int}, {"Big", Op::Int64}, {"Ratio", Op::Float},
                       {"Precise", Op::Double}, {"T", Op::String}, {"Levels", Op::IntList}, {"Stamps", Op::Int64List},
                       {"Weights", Op::FloatList}, {"Curve", Op::DoubleList}, {"Nm", Op::StringList},
                       {"Empty", Op::IntList}, {"Doubled", Op::Emit}}));
    const std::string packed = write(true);
    EXPECT_EQ(write(false), packed);
    EXPECT_EQ(nlohmann::ordered_json::parse(packed)[0]["C"][0]["C"].dump(),
              ShiftedPersistentComponent::Fields().WriteSaved(component).dump());
}

TEST(SaveFormat, AValueComponentThatDecidesItselfIsAskedEachCapture) {
    auto object = std::make_shared<PersistentObject>(
        PersistenceId::CreateWithGuidString(Testing::GuidText(1), PersistenceType::WorldObject));
    auto picky = object->Add<PickyCountPersistentComponent>();
    SaveSnapshot snapshot;
    LayoutConverter().Capture({object}, snapshot);
    EXPECT_EQ(SaveJsonWriter::Write(snapshot), "[]");
    picky->SetValue(3);
    LayoutConverter().Capture({object}, snapshot);
    EXPECT_EQ(SaveJsonWriter::Write(snapshot), R"([{"I":")" + Testing::GuidText(1) +
                                                   R"(","P":1,"C":[{"N":"PickyCount","C":{"V":3}}]}])");
}

} // namespace
} // namespace Tarnvale::Persistence
