#include "game/quests/kinds/DestroyEnemyQuest.h"

#include "engine/reflect/FieldList.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/quests/QuestsService.h"
#include "game/quests/kinds/QuestTargets.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Quests {

const Engine::FieldList<DestroyEnemyQuest>& DestroyEnemyQuest::Fields() {
    static const Engine::FieldList<DestroyEnemyQuest> fields =
        Engine::FieldList<DestroyEnemyQuest>("DestroyEnemyQuest").Base(DestroyQuest::Fields());
    return fields;
}

void DestroyEnemyQuest::SubscribeCounting(const QuestId& id) {
    QuestsService* quests = _questsService.get();
    const QuestId* quest = &id;
    _disposables->Add(_world->OnEnemyDiedAsObservable().Subscribe(
        [quests, quest](const std::shared_ptr<const World::WorldObjectId>&) { quests->GiveQuestProgress(*quest); }));
}

World::WorldObjectFlow* DestroyEnemyQuest::GetNearestObject(const Engine::Transform& target, int) {
    if (!_world)
        return nullptr;
    return QuestTargets::GetNearestObject(*_world, target, [](World::WorldObjectFlow& flow) {
        Combat::WeaponAttackTargetView* view = nullptr;
        Combat::EnemyView* enemy = nullptr;
        return flow.TryGet(view) && flow.TryGet(enemy);
    });
}

} // namespace Tarnvale::Gameplay::Quests
