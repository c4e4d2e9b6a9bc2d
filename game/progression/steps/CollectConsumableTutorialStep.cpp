/*
 * Runs the gathering of a consumable as one coroutine: it resolves the consumable, publishes the
 * reward and position that the offers read, leaves early if the goal is already met, then counts
 * stock gains until the target amount is reached. After each gain UpdateFocusTarget looks up the
 * target again and moves the highlight and focus to it. The name and sprite stored at the start of
 * CollectAsync feed those lookups, so they have to be set before the first one. The highlight
 * disposables outlive the coroutine and are released by OnSubStepComplete or Clear.
 */
#include "game/progression/steps/CollectConsumableTutorialStep.h"

#include <algorithm>
#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/progression/IHighlightInfoComponent.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/progression/offers/TargetResourceFlow.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

// Built on the first call and shared afterwards. A new authored field has to be added here and in
// the copy constructor, as neither picks it up by itself.
const Engine::FieldList<CollectConsumableTutorialStep>& CollectConsumableTutorialStep::Fields() {
    using S = CollectConsumableTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CollectConsumableTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_consumableId", &S::_consumableId)
                                                   .Field("_unlockWorldId", &S::_unlockWorldId)
                                                   .Field("_info", &S::_info)
                                                   .Field("_useExistingAmount", &S::_useExistingAmount)
                                                   .Field("_skipFlowInProgress", &S::_skipFlowInProgress)
                                                   .Field("_collectOneTimeResource", &S::_collectOneTimeResource);
    return fields;
}

// Written by hand because the highlight's unique_ptr rules out a default copy. The run members
// missing from the list start from their defaults, so a copy has no rewards, no position and no
// highlight.
CollectConsumableTutorialStep::CollectConsumableTutorialStep(const CollectConsumableTutorialStep& other)
    : TutorialStepBase(other), IOneTimeResourceStep(other), IOneTimeResourceOverride(other), _consumableId(other._consumableId),
      _unlockWorldId(other._unlockWorldId), _info(other._info), _useExistingAmount(other._useExistingAmount),
      _skipFlowInProgress(other._skipFlowInProgress), _collectOneTimeResource(other._collectOneTimeResource) {}

// The lambda holds a raw this and its own copy of the token, so the step has to outlive the
// sub-step it hands out.
std::vector<TutorialSubStep> CollectConsumableTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return CollectAsync(ct); }};
}

void CollectConsumableTutorialStep::OnSubStepComplete() {
    SendStepEndAnalytics(&_info);
    DisposeHighlight();
}

// Disposes before dropping the object; a second call finds a null pointer and does nothing.
void CollectConsumableTutorialStep::Clear() {
    DisposeHighlight();
    _focusHighlightDisposables.reset();
}

void CollectConsumableTutorialStep::DisposeHighlight() {
    if (_focusHighlightDisposables)
        _focusHighlightDisposables->Dispose();
}

// Null when the asset is unset or carries no id, which the flow checks below receive as "no flow
// to watch".
const Persistence::PersistenceId* CollectConsumableTutorialStep::SkipFlowInProgress() const {
    return _skipFlowInProgress && _skipFlowInProgress->Id() ? _skipFlowInProgress->Id().get() : nullptr;
}

// Every state other than Idle counts here, so a plot that has merely left Idle makes the gathering
// unnecessary. An unset id or a plot that is not found gives false and the step runs.
bool CollectConsumableTutorialStep::CheckUnlock() const {
    if (!_unlockWorldId || !_unlockWorldId->Id())
        return false;
    auto* building = GetObject<Buildings::UnlockBuildingFlow>(*_unlockWorldId->Id());
    return building && building->GetState() != Buildings::UnlockBuildingStates::Idle;
}

