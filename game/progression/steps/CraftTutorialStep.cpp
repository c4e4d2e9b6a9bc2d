/*
 * Follows the craft building through Idle, Work and Done and turns each state into guidance:
 * ingredients while idle, a plain wait while working, the collect task once done. Progress is kept
 * in _craftInfo's current amount and grows by what the stock gains during a pickup phase. The loop
 * also ends when the stock alone reaches the target or a tied dialog completes. _unlockWorldId
 * serves two purposes, since its object may carry a dialog point or be an ordinary plot. The debug
 * calls work directly on the stock, outside the coroutine.
 */
#include "game/progression/steps/CraftTutorialStep.h"

#include <algorithm>
#include <string>

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/core/utils/collections/StringBuilderExtensions.h"
#include "game/progression/StepTargetScope.h"
#include "game/progression/dialogs/IDialogueFlowView.h"
#include "game/progression/TutorialCheatData.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

using Buildings::CraftBuildingStates;

const Engine::FieldList<CraftTutorialStep>& CraftTutorialStep::Fields() {
    using S = CraftTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CraftTutorialStep")
                                                   .Base(CraftStepBase::Fields())
                                                   .Field("OneTimeResourceActive", &S::_oneTimeResourceActive)
                                                   .Field("_subTaskOverrideViews", &S::_subTaskOverrideViews);
    return fields;
}

// Rewards and position are left out because they belong to a run and CraftAsync sets them again.
CraftTutorialStep::CraftTutorialStep(const CraftTutorialStep& other)
    : CraftStepBase(other), IOneTimeResourceStep(other), _oneTimeResourceActive(other._oneTimeResourceActive),
      _subTaskOverrideViews(other._subTaskOverrideViews) {}

std::vector<TutorialSubStep> CraftTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return CraftAsync(ct); }};
}

// TryGet fills view only when the object has such a component, so a plain plot gives null here.
DialogRequests::IDialogueFlowView* CraftTutorialStep::DialogFlowView() const {
    if (!_unlockWorldId || !_unlockWorldId->Id())
        return nullptr;
    World::WorldObjectFlow* object = GetObject(*_unlockWorldId->Id());
    DialogRequests::IDialogueFlowView* view = nullptr;
    return object && object->TryGet(view) ? view : nullptr;
}

// A dialog point takes precedence: if the object has one, its completion alone decides and the
// plot state is not consulted.
bool CraftTutorialStep::CheckUnlock() const {
    if (!_unlockWorldId || !_unlockWorldId->Id())
        return false;
    if (DialogRequests::IDialogueFlowView* view = DialogFlowView())
        return view->IsCompleted();
    return IsUnlockBuildingUnlocked();
}

