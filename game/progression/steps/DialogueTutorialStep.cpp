/*
 * Leads the player through talking to a character and, when a consumable is set, through crafting
 * and collecting it in the building tied to that character. One coroutine does the work: it waits
 * for the first interaction, then loops over the building's states, switching between the craft,
 * wait and collect screens. Progress is kept in _craftInfo and compared with the live amount of
 * the consumable. After the loop it still waits for the dialogue point to report completion. The
 * building pointers lent to the info fields are cleared on the normal ways out of the crafting
 * phase.
 */
#include "game/progression/steps/DialogueTutorialStep.h"

#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/core/utils/collections/StringBuilderExtensions.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/progression/StepTargetScope.h"
#include "game/progression/dialogs/DialogFlowView.h"
#include "game/progression/dialogs/IDialogueFlowView.h"
#include "game/progression/dialogs/UnlockDialogView.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

using Buildings::CraftBuildingStates;

const Engine::FieldList<DialogueTutorialStep>& DialogueTutorialStep::Fields() {
    using S = DialogueTutorialStep;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("DialogueTutorialStep")
            .Base(TutorialStepBase::Fields())
            .Field("_dialogueId", &S::_dialogueId)
            .Field("_info", &S::_info)
            .Field("_consumableId", &S::_consumableId)
            .Field("_craftInfo", &S::_craftInfo)
            .Field("_waitInfo", &S::_waitInfo)
            .Field("_collectInfo", &S::_collectInfo)
            .Field("_useExistingAmount", &S::_useExistingAmount)
            .Field("_subTaskOverrideViews", &S::_subTaskOverrideViews);
    return fields;
}

std::vector<TutorialSubStep> DialogueTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return DialogueWorkAsync(ct); }};
}

