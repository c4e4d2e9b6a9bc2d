#include "game/quests/kinds/LoginQuest.h"

#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "game/persistence/catalogue/QuestPersistentComponents.h"
#include "game/quests/QuestsService.h"

namespace Tarnvale::Gameplay::Quests {

const Engine::FieldList<LoginQuest>& LoginQuest::Fields() {
    static const Engine::FieldList<LoginQuest> fields = Engine::FieldList<LoginQuest>("LoginQuest");
    return fields;
}

void LoginQuest::OnResolve(Engine::IResolver& resolver) { Construct(resolver.TryResolve<QuestsService>()); }

void LoginQuest::OnRun(const QuestId& id) {
    if (_questsService && _questsService->QuestsTime().DailyStartTime < 0)
        _questsService->GiveQuestProgress(id);
}

} // namespace Tarnvale::Gameplay::Quests
