#include "game/quests/kinds/ExpeditionsQuest.h"

#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/expeditions/ExpeditionsArgsData.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/quests/QuestsService.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Quests {

const Engine::FieldList<ExpeditionsQuest>& ExpeditionsQuest::Fields() {
    static const Engine::FieldList<ExpeditionsQuest> fields = Engine::FieldList<ExpeditionsQuest>("ExpeditionsQuest");
    return fields;
}

void ExpeditionsQuest::Construct(std::shared_ptr<Expeditions::ExpeditionsService> expeditionsService,
                                 std::shared_ptr<QuestsService> questsService, std::shared_ptr<World::WorldObjectsService> world,
                                 std::shared_ptr<Tutorial::ITutorialScreenPresenter> tutorialScreenPresenter) {
    _expeditionsService = std::move(expeditionsService);
    _questsService = std::move(questsService);
    _world = std::move(world);
    _tutorialScreenPresenter = std::move(tutorialScreenPresenter);
}

void ExpeditionsQuest::OnResolve(Engine::IResolver& resolver) {
    Construct(resolver.TryResolve<Expeditions::ExpeditionsService>(), resolver.TryResolve<QuestsService>(),
              resolver.TryResolve<World::WorldObjectsService>(), resolver.TryResolve<Tutorial::ITutorialScreenPresenter>());
}

Buildings::UnlockBuildingFlow* ExpeditionsQuest::GetExpeditionBuilding() const {
    if (!_expeditionsService || !_world || !_expeditionsService->GetServiceArgs())
        return nullptr;
    const auto& groups = _expeditionsService->GetServiceArgs()->ExpeditionsInfoArgsListArray();
    // No group to choose from: nothing to draw or to point at.
    if (groups.empty())
        return nullptr;
    const Expeditions::ExpeditionsInfoArgsList* chosen = nullptr;
    for (const auto& group : groups) {
        for (const auto& entry : group.ExpeditionsInfoArgsArray) {
            const auto id = entry.PersistenceId();
            const Expeditions::ExpeditionsFlow* flow = id ? _expeditionsService->GetExpeditionsFlow(*id) : nullptr;
            if (flow && !flow->AllExpeditionsCompleted()) {
                chosen = &group;
                break;
            }
        }
        if (chosen)
            break;
    }
    if (!chosen)
        chosen = &groups.front();
    const auto buildingId = _expeditionsService->GetExpeditionBuildingUnlockObjectId(chosen->Name);
    auto* building = buildingId ? _world->GetObject<Buildings::UnlockBuildingFlow>(*buildingId) : nullptr;
    return building && building->GetState() == Persistence::UnlockBuildingStates::Unlocked ? building : nullptr;
}

void ExpeditionsQuest::OnClickGo() {
    if (!_tutorialScreenPresenter)
        return;
    if (auto* building = GetExpeditionBuilding())
        _tutorialScreenPresenter->FocusTarget(building->GetTransform());
}

void ExpeditionsQuest::OnRun(const QuestId& id) {
    if (!_expeditionsService || !_questsService || !_expeditionsService->IsExpedition())
        return;
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    QuestsService* quests = _questsService.get();
    const QuestId* quest = &id;
    _disposable->Add(_expeditionsService->CurrentExpedition()->OnFirstCompleteExpeditionAsObservable().Subscribe(
        [quests, quest](const bool&) { quests->GiveQuestProgress(*quest); }));
}

void ExpeditionsQuest::OnClear() {
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
}

} // namespace Tarnvale::Gameplay::Quests
