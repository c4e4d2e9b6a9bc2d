#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/persistence/IPersistenceStorageService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistentObjectJsonConverter.h"

namespace Engine {
class ThreadPool;
}

namespace Tarnvale::Persistence {

class OldSaveFile;
class SaveFileTarget;

/// A storage kept in one JSON file per save type:
/// "<persistent data>/<file><postfix><ending>_<Type>.<ext>".
///
/// Saving: a change request of an auto-save type (or any forced request) copies the type's saved
/// values on the main thread and writes them on the engine's thread pool; requests that arrive
/// while a type is written are coalesced into one forced follow-up, started by the type's queue
/// loop on a later frame. Every write goes to its own process file and is renamed over the main
/// file, and an older snapshot never replaces a newer one. A main file that is not a JSON array
/// is kept aside as "<main>.corrupt" at Init and the type starts empty. A file with records the
/// reader skips (an object, or a component whose value cannot be used) is read for the rest; each
/// skip is logged with the file, object id, component and member, and the text is copied aside
/// once (never over an earlier copy).
///
/// Old single-file saves (legacy/OldSaveFile.h) are read once at Init; an old object moves into
/// the current files on its first Get, unless the current files already hold that id.
///
/// Needs a frame loop (PlayerLoop::Current()) for the asynchronous saves. Writes still running
/// when the storage is cleared or destroyed finish on their own.
class LocalPersistenceStorageService : public IPersistenceStorageService {
public:
    /// `pool` null: the engine's shared pool.
    LocalPersistenceStorageService(std::shared_ptr<const PersistenceData> data, std::filesystem::path persistentDataPath,
                                   PersistentObjectJsonConverter::Modules modules, Engine::ThreadPool* pool = nullptr);
    ~LocalPersistenceStorageService() override;
    LocalPersistenceStorageService(const LocalPersistenceStorageService&) = delete;
    LocalPersistenceStorageService& operator=(const LocalPersistenceStorageService&) = delete;

    /// The cipher the enciphered values are checked with as they are read; before Init.
    void SetCipher(std::shared_ptr<const Tarnvale::Core::Cipher> cipher);

    void Init() override;
    void Clear() override;
    void SaveAll() override;
    Engine::Task<> ForceSaveAsync() override;
    void SetPause(bool isPause) override;
    void Add(std::shared_ptr<PersistentObject> object) override;
    void Remove(const PersistenceId& id) override;
    std::shared_ptr<PersistentObject> Get(const PersistenceId& id) override;
    std::vector<std::shared_ptr<PersistentObject>> GetAll() const override;
    void SetFileNamePostfix(std::string postfix) override { _postfix = std::move(postfix); }
    void SetFileNameEnding(std::string ending) override { _ending = std::move(ending); }
    /// Writes every object, type by type, in the old single-file format to the live old path
    /// (the debug panel's copy of the save). Throws InvalidOperationException "Not Loaded" before
    /// Init and IOException when the file cannot be written.
    void SaveOldFile() override;

    /// Whether a file is at the live old path.
    bool IsThereOldFile() const;

    /// Ends saving for good and deletes every type's main file.
    void Reset();

    bool IsLoaded() const;
    /// True while an asynchronous save of some type runs (for tests and tools).
    bool IsSaving() const;
    /// The main file of `type` under the current postfix and ending.
    std::filesystem::path MainFilePath(PersistenceType type) const;
    const PersistentObjectJsonConverter& Converter() const { return *_converter; }

    struct ObjectsInfo;
    struct Core;

private:
    std::shared_ptr<SaveFileTarget> TargetFor(PersistenceType type);
    ObjectsInfo* Find(PersistenceType type) const;
    void Read(ObjectsInfo& info);
    void Observe(const std::shared_ptr<ObjectsInfo>& info, PersistentObject& object);
    void ForgetObjects();
    std::shared_ptr<PersistentObject> Migrate(const PersistenceId& id, const std::shared_ptr<PersistentObject>& old,
                                              ObjectsInfo& info);

    std::shared_ptr<Core> _core;
    std::shared_ptr<PersistentObjectJsonConverter> _converter;
    std::unique_ptr<OldSaveFile> _oldFile;
    std::filesystem::path _persistentDataPath;
    std::vector<std::shared_ptr<ObjectsInfo>> _objects;
    std::map<std::filesystem::path, std::shared_ptr<SaveFileTarget>> _targets;
    std::optional<Engine::CancellationTokenSource> _autoSaveCts;
    std::string _postfix;
    std::string _ending;
};

} // namespace Tarnvale::Persistence
