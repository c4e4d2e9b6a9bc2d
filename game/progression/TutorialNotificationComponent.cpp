/*
 * Turns the start and end of tutorial steps into a stream that tells which expedition building to
 * mark. OnInit looks up the services and fixes two flags, OnRun subscribes to the tutorial flow if
 * those allow it, and OnClear or the destructor ends the subscriptions. A starting pickup step is
 * compared with the rewards of the level's pickups, and its building id goes out only when none of
 * them matches.
 */
#include "game/progression/TutorialNotificationComponent.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/expeditions/ExpeditionsFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/interaction/pickups/PickupConfig.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/steps/PickupTutorialStep.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Utils::Tutorial {

const Engine::FieldList<TutorialNotificationComponent>& TutorialNotificationComponent::Fields() {
    static const Engine::FieldList<TutorialNotificationComponent> fields =
        Engine::FieldList<TutorialNotificationComponent>("TutorialNotificationComponent");
    return fields;
}

TutorialNotificationComponent::~TutorialNotificationComponent() { DisposeSubscriptions(); }

// The pointer is moved out first, so the member is already empty while Dispose runs and a repeated
// call does nothing.
void TutorialNotificationComponent::DisposeSubscriptions() {
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

void TutorialNotificationComponent::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    _tutorialFlow = dynamic_cast<TutorialFlow*>(flow);
    _expeditionsService = flow->TryResolve<Gameplay::Expeditions::ExpeditionsService>();
    _world = flow->TryResolve<World::WorldObjectsService>();
    _consumablesData = flow->TryResolve<Consumables::ConsumablesData>();
    // Reset before the early returns, so a second init cannot keep the flags of the first.
    _firstNotification = false;
    _hasGroup = false;
    if (!_expeditionsService || _expeditionsService->IsExpedition())
        return;
    // A base level may have no expedition group at all: then nothing is ever published.
    const Gameplay::Expeditions::ExpeditionsFlow* group = _expeditionsService->GetExpeditionsFlowFirst();
    // With nullptr as the other branch the expression yields a temporary, which this const
    // reference keeps alive to the end of the method.
    const auto& completed = group ? group->CompletedExpeditionIndexPersistence() : nullptr;
    if (!completed)
        return;
    _hasGroup = true;
    // The saved value is an index: -1 means nothing completed yet, and 0 already means the first
    // expedition is done, which gives false.
    _firstNotification = completed->Value() < 0;
}

// Drops earlier subscriptions first, so running twice without a clear does not publish everything
// twice.
void TutorialNotificationComponent::OnRun() {
    DisposeSubscriptions();
    if (!_tutorialFlow || !_hasGroup || !_expeditionsService || _expeditionsService->IsExpedition())
        return;
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The callbacks hold a bare this, so they must be disposed before the component dies. The flag
    // they test is set only in OnInit: an expedition completed later has no effect until the next
    // init.
    _disposable->Add(_tutorialFlow->OnTutorialStepStartAsObservable().Subscribe([this](const TutorialStepInfo&) {
        if (!_firstNotification)
            OnStepStart();
    }));
    // Null goes out at the end of any step, even one that marked nothing, so subscribers must
    // accept a clear without a mark.
    _disposable->Add(_tutorialFlow->OnTutorialStepEndAsObservable().Subscribe([this](const TutorialStepInfo&) {
        if (!_firstNotification)
            _onTutorialStepPickupExpeditionsEvent.OnNext(nullptr);
    }));
}

void TutorialNotificationComponent::OnClear() { DisposeSubscriptions(); }

void TutorialNotificationComponent::OnStepStart() {
    // The step is taken from the flow's current context, not from the event's argument, so the
    // context must be in place before the flow raises the event.
    const TutorialStepContext* context = _tutorialFlow->CurrentTutorialStepContext();
    Gameplay::Tutorial::TutorialStepBase* step = context ? context->Step() : nullptr;
    if (!step)
        return;
    // The exact kind only: a kind derived from it asks for something else.
    if (typeid(*step) == typeid(Gameplay::Tutorial::PickupTutorialStep) ||
        typeid(*step) == typeid(Gameplay::Tutorial::PickupWithExpeditionsTutorialStep)) {
        // Valid for both kinds only as long as PickupWithExpeditionsTutorialStep derives from
        // PickupTutorialStep.
        const auto& pickup = static_cast<const Gameplay::Tutorial::PickupTutorialStep&>(*step);
        if (pickup.PickupableId() && pickup.WorldObjectId())
            TryExpeditionPickupableEvent(*pickup.PickupableId(), *pickup.WorldObjectId());
    }
}

void TutorialNotificationComponent::TryExpeditionPickupableEvent(const Consumables::ConsumablePersistenceId& id,
                                                                 const World::WorldObjectId& expeditionsBuildingId) {
    const Consumables::ConsumableData* data = _consumablesData ? _consumablesData->GetData(id) : nullptr;
    if (!data || !_world)
        return;
    const std::string& name = data->Name();
    // One matching reward row in one pickup is enough to stay silent: for Wood, a pickup that
    // gives Stone and Wood ends the search.
    for (const Gameplay::Pickup::PickupFlow* pickup : _world->GetObjects<Gameplay::Pickup::PickupFlow>()) {
        const auto& rewards = pickup->Config().Rewards;
        if (std::any_of(rewards.begin(), rewards.end(), [&name](const auto& row) { return row.Name == name; }))
            return;
    }
    // Sends its own copy of the id, so a subscriber may keep it after the step is gone.
    _onTutorialStepPickupExpeditionsEvent.OnNext(std::make_shared<World::WorldObjectId>(expeditionsBuildingId));
}

} // namespace Tarnvale::Utils::Tutorial
