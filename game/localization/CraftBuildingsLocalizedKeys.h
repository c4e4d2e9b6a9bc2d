#pragma once

#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Localization {

/// The titles of the simple-get screen, looked up by the config's localized key
/// ("type": "CraftBuildingsLocalizedKeys").
class CraftBuildingsLocalizedKeys : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "CraftBuildingsLocalizedKeys";

    std::vector<DynamicLocalizationBinding>& SimpleGetInfos() { return _simpleGetInfos; }
    /// The first binding of SimpleGetInfos whose key path is `key`, or null.
    DynamicLocalizationBinding* GetFromKeySafe(const std::string& key);

    static const Engine::FieldList<CraftBuildingsLocalizedKeys>& Fields();

private:
    std::vector<DynamicLocalizationBinding> _simpleGetInfos;
};

} // namespace Tarnvale::Localization
