#pragma once

#include <memory>
#include <vector>

#include "game/expeditions/puzzles/PuzzleWorkBase.h"

namespace Tarnvale::World {
class WorldObjectId;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// Done once an expedition door has been opened by the player; an open door passes at once. A
/// puzzle reset closes its door and its additional doors (at their next load).
class PuzzleDoorWork : public PuzzleWorkBase {
public:
    PuzzleDoorWork() = default;
    PuzzleDoorWork(const PuzzleDoorWork& other)
        : PuzzleWorkBase(other), _doorFlowId(other._doorFlowId), _additionalDoorFlowIds(other._additionalDoorFlowIds) {}

    /// Ends at once without a door id; otherwise waits for the door to be registered, then open.
    Engine::Task<> Execute(Engine::CancellationToken ct) override;
    /// Nothing: the door shows its own saved state.
    void Result() override {}
    /// Removes the saved state of the door and of each additional door that is saved.
    void OnRemoveRecords(Persistence::LevelPersistenceService& storage) const override;

    /// Authoring, for levels built by code.
    void SetDoors(std::shared_ptr<World::WorldObjectId> door, std::vector<std::shared_ptr<World::WorldObjectId>> additional) {
        _doorFlowId = std::move(door);
        _additionalDoorFlowIds = std::move(additional);
    }

    static const Engine::FieldList<PuzzleDoorWork>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;

private:
    static void RemoveDoorRecord(Persistence::LevelPersistenceService& storage, const std::shared_ptr<World::WorldObjectId>& id);

    std::shared_ptr<World::WorldObjectId> _doorFlowId;
    std::vector<std::shared_ptr<World::WorldObjectId>> _additionalDoorFlowIds;
    std::shared_ptr<World::WorldObjectsService> _world;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
