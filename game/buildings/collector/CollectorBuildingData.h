#pragma once

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Gameplay::Buildings {

/// The texts of a collector building ("type": "CollectorBuildingData"): `Title` titles its
/// time-skip popup, with the config's Label as the fallback.
class CollectorBuildingData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "CollectorBuildingData";

    Localization::DynamicLocalizationBinding Title;

    static const Engine::FieldList<CollectorBuildingData>& Fields();
};

} // namespace Tarnvale::Gameplay::Buildings
