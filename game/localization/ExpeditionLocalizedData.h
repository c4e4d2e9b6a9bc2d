#pragma once

#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Localization {

/// The texts of one expedition group: its title, its simple-get text and the expedition names,
/// looked up by the expedition config's localized key ("type": "ExpeditionLocalizedData").
class ExpeditionLocalizedData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "ExpeditionLocalizedData";

    DynamicLocalizationBinding& Title() { return _title; }
    DynamicLocalizationBinding& SimpleGetInfo() { return _simpleGetInfo; }
    std::vector<DynamicLocalizationBinding>& Expeditions() { return _expeditions; }
    /// The first binding of Expeditions whose key path is `key`, or null.
    DynamicLocalizationBinding* GetFromKeySafe(const std::string& key);

    static const Engine::FieldList<ExpeditionLocalizedData>& Fields();

private:
    DynamicLocalizationBinding _title;
    DynamicLocalizationBinding _simpleGetInfo;
    std::vector<DynamicLocalizationBinding> _expeditions;
};

} // namespace Tarnvale::Localization
