/*
 * Finds the transform to point the player at for one consumable, and opens the expedition
 * selection for it when asked. GetTarget answers from its cache while CacheHolds agrees; otherwise
 * it awaits the search and then chooses between its result and the fixed alternative. Only a found
 * attack target fills the cache. IsExpedition supplies the id that ShowExpedition takes.
 */
#include "game/progression/guidance/TutorialTargetProvider.h"

#include "engine/scene/Transform.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/services/time/TimeService.h"
#include "game/expeditions/ExpeditionsArgsData.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/persistence/PersistenceId.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

TutorialTargetProvider::TutorialTargetProvider(GetTutorialTarget getTutorialTarget, Expeditions::ExpeditionsService* expeditionsService,
                                               Hud::GameplayScreenPresenter* gameplayScreenPresenter,
                                               const Consumables::ConsumablesData* consumablesData, Engine::Transform* altTarget,
                                               std::string consumableName, const Core::TimeService* time)
    : _getTutorialTarget(std::move(getTutorialTarget)), _expeditionsService(expeditionsService),
      _gameplayScreenPresenter(gameplayScreenPresenter), _consumablesData(consumablesData),
      _altTarget(altTarget ? altTarget->GetHandleAs<Engine::Transform>() : Engine::Handle<Engine::Transform>()),
      _consumableName(std::move(consumableName)), _time(time) {}

// Without a time service the clock stands at 0, so a cached answer never ages and is dropped only
// by the target checks.
double TutorialTargetProvider::Now() const { return _time ? _time->GetUtcTime() : 0.0; }

bool TutorialTargetProvider::CacheHolds() const {
    // An answer stored at second 100 holds at 109.9 and is searched for again from 110.
    if (!_checked || Now() - _lastCheckedTime >= TIMEOUT)
        return false;
    if (_currentTransform.IsDestroyed() || _currentAttackTarget.IsDestroyed())
        return false;
    // The handle is stored as a plain Component but only ever set from a WeaponAttackTarget, which
    // makes this cast valid. A target that can no longer be hit ends the cache early.
    auto* target = static_cast<Combat::WeaponAttackTarget*>(_currentAttackTarget.Get());
    return target && target->CanHit();
}

Engine::Task<Engine::Transform*> TutorialTargetProvider::GetTarget(Engine::CancellationToken ct) {
    if (CacheHolds())
        co_return _currentTransform.Get();
    Combat::WeaponAttackTarget* found = _getTutorialTarget ? co_await _getTutorialTarget(_consumableName, ct) : nullptr;
    // Read after the search, since the alternative may be destroyed during that wait. While it
    // stands it takes precedence, even over a found target.
    Engine::Transform* alt = _altTarget.IsDestroyed() ? nullptr : _altTarget.Get();
    if (found && !alt) {
        World::WorldObjectFlow* flow = found->GetFlow();
        // The most specific transform wins: the flow's interactable, then the flow, then the
        // attack target itself when it has no flow.
        Engine::Transform* transform = flow ? flow->GetTransform() : found->GetTransform();
        Interaction::InteractableBase* interactable = nullptr;
        if (flow && flow->TryGet(interactable) && interactable)
            transform = interactable->GetTransform();
        _currentTransform = transform->GetHandleAs<Engine::Transform>();
        _currentAttackTarget = found->GetHandle();
        _lastCheckedTime = Now();
        _checked = true;
        co_return transform;
    }
    if (alt) {
        // No attack target to re-test: the cache never answers for the alternative.
        _currentTransform = alt->GetHandleAs<Engine::Transform>();
        _currentAttackTarget = {};
        _checked = false;
        _lastCheckedTime = Now();
        co_return alt;
    }
    co_return nullptr;
}

// The returned pointer shares no ownership: it is built on an empty shared_ptr, so releasing it
// does not delete the id. Without a service or a matching expedition the pair is false and null.
std::pair<bool, std::shared_ptr<Persistence::PersistenceId>> TutorialTargetProvider::IsExpedition() {
    const Persistence::PersistenceId* id = _expeditionsService ? _expeditionsService->GetExpeditionByPickupName(_consumableName) : nullptr;
    if (!id)
        return {false, nullptr};
    // The id belongs to the level's expedition data, which outlives every step of the level.
    return {true, std::shared_ptr<Persistence::PersistenceId>(std::shared_ptr<void>(), const_cast<Persistence::PersistenceId*>(id))};
}

// Does nothing without an id, a screen presenter or the service's arguments. Unknown consumable
// data or an unknown group does not stop the screen: it opens with a null consumable id or an
// empty group name.
void TutorialTargetProvider::ShowExpedition(const std::shared_ptr<Persistence::PersistenceId>& id) {
    if (!id || !_gameplayScreenPresenter || !_expeditionsService || !_expeditionsService->GetServiceArgs())
        return;
    const Consumables::ConsumableData* data = _consumablesData ? _consumablesData->GetData(_consumableName) : nullptr;
    const auto* group = _expeditionsService->GetServiceArgs()->GetExpeditionsInfoArgsListById(*id);
    _gameplayScreenPresenter->RunExpeditionsSelectionScreen(Ui::ScreenOpenType::Auto, data ? data->Id().get() : nullptr,
                                                            group ? group->Name : std::string());
}

} // namespace Tarnvale::Gameplay::Tutorial
