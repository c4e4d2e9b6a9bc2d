#include "game/quests/kinds/DestroyQuest.h"

#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/quests/QuestsService.h"
#include "game/quests/kinds/QuestTargets.h"
#include "game/world/WorldObjectIdCodec.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Quests {

const Engine::FieldList<DestroyQuest>& DestroyQuest::Fields() {
    static const Engine::FieldList<DestroyQuest> fields =
        Engine::FieldList<DestroyQuest>("DestroyQuest").Field("_weaponTypeId", &DestroyQuest::_weaponTypeId);
    return fields;
}

void DestroyQuest::Construct(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<QuestsService> questsService,
                             std::shared_ptr<Tutorial::ITutorialScreenPresenter> tutorialScreenPresenter) {
    _world = std::move(world);
    _questsService = std::move(questsService);
    _tutorialScreenPresenter = std::move(tutorialScreenPresenter);
}

void DestroyQuest::OnResolve(Engine::IResolver& resolver) {
    Construct(resolver.TryResolve<World::WorldObjectsService>(), resolver.TryResolve<QuestsService>(),
              resolver.TryResolve<Tutorial::ITutorialScreenPresenter>());
}

void DestroyQuest::OnRun(const QuestId& id) {
    _disposables = std::make_shared<Engine::CompositeDisposable>();
    if (_world && _questsService)
        SubscribeCounting(id);
}

void DestroyQuest::SubscribeCounting(const QuestId& id) {
    QuestsService* quests = _questsService.get();
    const QuestId* quest = &id;
    _disposables->Add(_world->OnObjectDiedAsObservable().Subscribe(
        [quests, quest](const std::shared_ptr<const World::WorldObjectId>&) { quests->GiveQuestProgress(*quest); }));
}

void DestroyQuest::OnClear() {
    if (_disposables)
        _disposables->Dispose();
    _disposables.reset();
}

Combat::UpgradeFlow* DestroyQuest::GetUpgradeFlow() const {
    return _world && _weaponTypeId ? QuestTargets::GetPlayerUpgradeFlow(*_world, *_weaponTypeId) : nullptr;
}

void DestroyQuest::OnClickGo() {
    if (!_world || !_tutorialScreenPresenter)
        return;
    World::WorldObjectFlow* player = QuestTargets::GetPlayer(*_world);
    if (!player || !player->GetTransform())
        return;
    Combat::UpgradeFlow* upgrade = GetUpgradeFlow();
    if (!upgrade)
        return;
    const int weaponLevel = upgrade->StoredLevelProperty().Value() + 1;
    World::WorldObjectFlow* target = GetNearestObject(*player->GetTransform(), weaponLevel);
    if (target)
        _tutorialScreenPresenter->FocusTarget(target->GetTransform());
}

World::WorldObjectFlow* DestroyQuest::GetNearestObject(const Engine::Transform& target, int weaponLevel) {
    if (!_world)
        return nullptr;
    return QuestTargets::GetNearestObject(*_world, target, [weaponLevel](World::WorldObjectFlow& flow) {
        Combat::WeaponAttackTargetView* view = nullptr;
        return flow.TryGet(view) && view->Config().WeaponLevel <= weaponLevel;
    });
}

} // namespace Tarnvale::Gameplay::Quests
