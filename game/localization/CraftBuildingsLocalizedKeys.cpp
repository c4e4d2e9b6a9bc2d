/*
 * Holds a list of localization bindings as a data asset and finds one by its key path.
 */
#include "game/localization/CraftBuildingsLocalizedKeys.h"

#include "engine/reflect/FieldList.h"
#include "game/localization/LocalizedKeyLookup.h"

namespace Tarnvale::Localization {

const Engine::FieldList<CraftBuildingsLocalizedKeys>& CraftBuildingsLocalizedKeys::Fields() {
    static const Engine::FieldList<CraftBuildingsLocalizedKeys> fields =
        Engine::FieldList<CraftBuildingsLocalizedKeys>(kAssetTypeName)
            .Field("SimpleGetInfos", &CraftBuildingsLocalizedKeys::_simpleGetInfos);
    return fields;
}

// The result points into the list itself, so it must not be kept across a change to the list's
// size.
DynamicLocalizationBinding* CraftBuildingsLocalizedKeys::GetFromKeySafe(const std::string& key) {
    return FindByKeyPath(_simpleGetInfos, key);
}

} // namespace Tarnvale::Localization
