/*
 * Connects the authored names of the item source and expedition tutorial texts to the private
 * bindings behind the class's accessors. The list is built on the first call to Fields and shared
 * from then on.
 */
#include "game/localization/UiScreensTutorialData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Localization {

const Engine::FieldList<UiScreensTutorialData>& UiScreensTutorialData::Fields() {
    // The quoted names are the contract with the asset files, while the member pointers are
    // checked by the compiler. A new text needs a member, an accessor and an entry here; without
    // the entry, the field list does not know it.
    static const Engine::FieldList<UiScreensTutorialData> fields = Engine::FieldList<UiScreensTutorialData>(kAssetTypeName)
        .Field("CollectArticle", &UiScreensTutorialData::_collectArticle)
        .Field("CraftArticle", &UiScreensTutorialData::_craftArticle)
        .Field("PickupArticle", &UiScreensTutorialData::_pickupArticle)
        .Field("PickupExpeditionArticle", &UiScreensTutorialData::_pickupExpeditionArticle)
        .Field("TradeArticle", &UiScreensTutorialData::_tradeArticle)
        .Field("ExpeditionBossTutorial", &UiScreensTutorialData::_expeditionBossTutorial)
        .Field("ExpeditionLeaveExpedition", &UiScreensTutorialData::_expeditionLeaveExpedition)
        .Field("ExpeditionChestsCollect", &UiScreensTutorialData::_expeditionChestsCollect)
        .Field("ExpeditionEnemiesKill", &UiScreensTutorialData::_expeditionEnemiesKill)
        .Field("ExpeditionPickupCollect", &UiScreensTutorialData::_expeditionPickupCollect)
        .Field("ExpeditionFindSurvival", &UiScreensTutorialData::_expeditionFindSurvival)
        .Field("ExpeditionCollect", &UiScreensTutorialData::_expeditionCollect);
    return fields;
}

} // namespace Tarnvale::Localization
