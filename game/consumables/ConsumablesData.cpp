/*
 * Checks and searches the consumables catalogue. RowProblem holds the row rules for two paths: the
 * codec applies it to each row read from JSON, and Validate applies it to the rows already in the
 * catalogue, including those passed to the constructor. The look-ups return pointers into `_data`,
 * which last only while the catalogue lives and its rows stay in place.
 */
#include "game/consumables/ConsumablesData.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Consumables {

namespace {
/// What is wrong with a row, or null when nothing is.
const char* RowProblem(const ConsumableData& row) {
    if (row.Name().empty())
        return "a consumable with a non-empty _name";
    if (!row.Id())
        return "a consumable with an _id (a ConsumablePersistenceId asset GUID)";
    // An amount of 0 passes and -1 does not. The texts say what was wanted because both callers
    // put "expected " in front of them.
    if (row.InitialAmount() < 0)
        return "an _initialAmount of at least 0";
    return nullptr;
}
} // namespace

} // namespace Tarnvale::Consumables

namespace Engine {

/// Catalogue rows are checked as they are read, so a bad row names its file and path.
template <>
struct Codec<Tarnvale::Consumables::ConsumableData> {
    using Row = Tarnvale::Consumables::ConsumableData;
    // Needed above ConsumablesData::Fields, whose `_data` field reads its rows through this codec.
    static constexpr FieldKind Kind = FieldKind::Other;
    static void Read(Row& out, const Json& j, ReadContext& ctx) {
        Row::Fields().Read(out, j, ctx);
        if (const char* problem = Tarnvale::Consumables::RowProblem(out))
            ctx.Fail(std::string("expected ") + problem);
    }
    static void Write(const Row& v, Json& j) { j = Row::Fields().Write(v); }
};

} // namespace Engine

namespace Tarnvale::Consumables {

ConsumablesData::ConsumablesData(std::vector<ConsumableData> data, int numberVisibleConsumables)
    : _numberVisibleConsumables(numberVisibleConsumables), _data(std::move(data)) {
    // Runs in the body, once `_data` is filled. If it throws, no catalogue object comes into
    // being.
    Validate();
}

const Engine::FieldList<ConsumablesData>& ConsumablesData::Fields() {
    static const Engine::FieldList<ConsumablesData> fields =
        Engine::FieldList<ConsumablesData>(kAssetTypeName)
            .Field("_numberVisibleConsumables", &ConsumablesData::_numberVisibleConsumables)
            .Field("_data", &ConsumablesData::_data);
    return fields;
}

void ConsumablesData::Validate() const {
    // Stops at the first bad row and counts from 0: in a catalogue without a name, a nameless
    // second row gives "ConsumablesData: _data[1]: expected a consumable with a non-empty _name".
    for (size_t i = 0; i < _data.size(); ++i)
        if (const char* problem = RowProblem(_data[i]))
            throw Engine::FormatException((Name().empty() ? std::string("ConsumablesData") : Name()) + ": _data[" +
                                          std::to_string(i) + "]: expected " + problem);
}

const ConsumableData* ConsumablesData::GetData(const ConsumablePersistenceId& id) const {
    for (const auto& row : _data)
        if (row.Id() && row.Id()->Equals(id))
            return &row;
    return nullptr;
}

const ConsumableData* ConsumablesData::GetData(const std::string& consumableName) const {
    for (const auto& row : _data)
        if (row.Name() == consumableName)
            return &row;
    return nullptr;
}

// Unlike the single look-ups, this collects each match. The vector belongs to the caller, but the
// rows it points to still belong to the catalogue.
std::vector<const ConsumableData*> ConsumablesData::GetData(ConsumableType consumableType) const {
    std::vector<const ConsumableData*> rows;
    for (const auto& row : _data)
        if (row.ConsumableType() == consumableType)
            rows.push_back(&row);
    return rows;
}

} // namespace Tarnvale::Consumables
