#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/SubTaskOverrideView.h"
#include "game/progression/offers/IOneTimeResourceStep.h"
#include "game/progression/steps/CraftStepBase.h"

namespace Tarnvale::DialogRequests {
class IDialogueFlowView;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Make a consumable at its craft building, following its states: the ingredients guided while it
/// is idle, the collect task while units wait, only units the player takes in the step's own
/// collect phase counted (the step also ends once the stock has the amount). May be tied to an
/// NPC's dialog point on _unlockWorldId, which ends it once completed.
class CraftTutorialStep : public CraftStepBase, public OneTimeResource::Consumable::IOneTimeResourceStep {
public:
    CraftTutorialStep() = default;
    CraftTutorialStep(const CraftTutorialStep& other);

    bool OneTimeResourceActive() const override { return _oneTimeResourceActive; }
    void SetOneTimeResourceActive(bool value) { _oneTimeResourceActive = value; }
    const std::vector<OneTimeResource::Consumable::OneTimeResourceReward>* Rewards() const override {
        return _rewards ? &*_rewards : nullptr;
    }
    std::pair<bool, glm::vec3> Position() const override { return _position; }
    OneTimeResource::Consumable::MissionType GetMissionType() const override {
        return OneTimeResource::Consumable::MissionType::CraftBuilding;
    }

    /// Hands the _unlockWorldId object to the request's NextTutorial, then adds MaxAmountToCollect units.
    void CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) override;
    /// Lowers the stock by MaxAmountToCollect, not below 0.
    void CheatUndo(const Project::Cheats::TutorialCheatData& cheatData) override;

    std::vector<SubTaskOverrideView>& SubTaskOverrideViews() { return _subTaskOverrideViews; }

    static const Engine::FieldList<CraftTutorialStep>& Fields();

protected:
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> CraftAsync(Engine::CancellationToken ct);
    /// The dialog point on the _unlockWorldId object; null for none.
    DialogRequests::IDialogueFlowView* DialogFlowView() const;
    bool CheckUnlock() const;

    bool _oneTimeResourceActive = false;
    std::vector<SubTaskOverrideView> _subTaskOverrideViews;
    std::optional<std::vector<OneTimeResource::Consumable::OneTimeResourceReward>> _rewards;
    std::pair<bool, glm::vec3> _position{false, glm::vec3(0.0f)};
};

} // namespace Tarnvale::Gameplay::Tutorial
