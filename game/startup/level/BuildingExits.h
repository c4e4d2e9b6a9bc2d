/*
 * Two adapters let building code query expeditions and leave or load levels through narrow
 * interfaces. Each holds one shared service and no other state, so answers follow that service's
 * current state. Both constructors reject null, which is why the inline methods dereference
 * without a check.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "game/buildings/exits/IExitServices.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/startup/levels/LevelsLoadService.h"

namespace Tarnvale::Startup {

/// The expeditions service as the base level's exits see it. Level object scope.
class BuildingExpeditions final : public Gameplay::Buildings::IBuildingExpeditions {
public:
    using Inject = Engine::Inject<Gameplay::Expeditions::ExpeditionsService>;
    explicit BuildingExpeditions(std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions);

    // Returns an empty string when no expedition group names this building, so callers test for
    // empty.
    std::string GroupNameOfBuilding(const World::WorldObjectId& buildingId) const override;
    std::vector<std::shared_ptr<World::WorldObjectId>> RequirementIdsOfBuilding(
        const World::WorldObjectId& buildingId) const override;
    bool IsExpedition() const override { return _expeditions->IsExpedition(); }
    void ClearAllExpeditions() override { _expeditions->ClearAllExpeditions(); }

private:
    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditions;
};

/// The level loader as the level-leave building sees it. Level object scope.
class BuildingLevels final : public Gameplay::Buildings::IBuildingLevels {
public:
    using Inject = Engine::Inject<LevelsLoadService>;
    explicit BuildingLevels(std::shared_ptr<LevelsLoadService> levels);

    // Counted afresh from the loader's ordered list on each call, then narrowed to the interface's
    // int.
    int BaseLevelsCount() const override { return static_cast<int>(_levels->GetLevelsInOrder().size()); }
    // Hands back the loader's own task without awaiting it; the caller awaits it to learn when the
    // level has been left.
    Engine::Task<> LeaveLevelAsync() override { return _levels->LeaveLevelAsync(); }
    Engine::Task<> LoadLevelInOrderAsync(int index) override { return _levels->LoadLevelInOrderAsync(index); }

private:
    std::shared_ptr<LevelsLoadService> _levels;
};

} // namespace Tarnvale::Startup
