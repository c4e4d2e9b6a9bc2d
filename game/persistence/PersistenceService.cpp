/*
 * Forwards look-up, creation, removal and saving to one storage, and counts an object as held only
 * if the storage returns one whose own id equals the id asked for. Create and Remove both go
 * through TryGet, so they share that rule.
 */
#include "game/persistence/PersistenceService.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace Tarnvale::Persistence {

PersistenceService::PersistenceService(std::shared_ptr<IPersistenceStorageService> storage)
    : _storage(std::move(storage)) {
    if (!_storage)
        throw Engine::ArgumentNullException("storage");
}

bool PersistenceService::TryGet(const PersistenceId& id, std::shared_ptr<PersistentObject>& object) {
    object = _storage->Get(id);
    if (object && object->Id() && object->Id()->Equals(id))
        return true;
    // Clears an object whose id is empty or different, so that a false result goes with a null
    // pointer.
    object = nullptr;
    return false;
}

std::shared_ptr<PersistentObject> PersistenceService::Create(const PersistenceId& id) {
    std::shared_ptr<PersistentObject> object;
    if (TryGet(id, object))
        return object;
    object = std::make_shared<PersistentObject>(id);
    _storage->Add(object);
    return object;
}

void PersistenceService::Remove(const PersistenceId& id) {
    std::shared_ptr<PersistentObject> object;
    if (!TryGet(id, object))
        throw Engine::InvalidOperationException("");
    _storage->Remove(id);
}

Engine::Task<> PersistenceService::SaveAsync() {
    auto save = _storage->ForceSaveAsync();
    co_await save;
}

} // namespace Tarnvale::Persistence
