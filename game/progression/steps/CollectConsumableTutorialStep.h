/*
 * Declares a gathering step that is also the source of data for the one-time offers: the authored
 * CollectOneTimeResource answers the activity and field amount queries, while rewards and position
 * come from the current run. The private coroutine fills those run members and the overrides just
 * read them back. Authored fields and run state sit side by side in the class, and the copy
 * constructor carries over the authored ones alone.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/progression/CollectOneTimeResource.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/offers/IOneTimeResourceOverride.h"
#include "game/progression/offers/IOneTimeResourceStep.h"

namespace Tarnvale::Consumables {
class ConsumablePersistenceIdAsset;
}
namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Gather MaxAmountToCollect units of a consumable from the level's attack targets: the focus
/// button and a highlight point at the nearest one that yields it. Spending never lowers the
/// counter. While current it asks the one-time offers for the consumable.
class CollectConsumableTutorialStep : public TutorialStepBase,
                                      public OneTimeResource::Consumable::IOneTimeResourceStep,
                                      public OneTimeResource::Consumable::IOneTimeResourceOverride {
public:
    CollectConsumableTutorialStep() = default;
    /// The authored fields; nothing of a run.
    CollectConsumableTutorialStep(const CollectConsumableTutorialStep& other);

    TutorialInfo* GetTutorialInfo() override { return &_info; }
    void Clear() override;

    bool OneTimeResourceActive() const override { return _collectOneTimeResource.OneTimeResourceActive; }
    // Null until a run has resolved its consumable. The pointer refers to the member, so it stays
    // valid no longer than the step and its current rewards.
    const std::vector<OneTimeResource::Consumable::OneTimeResourceReward>* Rewards() const override {
        return _rewards ? &*_rewards : nullptr;
    }
    // The flag says whether the vector is meant: false comes with a zero vector that stands for no
    // position, not for the world origin.
    std::pair<bool, glm::vec3> Position() const override { return _position; }
    OneTimeResource::Consumable::MissionType GetMissionType() const override {
        return OneTimeResource::Consumable::MissionType::Collect;
    }
    bool SetValueFromField() const override { return _collectOneTimeResource.SetValueFromField; }
    int FieldAmount() const override { return _collectOneTimeResource.FieldAmount; }

    /// Authoring, for objects built by code.
    void SetConsumable(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _consumableId = std::move(id); }
    void SetUnlockWorld(std::shared_ptr<World::WorldObjectIdAsset> id) { _unlockWorldId = std::move(id); }
    void SetSkipFlowInProgress(std::shared_ptr<World::WorldObjectIdAsset> id) { _skipFlowInProgress = std::move(id); }
    void SetUseExistingAmount(bool value) { _useExistingAmount = value; }
    void SetCollectOneTimeResource(CollectOneTimeResource value) { _collectOneTimeResource = std::move(value); }
    TutorialInfo& Info() { return _info; }

    static const Engine::FieldList<CollectConsumableTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override;
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> CollectAsync(Engine::CancellationToken ct);
    // Reads _consumableName and _consumableSprite, so it may run only after CollectAsync has
    // filled them.
    Engine::Task<> UpdateFocusTarget(Engine::CancellationToken ct);
    bool CheckUnlock() const;
    // Leaves the pointer in place; Clear is what also resets it.
    void DisposeHighlight();
    const Persistence::PersistenceId* SkipFlowInProgress() const;

    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _consumableId;
    std::shared_ptr<World::WorldObjectIdAsset> _unlockWorldId;
    TutorialInfo _info;
    bool _useExistingAmount = false;
    /// A goal world object: an unlock building, or a weapon raised at its bench.
    std::shared_ptr<World::WorldObjectIdAsset> _skipFlowInProgress;
    CollectOneTimeResource _collectOneTimeResource;

    // Optional so that "no run yet" differs from a list; CollectAsync puts exactly one entry in
    // it.
    std::optional<std::vector<OneTimeResource::Consumable::OneTimeResourceReward>> _rewards;
    std::pair<bool, glm::vec3> _position{false, glm::vec3(0.0f)};
    // Owns the highlight of the target now pointed at. It is disposed and replaced whenever
    // UpdateFocusTarget finds a target.
    std::unique_ptr<Engine::CompositeDisposable> _focusHighlightDisposables;
    // Copies taken from the catalogue row at the start of a run, for use in the later target
    // lookups.
    std::string _consumableName;
    std::string _consumableSprite;
};

} // namespace Tarnvale::Gameplay::Tutorial
