#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/PersistentObject.h"

namespace Tarnvale::Persistence {

/// The save API of one storage, as features use it (with PersistenceServiceExtension). Main thread only.
class IPersistenceService {
public:
    virtual ~IPersistenceService() = default;

    virtual void Init() = 0;
    virtual void Clear() = 0;
    /// True with the object when the storage holds one with an equal id; else false and null.
    virtual bool TryGet(const PersistenceId& id, std::shared_ptr<PersistentObject>& object) = 0;
    /// The held object with an equal id, or a new one added to the storage.
    virtual std::shared_ptr<PersistentObject> Create(const PersistenceId& id) = 0;
    /// Drops the held object. Throws InvalidOperationException when there is none.
    virtual void Remove(const PersistenceId& id) = 0;
    /// A forced save of every save type; completes when the current state is on disk.
    virtual Engine::Task<> SaveAsync() = 0;
    /// Writes the storage in the old single-file format (debug panel only).
    virtual void SaveOldFileJson() {}
    /// Stops (true) or resumes (false) all saving of the storage (debug panel).
    virtual void SetPause(bool isPause) = 0;
};

} // namespace Tarnvale::Persistence
