/*
 * Lists the members of the level's icon and label data under the key each one has in the asset.
 * Each objective label takes two keys, a plain text and a localized binding, which the header's
 * label getters hand out together as a pair. A member added to the class needs its own line in
 * this list, or the list will not know it.
 */
#include "game/expeditions/ExpeditionLevelDataAdditional.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Expeditions {

const Engine::FieldList<ExpeditionLevelDataAdditional>& ExpeditionLevelDataAdditional::Fields() {
    using A = ExpeditionLevelDataAdditional;
    // The list is built on the first call and kept until the program ends, so the returned
    // reference stays valid. The last key, `LeaveIcon`, has no leading underscore although its
    // member `_leaveIcon` does; a key must match the asset's spelling, not the member's.
    static const Engine::FieldList<A> fields = Engine::FieldList<A>(kAssetTypeName)
                                                   .Field("_expeditionIcon", &A::_expeditionIcon)
                                                   .Field("_enemyIcon", &A::_enemyIcon)
                                                   .Field("_enemyQuestLabel", &A::_enemyQuestLabel)
                                                   .Field("_enemyQuestLocalized", &A::_enemyQuestLocalized)
                                                   .Field("_chestIcon", &A::_chestIcon)
                                                   .Field("_chestQuestLabel", &A::_chestQuestLabel)
                                                   .Field("_chestQuestLocalized", &A::_chestQuestLocalized)
                                                   .Field("_survivorIcon", &A::_survivorIcon)
                                                   .Field("_survivorQuestLabel", &A::_survivorQuestLabel)
                                                   .Field("_survivorQuestLocalized", &A::_survivorQuestLocalized)
                                                   .Field("_pickupQuestLabel", &A::_pickupQuestLabel)
                                                   .Field("_pickupQuestLocalized", &A::_pickupQuestLocalized)
                                                   .Field("_collectQuestLabel", &A::_collectQuestLabel)
                                                   .Field("_collectQuestLocalized", &A::_collectQuestLocalized)
                                                   .Field("LeaveIcon", &A::_leaveIcon);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions
