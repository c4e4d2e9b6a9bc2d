#pragma once

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Localization {

/// The hit reaction of an attack target when the weapon's level is too low ("type": "WeaponAttackTargetData"). Authored; the code only reads it.
class WeaponAttackTargetData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "WeaponAttackTargetData";

    DynamicLocalizationBinding& HitNotEnoughLevel() { return _hitNotEnoughLevel; }

    static const Engine::FieldList<WeaponAttackTargetData>& Fields();

private:
    DynamicLocalizationBinding _hitNotEnoughLevel;
};

} // namespace Tarnvale::Localization
