/*
 * Names the asset's authored fields for reflection and finds an expedition's binding by its key
 * path.
 */
#include "game/localization/ExpeditionLocalizedData.h"

#include "engine/reflect/FieldList.h"
#include "game/localization/LocalizedKeyLookup.h"

namespace Tarnvale::Localization {

const Engine::FieldList<ExpeditionLocalizedData>& ExpeditionLocalizedData::Fields() {
    static const Engine::FieldList<ExpeditionLocalizedData> fields =
        Engine::FieldList<ExpeditionLocalizedData>(kAssetTypeName)
            .Field("Title", &ExpeditionLocalizedData::_title)
            .Field("SimpleGetInfo", &ExpeditionLocalizedData::_simpleGetInfo)
            .Field("Expeditions", &ExpeditionLocalizedData::_expeditions);
    return fields;
}

// Gives a pointer into the list, not a copy, so look-ups through it fill the cache kept in the
// asset; growing the list may invalidate it.
DynamicLocalizationBinding* ExpeditionLocalizedData::GetFromKeySafe(const std::string& key) {
    return FindByKeyPath(_expeditions, key);
}

} // namespace Tarnvale::Localization
