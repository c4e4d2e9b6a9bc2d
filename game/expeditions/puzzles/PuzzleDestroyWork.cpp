/*
 * Finishes a puzzle step when the health it points to falls to zero or below. Execute polls that
 * value, or on a replay lets Result force it to zero without waiting. A reset has two sides:
 * OnClearPersistence acts on the live health, while OnRemoveRecords deletes the saved entry from
 * level storage. OnInit has to run before Execute, since it is what guarantees the target exists.
 */
#include "game/expeditions/puzzles/PuzzleDestroyWork.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/combat/health/Health.h"
#include "game/core/ids/GuidFromObject.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

void PuzzleDestroyWork::OnInit() {
    PuzzleWorkBase::OnInit();
    // Execute and Result dereference the pointer unchecked, so a missing target has to be refused
    // here.
    if (!_destroyedObject)
        throw Engine::InvalidOperationException("Puzzle work '" + WorkName() + "' has no _destroyedObject.");
}

Engine::Task<> PuzzleDestroyWork::Execute(Engine::CancellationToken ct) {
    if (DoneFlag()) {
        Result();
        co_return;
    }
    Combat::Health* health = _destroyedObject;
    // The comparison includes negative values, so a health of -3 ends the wait just as 0 does.
    co_await Engine::WaitUntil([health] { return health->HealthProp().Value() <= 0.0f; }, ct);
}

void PuzzleDestroyWork::Result() { _destroyedObject->HealthProp().SetValue(0.0f); }

void PuzzleDestroyWork::OnClearPersistence() {
    if (_destroyedObject && _destroyedObject->GetFlow())
        _destroyedObject->Clear();
}

void PuzzleDestroyWork::OnRemoveRecords(Persistence::LevelPersistenceService& storage) const {
    if (!_destroyedObject)
        return;
    // Before the level's objects start, the owner is found in the hierarchy, as the health binds it.
    const World::WorldObjectFlow* owner = _destroyedObject->GetFlow();
    // The true argument belongs to the hierarchy search, which is needed only while the health has
    // no flow of its own.
    if (!owner)
        owner = _destroyedObject->GetGameObject()->GetComponentInParent<World::WorldObjectFlow>(true);
    if (!owner)
        return;
    // The guid is computed from the owner's name, so renaming the object makes an older record
    // unreachable, and two owners with the same name share one id.
    const auto id = Persistence::PersistenceId::CreateWithGuid(Core::GuidFromObject::CalcGuidFromName(owner->GetGameObject()->Name()),
                                                               Persistence::PersistenceType::Health);
    if (Persistence::PersistenceServiceExtension::Has(storage, id))
        storage.Remove(id);
}

void PuzzleDestroyWork::OnCopied(const Engine::CopyMap& map) {
    PuzzleWorkBase::OnCopied(map);
    // Until this runs, the copy still points at the source's health; the map swaps in the copied
    // counterpart.
    _destroyedObject = map.MapAs(_destroyedObject);
}

const Engine::FieldList<PuzzleDestroyWork>& PuzzleDestroyWork::Fields() {
    static const Engine::FieldList<PuzzleDestroyWork> fields = Engine::FieldList<PuzzleDestroyWork>("PuzzleDestroyWork")
                                                                   .Base(PuzzleWorkBase::Fields())
                                                                   .Field("_destroyedObject", &PuzzleDestroyWork::_destroyedObject);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
