/*
 * Builds consumable rows in code and maps the JSON keys of authored ones to members. Neither path
 * checks the values here; ConsumablesData does that for the rows it reads or is given.
 */
#include "game/consumables/ConsumableData.h"

#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"

namespace Tarnvale::Consumables {

// Description, sprite, video clip and both localized texts stay at their defaults. The type
// parameter is written with its namespace because inside the class ConsumableType names the
// accessor.
ConsumableData::ConsumableData(std::string name, std::shared_ptr<ConsumablePersistenceId> id, int initialAmount,
                               Consumables::ConsumableType type, std::string title)
    : _name(std::move(name)), _id(std::move(id)), _initialAmount(initialAmount), _title(std::move(title)),
      _consumableType(type) {}

const Engine::FieldList<ConsumableData>& ConsumableData::Fields() {
    // These strings are the keys of authored rows, so renaming one means changing the content too.
    static const Engine::FieldList<ConsumableData> fields =
        Engine::FieldList<ConsumableData>("ConsumableData")
            .Field("_name", &ConsumableData::_name)
            .Field("_id", &ConsumableData::_id)
            .Field("_initialAmount", &ConsumableData::_initialAmount)
            .Field("_title", &ConsumableData::_title)
            .Field("_description", &ConsumableData::_description)
            .Field("_sprite", &ConsumableData::_sprite)
            .Field("_videoClip", &ConsumableData::_videoClip)
            .Field("_consumableType", &ConsumableData::_consumableType)
            .Field("LocalizedText", &ConsumableData::LocalizedText)
            .Field("LocalizedDescription", &ConsumableData::LocalizedDescription);
    return fields;
}

} // namespace Tarnvale::Consumables