Engine::Task<> DialogueTutorialStep::DialogueWorkAsync(Engine::CancellationToken ct) {
    SendStepStartAnalytics(&_info);
    const Consumables::ConsumablePersistenceId* consumable =
        _consumableId && _consumableId->Id() ? _consumableId->Id().get() : nullptr;
    // Points at the live property rather than a copy of the number, so later reads see what the
    // player gained during the waits.
    const Engine::IReadOnlyReactiveProperty<int>* amount = nullptr;
    int amountToCollect = 0;
    if (consumable) {
        amount = &GetConsumableAmountProp(*consumable);
        amountToCollect = _craftInfo.MaxAmountToCollect();
        // An amount already held can finish the step before any dialogue is looked up or shown,
        // but only when _useExistingAmount allows it.
        if (_useExistingAmount && amount->Value() >= amountToCollect)
            co_return;
    }
    std::string cheatInfo;
    Utils::StringBuilderExtensions::AppendColoredLine(cheatInfo, _dialogueId, "_dialogueId");
    Utils::StringBuilderExtensions::AppendColoredLine(cheatInfo, _consumableId, "_consumableId");
    SetCheatInfo(cheatInfo);

    if (!_dialogueId || !_dialogueId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _dialogueId is not set.");
    World::WorldObjectFlow* object = co_await GetObjectAsync<World::WorldObjectFlow>(_dialogueId->Id(), ct);
    DialogRequests::IDialogueFlowView* point = nullptr;
    DialogRequests::DialogFlowView* talk = nullptr;
    DialogRequests::UnlockDialogView* unlock = nullptr;
    // Tries the talk view first, so an object carrying both kinds is handled through that one.
    if (object->TryGet(talk))
        point = talk;
    else if (object->TryGet(unlock))
        point = unlock;
    if (!point)
        throw Engine::InvalidOperationException("dialogFlowView not found");
    Engine::Transform* target = GetTargetPoint(object);

    // Declared outside the block below because the indicator has to outlast the talk, whereas the
    // arrow's scope ends with it.
    StepTargetScope indicator(*this);
    {
        StepTargetScope arrow(*this);
        arrow.ShowArrow(target, _info.ArrowPositionY());
        indicator.ShowIndicator(target, _info.Icon());
        ShowScreen(_info, target, false, nullptr);
        if (_info.FocusOnStart())
            FocusTargetAsync(target);
        auto talked = [point] { return point->IsFirstInteraction(); };
        co_await Engine::WaitUntil(talked, ct);
    }
    // With nothing to craft, the first interaction is the whole task, and the step does not wait
    // for IsCompleted.
    if (!consumable) {
        indicator.HideIndicator();
        co_return;
    }

    Buildings::CraftBuildingFlow* building = point->CraftBuildingFlow();
    if (!building)
        throw Engine::InvalidOperationException("Step '" + Path() + "' asks '" + object->ObjectName() +
                                                "' for a product, but it has no craft building.");
    Interaction::InteractableBase* interactable = nullptr;
    // Moves the markers to the building's interactable. If there is none, target stays at the
    // dialogue object's point.
    if (building->TryGet(interactable))
        target = interactable->GetTransform();
    _craftInfo.SetWorldObject(building);
    _craftInfo.SetCurrentAmountToCollect(amount->Value());
    StepTargetScope arrow(*this);
    arrow.ShowArrow(target, _info.ArrowPositionY());
    ShowScreen(_craftInfo, target, false, nullptr);
    ScreenSetCollectedAmount(_craftInfo.CurrentAmountToCollect());
    // Both infos are members and outlive this coroutine, so the building pointer must not remain
    // in them after the step.
    auto clearTargets = [this] {
        _craftInfo.SetWorldObject(nullptr);
        _collectInfo.SetWorldObject(nullptr);
    };
    // Tested again because the amount may have grown while the player was talking. This way out
    // skips the wait for completion.
    if (_useExistingAmount && amount->Value() >= amountToCollect) {
        indicator.HideIndicator();
        clearTargets();
        co_return;
    }

    auto state = [building] { return building->GetState(); };
    // Two things end the loop: enough counted in _craftInfo, or the point completing by itself.
    // The first test inside adds a third, the live amount reaching the goal from any source.
    while (_craftInfo.CurrentAmountToCollect() < _craftInfo.MaxAmountToCollect() && !point->IsCompleted()) {
        if (amount->Value() >= amountToCollect) {
            _craftInfo.SetCurrentAmountToCollect(amount->Value());
            break;
        }
        bool collect = false;
        if (state() == CraftBuildingStates::Work) {
            auto notWorking = [state] { return state() != CraftBuildingStates::Work; };
            co_await Engine::WaitUntil(notWorking, ct);
            // Work may stop without a product, for instance by going back to Idle. The state is
            // then judged afresh instead of asking the player to collect.
            if (state() != CraftBuildingStates::Done)
                continue;
            collect = true;
        } else if (state() == CraftBuildingStates::Done) {
            // Suspends before looking again; without it this branch would spin and never let the
            // state change.
            co_await Engine::Yield(ct);
            continue;
        } else {
            co_await CollectConsumableSubTask(*building, _subTaskOverrideViews, consumable, amountToCollect, target, ct);
            // The ingredient sub-task can return with the building still idle and the amount
            // short, so the round starts over rather than waiting for work that has not begun.
            if (amount->Value() < amountToCollect && state() == CraftBuildingStates::Idle)
                continue;
            // Done is accepted beside Work, since a short craft could finish between two tests and
            // a wait for Work alone would miss it.
            auto started = [state] { return state() == CraftBuildingStates::Work || state() == CraftBuildingStates::Done; };
            co_await Engine::WaitUntil(started, ct);
            if (state() == CraftBuildingStates::Work) {
                ShowScreen(_waitInfo, target, false, nullptr);
                auto done = [state] { return state() == CraftBuildingStates::Done; };
                co_await Engine::WaitUntil(done, ct);
            }
            collect = true;
        }
        if (!collect)
            continue;
        indicator.HideIndicator();
        // Read before the product is taken, so the difference below covers just this collection.
        const int before = amount->Value();
        ShowScreen(_collectInfo, target, false, nullptr);
        auto taken = [state] { return state() != CraftBuildingStates::Done; };
        co_await Engine::WaitUntil(taken, ct);
        // Adds the gain to the count: with 2 counted, 2 held before and 5 after, it becomes 2 + 5
        // - 2 = 5. If the goal is 10, the craft screen returns for another round.
        _craftInfo.SetCurrentAmountToCollect(_craftInfo.CurrentAmountToCollect() + amount->Value() - before);
        if (_craftInfo.CurrentAmountToCollect() < _craftInfo.MaxAmountToCollect())
            ShowScreen(_craftInfo, target, false, nullptr);
        ScreenSetCollectedAmount(_craftInfo.CurrentAmountToCollect());
    }
    indicator.HideIndicator();
    clearTargets();
    auto completed = [point] { return point->IsCompleted(); };
    // Collecting enough does not end the step; the point must also report completion. If that is
    // what ended the loop, the condition already holds.
    co_await Engine::WaitUntil(completed, ct);
}

} // namespace Tarnvale::Gameplay::Tutorial
