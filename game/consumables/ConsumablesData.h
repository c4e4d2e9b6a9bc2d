#pragma once

#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/consumables/ConsumableData.h"

namespace Tarnvale::Consumables {

/// A level's catalogue of consumables ("type": "ConsumablesData"), in authored order; every list
/// taken from it keeps that order. Look-ups return the first matching row. Content is checked
/// when the asset is read (AfterRead): a row without a name or id, or with a negative initial
/// amount, fails naming the asset and the row.
class ConsumablesData : public Engine::DataAsset {
public:
    /// The asset type name in content files.
    static constexpr const char* kAssetTypeName = "ConsumablesData";

    ConsumablesData() = default;
    /// A catalogue made in code (tests, tools); checked like an authored one.
    ConsumablesData(std::vector<ConsumableData> data, int numberVisibleConsumables = 0);

    /// Every row, in catalogue order.
    const std::vector<ConsumableData>& GetData() const { return _data; }
    /// The first row whose id has the GUID of `id`, or null.
    const ConsumableData* GetData(const ConsumablePersistenceId& id) const;
    /// The first row with that exact name (case-sensitive), or null.
    const ConsumableData* GetData(const std::string& consumableName) const;
    const ConsumableData* GetDataOrDefault(const std::string& consumableName) const { return GetData(consumableName); }
    /// Every row of the type, in catalogue order (empty when there is none).
    std::vector<const ConsumableData*> GetData(ConsumableType consumableType) const;

    bool Contains(const std::string& consumableName) const { return GetData(consumableName) != nullptr; }
    bool Contains(const ConsumablePersistenceId& consumableId) const { return GetData(consumableId) != nullptr; }

    /// How many regular counters the HUD's short list shows.
    int NumberVisibleConsumables() const { return _numberVisibleConsumables; }

    /// Checks the rows. Throws FormatException "<asset>: _data[i]: <what was expected>".
    void Validate() const;

    static const Engine::FieldList<ConsumablesData>& Fields();

private:
    int _numberVisibleConsumables = 0;
    std::vector<ConsumableData> _data;
};

} // namespace Tarnvale::Consumables
