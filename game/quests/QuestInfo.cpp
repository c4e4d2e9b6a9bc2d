/*
 * Lists the fields of a quest pool and of its entries by name, so that generic code can reach
 * these private members. Each list is a function-local static, built on the first call and shared
 * afterwards.
 */
#include "game/quests/QuestInfo.h"

#include "engine/reflect/FieldList.h"
#include "game/quests/BaseQuest.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Gameplay::Quests {

// A member added to QuestInfo stays unknown to users of this list until it is entered here. _quest
// is a plain pointer, so an entry does not own its behaviour.
const Engine::FieldList<QuestInfo>& QuestInfo::Fields() {
    static const Engine::FieldList<QuestInfo> fields = Engine::FieldList<QuestInfo>("QuestInfo")
                                                           .Field("_id", &QuestInfo::_id)
                                                           .Field("_titleLocalized", &QuestInfo::_titleLocalized)
                                                           .Field("_configId", &QuestInfo::_configId)
                                                           .Field("_quest", &QuestInfo::_quest)
                                                           .Field("_order", &QuestInfo::_order);
    return fields;
}

const Engine::FieldList<QuestsInfos>& QuestsInfos::Fields() {
    static const Engine::FieldList<QuestsInfos> fields = Engine::FieldList<QuestsInfos>("QuestsInfos")
                                                             .Field("_questInfos", &QuestsInfos::_questInfos)
                                                             .Field("_maxQuestsAmount", &QuestsInfos::_maxQuestsAmount);
    return fields;
}

} // namespace Tarnvale::Gameplay::Quests
