#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/SubTaskOverrideView.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Consumables {
class ConsumablePersistenceIdAsset;
}

namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::DialogRequests {
class IDialogueFlowView;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Sends the player to an NPC and waits for the talk; with `_consumableId` set the NPC then asks
/// for `_craftInfo.MaxAmountToCollect` units made at its craft building, and the step waits until
/// the NPC counts its request as completed.
class DialogueTutorialStep : public TutorialStepBase {
public:
    DialogueTutorialStep() = default;

    TutorialInfo* GetTutorialInfo() override { return &_info; }
    void Clear() override {}

    /// Authoring, for objects built by code.
    void SetDialogue(std::shared_ptr<World::WorldObjectIdAsset> id) { _dialogueId = std::move(id); }
    void SetConsumable(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _consumableId = std::move(id); }
    void SetUseExistingAmount(bool value) { _useExistingAmount = value; }
    TutorialInfo& Info() { return _info; }
    TutorialInfo& CraftInfo() { return _craftInfo; }
    TutorialInfo& WaitInfo() { return _waitInfo; }
    TutorialInfo& CollectInfo() { return _collectInfo; }

    static const Engine::FieldList<DialogueTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> DialogueWorkAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _dialogueId;
    TutorialInfo _info;
    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _consumableId;
    TutorialInfo _craftInfo;
    TutorialInfo _waitInfo;
    TutorialInfo _collectInfo;
    bool _useExistingAmount = false;
    std::vector<SubTaskOverrideView> _subTaskOverrideViews;
};

} // namespace Tarnvale::Gameplay::Tutorial
