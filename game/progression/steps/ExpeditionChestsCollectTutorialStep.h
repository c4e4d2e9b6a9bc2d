#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::World {
class WorldObjectIdAsset;
}
namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionChestFlow;
}

namespace Tarnvale::Gameplay::Tutorial {

/// Leads the player to the listed chests of an expedition until `_info`'s MaxAmountToCollect of them
/// are collected, pointing at the first listed one still closed.
class ExpeditionChestsCollectTutorialStep final : public TutorialStepBase {
public:
    ExpeditionChestsCollectTutorialStep() = default;
    ExpeditionChestsCollectTutorialStep(const ExpeditionChestsCollectTutorialStep& other)
        : TutorialStepBase(other), _chestIds(other._chestIds), _info(other._info) {}

    TutorialInfo* GetTutorialInfo() override { return &_info; }
    Engine::Task<> RunChestsCollectAsync(Engine::CancellationToken ct);

    TutorialInfo& Info() { return _info; }
    void SetChestIds(std::vector<std::shared_ptr<World::WorldObjectIdAsset>> ids) { _chestIds = std::move(ids); }
    static const Engine::FieldList<ExpeditionChestsCollectTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    /// One frame's walk of the ids from `next`; true once every id is passed.
    bool Gather(std::vector<Expeditions::ExpeditionChestFlow*>& chests, std::size_t& next) const;
    /// A chest with that id stands in the scene but is switched off: the run did not choose it.
    bool IsUnchosen(const World::WorldObjectId& id) const;
    static int Collected(const std::vector<Expeditions::ExpeditionChestFlow*>& chests);
    static Engine::Transform* FirstUncollected(const std::vector<Expeditions::ExpeditionChestFlow*>& chests);

    std::vector<std::shared_ptr<World::WorldObjectIdAsset>> _chestIds;
    TutorialInfo _info;
};

} // namespace Tarnvale::Gameplay::Tutorial
