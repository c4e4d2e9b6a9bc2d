/*
 * Holds a puzzle step open until a door, found by id in the world registry, reports that it is
 * complete. The door is kept as an id and looked up again on each poll, so it may register late or
 * be replaced. Additional doors play no part in the wait; their ids matter only when a reset
 * removes saved records.
 */
#include "game/expeditions/puzzles/PuzzleDoorWork.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/world/WorldObjectIdCodec.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

void PuzzleDoorWork::OnInit() {
    PuzzleWorkBase::OnInit();
    // Execute uses the service without a null check, so it is resolved as a requirement here.
    _world = Flow()->Resolve<World::WorldObjectsService>();
}

void PuzzleDoorWork::OnClear() {
    _world.reset();
    PuzzleWorkBase::OnClear();
}

Engine::Task<> PuzzleDoorWork::Execute(Engine::CancellationToken ct) {
    if (!_doorFlowId)
        co_return;
    DoorFlow* door = nullptr;
    World::WorldObjectsService* world = _world.get();
    // The reference and the raw service pointer borrow from members, so the wait must have ended
    // or been cancelled before those members are reset or replaced.
    const World::WorldObjectId& id = *_doorFlowId;
    co_await Engine::WaitUntil([&] { return (door = world->GetObject<DoorFlow>(id)) != nullptr; }, ct);
    co_await Engine::WaitUntil([&] {
        // A door cleared from the registry meanwhile must be found again, not read after it went.
        door = world->GetObject<DoorFlow>(id);
        return door && door->IsComplete();
    }, ct);
}

void PuzzleDoorWork::RemoveDoorRecord(Persistence::LevelPersistenceService& storage,
                                      const std::shared_ptr<World::WorldObjectId>& id) {
    // A null id or a door without a record is skipped, so lists with gaps are accepted.
    if (id && Persistence::PersistenceServiceExtension::Has(storage, *id))
        storage.Remove(*id);
}

void PuzzleDoorWork::OnRemoveRecords(Persistence::LevelPersistenceService& storage) const {
    RemoveDoorRecord(storage, _doorFlowId);
    for (const auto& id : _additionalDoorFlowIds)
        RemoveDoorRecord(storage, id);
}

const Engine::FieldList<PuzzleDoorWork>& PuzzleDoorWork::Fields() {
    static const Engine::FieldList<PuzzleDoorWork> fields = Engine::FieldList<PuzzleDoorWork>("PuzzleDoorWork")
                                                                .Base(PuzzleWorkBase::Fields())
                                                                .Field("_doorFlowId", &PuzzleDoorWork::_doorFlowId)
                                                                .Field("_additionalDoorFlowIds", &PuzzleDoorWork::_additionalDoorFlowIds);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