Engine::Task<> CollectConsumableTutorialStep::CollectAsync(Engine::CancellationToken ct) {
    if (!_consumableId || !_consumableId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _consumableId is not set.");
    const Consumables::ConsumableData* data = GetConsumableData(*_consumableId->Id());
    if (!data)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _consumableId " + _consumableId->Id()->GetGuid().ToString() +
                                                " is no consumable of the level.");
    _consumableName = data->Name();
    _consumableSprite = data->Sprite();
    // Kept as a reference because the loop below reads the current stock through it after every
    // wait.
    const auto& amountProp = GetConsumableAmountProp(*_consumableId->Id());
    _info.SetConsumableId(_consumableId->Id());
    const int amountToCollect = _info.MaxAmountToCollect();
    int collectedAmount = 0;
    _focusHighlightDisposables = std::make_unique<Engine::CompositeDisposable>();
    // Holds the full target amount, not what is still lacking after existing units are counted.
    _rewards = std::vector<OneTimeResource::Consumable::OneTimeResourceReward>{{_consumableName, amountToCollect}};

    // Reset for this run first, so a marker that is unset or not found leaves the flag false
    // instead of an earlier run's position.
    _position = {false, glm::vec3(0.0f)};
    if (const auto& marker = _collectOneTimeResource.TargetWorldObjectId; marker && marker->Id()) {
        if (auto* flow = GetObject<OneTimeResource::Consumable::TargetResourceFlow>(*marker->Id()))
            _position = {true, flow->GetTransform()->Position()};
        else
            Engine::Log::Error("{} target resource with id {} not found, used player position instead", GetGameObject()->Name(),
                               marker->Id()->GetGuid().ToString());
    }

    // Sent ahead of the early exits, so a step whose goal is already met still reports its start.
    SendStepStartAnalytics(&_info);
    if (CheckUnlock())
        co_return;
    // With a target of 5, a stock of 5 ends the step here, while a stock of 3 starts the counter
    // at 3. Without the flag the counter starts at 0 whatever the stock is.
    if (_useExistingAmount) {
        if (amountProp.Value() >= amountToCollect)
            co_return;
        collectedAmount = amountProp.Value();
    }
    // Units already brought to the flow are no longer in stock, so they are added on top: 3 in
    // stock and 1 brought start the counter at 4.
    if (const auto [isUnlock, brought] = IsValueFromFlow(SkipFlowInProgress(), *_consumableId->Id()); isUnlock)
        collectedAmount += brought;

    ShowScreen(_info, nullptr, false, nullptr);
    ScreenSetCollectedAmount(collectedAmount);
    co_await UpdateFocusTarget(ct);
    if (_info.FocusOnStart())
        if (Combat::WeaponAttackTarget* target = co_await GetWeaponAttackTarget(_consumableName, ct))
            FocusTargetAsync(target->GetTransform());

    while (collectedAmount < amountToCollect) {
        // The baseline is taken anew in each pass, so a gain is measured from the latest stock and
        // not from the stock at the start.
        const int amount = amountProp.Value();
        bool skipTask = false;
        auto changed = [this, &amountProp, amount, &skipTask] {
            // Tested before the stock, so the flow can end the wait even when the amount does not
            // change.
            if (ShouldBeSkippedFromFlow(SkipFlowInProgress())) {
                skipTask = true;
                return true;
            }
            return amountProp.Value() != amount;
        };
        co_await Engine::WaitUntil(changed, ct);
        if (skipTask)
            break;
        // Only gains count. If stock falls from 6 to 2, the delta of -4 is ignored and 2 becomes
        // the next baseline; a rise to 4 then adds 2. The clamp stops the counter at the target:
        // at 4 of 5, a gain of 3 gives 5.
        const int delta = amountProp.Value() - amount;
        if (delta >= 1) {
            collectedAmount = std::clamp(collectedAmount + delta, 0, amountToCollect);
            ScreenSetCollectedAmount(collectedAmount);
            co_await UpdateFocusTarget(ct);
        }
    }
    _info.SetConsumableId(nullptr);
}

// Looks the target up before touching the old highlight, so when none is found the previous
// highlight and focus stay as they are.
Engine::Task<> CollectConsumableTutorialStep::UpdateFocusTarget(Engine::CancellationToken ct) {
    Combat::WeaponAttackTarget* target = co_await GetWeaponAttackTarget(_consumableName, ct);
    if (!target)
        co_return;
    DisposeHighlight();
    _focusHighlightDisposables = std::make_unique<Engine::CompositeDisposable>();
    // The highlight component is optional; without it the focus target is still set.
    if (IHighlightInfoComponent* highlight = HighlightInfoComponent())
        _focusHighlightDisposables->Add(highlight->SetHighlightInfoIcon(target->GetFlow(), _consumableSprite, ct));
    SetFocusTarget(target->GetTransform());
}

} // namespace Tarnvale::Gameplay::Tutorial
