#pragma once

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Localization {

/// Labels of the one-time offers, the boosters and the weapon damage booster panel ("type": "RewardOptionPopupData"). Authored; the code only reads it.
class RewardOptionPopupData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "RewardOptionPopupData";

    DynamicLocalizationBinding& MachineGun() { return _machineGun; }
    DynamicLocalizationBinding& Turret() { return _turret; }
    DynamicLocalizationBinding& Shield() { return _shield; }
    DynamicLocalizationBinding& SpeedUp() { return _speedUp; }
    DynamicLocalizationBinding& Free() { return _free; }
    DynamicLocalizationBinding& WatchAd() { return _watchAd; }

    static const Engine::FieldList<RewardOptionPopupData>& Fields();

private:
    DynamicLocalizationBinding _machineGun;
    DynamicLocalizationBinding _turret;
    DynamicLocalizationBinding _shield;
    DynamicLocalizationBinding _speedUp;
    DynamicLocalizationBinding _free;
    DynamicLocalizationBinding _watchAd;
};

} // namespace Tarnvale::Localization
