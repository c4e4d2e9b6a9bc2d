#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "game/persistence/PersistenceId.h"
#include "game/persistence/PersistentObject.h"

namespace Tarnvale::Persistence {

/// The objects of one storage in memory and their save files, one per save type. Main thread only.
class IPersistenceStorageService {
public:
    virtual ~IPersistenceStorageService() = default;

    /// Reads every type's file (creating missing ones) and starts saving on change.
    virtual void Init() = 0;
    /// Drops every object and stops saving on change until the next Init.
    virtual void Clear() = 0;
    /// Synchronous save: writes the types that are not auto-save, and the auto-save types with a
    /// write running or a follow-up pending. Does nothing before Init or while paused.
    virtual void SaveAll() = 0;
    /// Forced save of every type: completes when every type's current state is on disk.
    virtual Engine::Task<> ForceSaveAsync() = 0;
    /// While paused, no request, SaveAll or ForceSaveAsync writes anything.
    virtual void SetPause(bool isPause) = 0;
    /// Holds `object` in the list of its id's type (nothing if an equal id is held) and observes it.
    /// Throws InvalidOperationException "Not Loaded" before Init.
    virtual void Add(std::shared_ptr<PersistentObject> object) = 0;
    /// Drops the object with an equal id from the list of the id's type; its changes no longer save.
    virtual void Remove(const PersistenceId& id) = 0;
    /// The object with an equal id in the list of the id's type, or null. "Not Loaded" before Init.
    virtual std::shared_ptr<PersistentObject> Get(const PersistenceId& id) = 0;
    /// Every object, type by type. "Not Loaded" before Init.
    virtual std::vector<std::shared_ptr<PersistentObject>> GetAll() const = 0;
    /// The storage's part of the file names ("_shared", "_levels").
    virtual void SetFileNamePostfix(std::string postfix) = 0;
    /// The level's part of the file names ("_1"); applies from the next Init.
    virtual void SetFileNameEnding(std::string ending) = 0;
    /// Writes every object in the old single-file format (debug panel); storages that have no
    /// old format write nothing.
    virtual void SaveOldFile() {}
};

} // namespace Tarnvale::Persistence