Engine::Task<> CraftTutorialStep::CraftAsync(Engine::CancellationToken ct) {
    const std::string name = RequireConsumable().Name();
    SendStepStartAnalytics(&_craftInfo);
    if (CheckUnlock())
        co_return;
    std::string cheatInfo;
    Utils::StringBuilderExtensions::AppendColoredLine(cheatInfo, _consumableId, "_consumableId");
    Utils::StringBuilderExtensions::AppendColoredLine(cheatInfo, _unlockWorldId, "for dialog _unlockWorldId");
    SetCheatInfo(cheatInfo);

    // With the flag set and a target of 5, a stock of 5 ends the step before any screen is shown,
    // while a stock of 2 makes progress start at 2.
    const int amountToCollect = _craftInfo.MaxAmountToCollect();
    if (_useExistingAmount) {
        if (Stock() >= amountToCollect)
            co_return;
        _craftInfo.SetCurrentAmountToCollect(Stock());
    }
    // The building may not exist yet, so the step waits for it here; everything below relies on
    // the pointer being set.
    auto found = [this, &name] { return FindCraftBuildingCached(name) != nullptr; };
    co_await Engine::WaitUntil(found, ct);
    Buildings::CraftBuildingFlow* building = FindCraftBuildingCached(name);
    Engine::Transform* target = GetTargetPoint(building);
    // Position and rewards are published only now, because both are taken from the building that
    // was just found.
    _position = {true, target->Position()};
    _craftInfo.SetWorldObject(building);
    _rewards = SetPriceFlowReward(building);

    ShowScreen(_craftInfo, target, false, nullptr);
    ScreenSetCollectedAmount(_craftInfo.CurrentAmountToCollect());
    // The arrow and the indicator go by every way out, a debug skip's cancellation too.
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _craftInfo.ArrowPositionY()).ShowIndicator(target, _craftInfo.Icon());
    if (_craftInfo.FocusOnStart())
        FocusTargetAsync(target);
    // Checked again because the stock may have grown while the step waited for the building.
    if (_useExistingAmount && Stock() >= amountToCollect) {
        SetWorldObjects(nullptr);
        co_return;
    }

    DialogRequests::IDialogueFlowView* dialog = DialogFlowView();
    // Reads the state afresh on each call, as it can change during any of the waits below.
    auto state = [building] { return building->GetState(); };
    while (_craftInfo.CurrentAmountToCollect() < amountToCollect && !(dialog && dialog->IsCompleted())) {
        // Stock from any source ends the step, even if the counted units fall short: with 1
        // counted and 5 in stock for a target of 5, the amount is set to 5 and the loop stops.
        if (Stock() >= amountToCollect) {
            _craftInfo.SetCurrentAmountToCollect(Stock());
            break;
        }
        if (state() == CraftBuildingStates::Work) {
            // Work may end in a state other than Done; the loop then starts over and picks the
            // branch for the new state.
            co_await Engine::WaitUntil([&state] { return state() != CraftBuildingStates::Work; }, ct);
            if (state() != CraftBuildingStates::Done)
                continue;
        } else if (state() == CraftBuildingStates::Done) {
            // Units made before the step are the player's to take; they do not count.
            co_await Engine::Yield(ct);
            continue;
        } else {
            // Guides the player to the ingredients. If the building is still idle and the stock
            // still short afterwards, the next pass guides again.
            co_await CollectConsumableSubTask(*building, _subTaskOverrideViews, ConsumablePersistenceId(), amountToCollect, target, ct);
            if (Stock() < amountToCollect && state() == CraftBuildingStates::Idle)
                continue;
            if (state() == CraftBuildingStates::Idle || state() == CraftBuildingStates::Work) {
                co_await Engine::WaitUntil([&state] { return state() != CraftBuildingStates::Idle; }, ct);
                if (state() == CraftBuildingStates::Work)
                    co_await Engine::WaitUntil([&state] { return state() == CraftBuildingStates::Done; }, ct);
            }
        }
        if (state() != CraftBuildingStates::Done)
            continue;
        scope.HideIndicator();
        // Taken before the pickup, so units already in stock are not counted as progress.
        const int prevAmount = Stock();
        ShowScreen(_collectInfo, target, false, nullptr);
        co_await Engine::WaitUntil([&state] { return state() != CraftBuildingStates::Done; }, ct);
        // Adds the gain of this pickup alone. With 2 counted, a stock of 4 before and 7 after, the
        // new amount is 2 + 7 - 4 = 5.
        _craftInfo.SetCurrentAmountToCollect(_craftInfo.CurrentAmountToCollect() + Stock() - prevAmount);
        // Skipped once the target is met, so the craft task does not flash up just before the step
        // ends.
        if (_craftInfo.CurrentAmountToCollect() < amountToCollect)
            ShowScreen(_craftInfo, target, false, nullptr);
        ScreenSetCollectedAmount(_craftInfo.CurrentAmountToCollect());
    }
    SetWorldObjects(nullptr);
}

// The callback receives null when no object is set or found, so it has to accept that. The stock
// is raised by the full target, whatever it already holds.
void CraftTutorialStep::CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) {
    World::WorldObjectFlow* object = _unlockWorldId && _unlockWorldId->Id() ? GetObject(*_unlockWorldId->Id()) : nullptr;
    if (cheatData.NextTutorial)
        cheatData.NextTutorial(object);
    if (const Consumables::ConsumablePersistenceId* id = ConsumablePersistenceId())
        ChangeCheatAmount(*id, _craftInfo.MaxAmountToCollect());
}

void CraftTutorialStep::CheatUndo(const Project::Cheats::TutorialCheatData&) {
    const Consumables::ConsumablePersistenceId* id = ConsumablePersistenceId();
    if (!id)
        return;
    // The change is passed as a difference. For a target of 5, a stock of 8 gives 3 - 8 = -5,
    // while a stock of 3 is cut at 0 and gives -3.
    const int stock = Stock();
    const int lowered = std::max(0, stock - _craftInfo.MaxAmountToCollect());
    ChangeCheatAmount(*id, lowered - stock);
}

} // namespace Tarnvale::Gameplay::Tutorial
