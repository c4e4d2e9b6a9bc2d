/*
 * Looks up live-ops texts by pack id or root type, and maps the authored field names to members.
 * The binding getters go through the row getters, so both share one matching rule and one null
 * result for an unknown key. The pointers returned aim into the asset's own lists, so they hold
 * only while those lists are not resized or reassigned.
 */
#include "game/localization/InAppLocalizationData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Localization {

const Engine::FieldList<InAppPackLocalization>& InAppPackLocalization::Fields() {
    static const Engine::FieldList<InAppPackLocalization> fields =
        Engine::FieldList<InAppPackLocalization>("InAppPackLocalization")
            .Field("PackId", &InAppPackLocalization::PackId)
            .Field("Header", &InAppPackLocalization::Header)
            .Field("Description", &InAppPackLocalization::Description);
    return fields;
}

const Engine::FieldList<InAppRootLocalization>& InAppRootLocalization::Fields() {
    static const Engine::FieldList<InAppRootLocalization> fields =
        Engine::FieldList<InAppRootLocalization>("InAppRootLocalization")
            .Field("Type", &InAppRootLocalization::Type)
            .Field("Header", &InAppRootLocalization::Header);
    return fields;
}

const Engine::FieldList<InAppLocalizationData>& InAppLocalizationData::Fields() {
    static const Engine::FieldList<InAppLocalizationData> fields =
        Engine::FieldList<InAppLocalizationData>(kAssetTypeName)
            .Field("Packs", &InAppLocalizationData::_packs)
            .Field("Roots", &InAppLocalizationData::_roots);
    return fields;
}

// Scans in list order with an exact, case-sensitive match. With ids "a", "b", "b", asking for "b"
// gives the second row and the third is not looked at.
InAppPackLocalization* InAppLocalizationData::GetPackByPackId(const std::string& packId) {
    for (auto& pack : _packs)
        if (pack.PackId == packId)
            return &pack;
    return nullptr;
}

// Hands out the binding itself, since a copy would leave its cached values behind.
DynamicLocalizationBinding* InAppLocalizationData::GetHeaderByPackId(const std::string& packId) {
    InAppPackLocalization* pack = GetPackByPackId(packId);
    return pack ? &pack->Header : nullptr;
}

DynamicLocalizationBinding* InAppLocalizationData::GetPackDescriptionByPackId(const std::string& packId) {
    InAppPackLocalization* pack = GetPackByPackId(packId);
    return pack ? &pack->Description : nullptr;
}

InAppRootLocalization* InAppLocalizationData::GetRootByType(const std::string& type) {
    for (auto& root : _roots)
        if (root.Type == type)
            return &root;
    return nullptr;
}

// An unknown type gives null here, so callers must check before they localize.
DynamicLocalizationBinding* InAppLocalizationData::GetRootHeaderByType(const std::string& type) {
    InAppRootLocalization* root = GetRootByType(type);
    return root ? &root->Header : nullptr;
}

} // namespace Tarnvale::Localization
