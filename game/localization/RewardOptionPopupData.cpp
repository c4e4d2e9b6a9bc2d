/*
 * Maps the authored field names of the offer and booster labels to the private bindings that the
 * accessors hand out.
 */
#include "game/localization/RewardOptionPopupData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Localization {

const Engine::FieldList<RewardOptionPopupData>& RewardOptionPopupData::Fields() {
    // A function-local static is built on the first call and shared by later ones, so the returned
    // reference stays valid.
    static const Engine::FieldList<RewardOptionPopupData> fields = Engine::FieldList<RewardOptionPopupData>(kAssetTypeName)
        .Field("MachineGun", &RewardOptionPopupData::_machineGun)
        .Field("Turret", &RewardOptionPopupData::_turret)
        .Field("Shield", &RewardOptionPopupData::_shield)
        .Field("SpeedUp", &RewardOptionPopupData::_speedUp)
        .Field("Free", &RewardOptionPopupData::_free)
        .Field("WatchAd", &RewardOptionPopupData::_watchAd);
    return fields;
}

} // namespace Tarnvale::Localization
