/*
 * Passes the level's quest calls on to the behaviours in the daily and weekly pools. Init gives
 * each behaviour its config, Run starts the drawn ones, and Clear stops them before the next draw.
 * The pools are walked daily first, and entries without a behaviour are skipped.
 */
#include "game/quests/QuestsFlow.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/persistence/PersistenceIdProvider.h"
#include "game/quests/BaseQuest.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Quests {

const Engine::FieldList<QuestsFlow>& QuestsFlow::Fields() {
    static const Engine::FieldList<QuestsFlow> fields = Engine::FieldList<QuestsFlow>("QuestsFlow")
                                                            .Field("_configId", &QuestsFlow::_configId)
                                                            .Field("_id", &QuestsFlow::_id)
                                                            .Field("_dailyQuests", &QuestsFlow::_dailyQuests)
                                                            .Field("_weeklyQuests", &QuestsFlow::_weeklyQuests);
    return fields;
}

void QuestsFlow::OnCopied(const Engine::CopyMap& map) { Fields().Remap(*this, map); }

// If two entries share one behaviour, it is initialised twice and keeps the later entry's config
// and title.
void QuestsFlow::Init(const Core::IConfigsService& configsService) {
    for (const QuestsInfos* pool : {&_dailyQuests, &_weeklyQuests})
        for (const QuestInfo& info : pool->QuestInfos())
            if (info.Quest())
                info.Quest()->Init(configsService, info.ConfigId(), info.TitleLocalized());
}

void QuestsFlow::Run(const std::vector<const QuestId*>& ids) {
    for (const QuestsInfos* pool : {&_dailyQuests, &_weeklyQuests})
        for (const QuestInfo& info : pool->QuestInfos()) {
            if (!info.Quest() || !info.Id())
                continue;
            // Ids are compared by Equals, not by address. The list must hold no null pointers, and
            // an empty list starts nothing.
            const bool drawn = std::any_of(ids.begin(), ids.end(), [&info](const QuestId* id) { return id->Equals(*info.Id()); });
            if (drawn)
                info.Quest()->Run(*info.Id());
        }
}

// Reaches behaviours that were never run too, so an OnClear must cope with having nothing to stop.
void QuestsFlow::Clear() {
    for (const QuestsInfos* pool : {&_dailyQuests, &_weeklyQuests})
        for (const QuestInfo& info : pool->QuestInfos())
            if (info.Quest())
                info.Quest()->Clear();
}

// The reference points into the pool's vector and is valid only while that vector is unchanged. An
// unknown id throws.
const QuestInfo& QuestsFlow::GetQuestInfo(const QuestId& id) const {
    for (const QuestsInfos* pool : {&_dailyQuests, &_weeklyQuests})
        for (const QuestInfo& info : pool->QuestInfos())
            if (info.Id() && info.Id()->Equals(id))
                return info;
    throw Engine::InvalidOperationException("QuestIndo is not found");
}

} // namespace Tarnvale::Gameplay::Quests
