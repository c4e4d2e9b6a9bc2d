#pragma once

#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Localization {

/// The header and description of one live-ops pack.
struct InAppPackLocalization {
    std::string PackId;
    DynamicLocalizationBinding Header;
    DynamicLocalizationBinding Description;
    static const Engine::FieldList<InAppPackLocalization>& Fields();
};

/// The header of one kind of offer root.
struct InAppRootLocalization {
    std::string Type;
    DynamicLocalizationBinding Header;
    static const Engine::FieldList<InAppRootLocalization>& Fields();
};

/// The texts of the live-ops packs and offer roots ("type": "InAppLocalizationData").
class InAppLocalizationData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "InAppLocalizationData";

    std::vector<InAppPackLocalization>& Packs() { return _packs; }
    std::vector<InAppRootLocalization>& Roots() { return _roots; }

    /// The first pack with that id (ordinal), or null.
    InAppPackLocalization* GetPackByPackId(const std::string& packId);
    DynamicLocalizationBinding* GetHeaderByPackId(const std::string& packId);
    DynamicLocalizationBinding* GetPackDescriptionByPackId(const std::string& packId);
    /// The first root of that type (ordinal), or null.
    InAppRootLocalization* GetRootByType(const std::string& type);
    DynamicLocalizationBinding* GetRootHeaderByType(const std::string& type);

    static const Engine::FieldList<InAppLocalizationData>& Fields();

private:
    std::vector<InAppPackLocalization> _packs;
    std::vector<InAppRootLocalization> _roots;
};

} // namespace Tarnvale::Localization
