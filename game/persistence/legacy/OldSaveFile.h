#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/persistence/PersistenceId.h"
#include "game/persistence/legacy/OldSaveSerializer.h"

namespace Tarnvale::Persistence {

/// The old single-file save of one storage, "save<postfix><ending>.gz" (the endings "_1" and "_2"
/// of the first two levels map to "_0" and "_1"), and the stash of its objects waiting for
/// migration. The file is read once: after a read it is moved to "..._old.gz".
///
/// The stash remembers which storage file names it was read for (postfix and ending): its objects
/// migrate only into that storage and level, never into the next level's files. Main thread only.
class OldSaveFile {
public:
    explicit OldSaveFile(std::shared_ptr<const OldSaveSerializer> serializer);

    /// The live old file for a storage with `postfix` and `ending`.
    static std::filesystem::path LivePath(const std::filesystem::path& persistentDataPath, const std::string& postfix,
                                          const std::string& ending);
    /// Where a read old file is moved.
    static std::filesystem::path StashPath(const std::filesystem::path& persistentDataPath, const std::string& postfix,
                                           const std::string& ending);

    /// Reads the live old file if there is one, replacing the stash, and moves the file to the
    /// stash path (replacing an older one). A file that cannot be decompressed or read is logged
    /// as an error and kept aside as "<file>.corrupt"; the stash is then left as it was. Never throws.
    void TryRead(const std::filesystem::path& persistentDataPath, const std::string& postfix,
                 const std::string& ending);

    /// Whether objects wait for migration.
    bool HasObjects() const { return !_objects.empty(); }
    std::size_t Count() const { return _objects.size(); }

    /// Removes and returns the waiting object with `id`'s GUID, when the stash was read for the
    /// storage with `postfix` and `ending`; else null (the stash is left alone).
    std::shared_ptr<PersistentObject> Take(const PersistenceId& id, const std::string& postfix,
                                           const std::string& ending);

    /// Writes `objects` in the old layout, gzip-compressed, to the live old path (replacing a file
    /// there). Throws IOException when it cannot be written.
    void Write(const PersistentObjectJsonConverter::Objects& objects, const std::filesystem::path& persistentDataPath,
               const std::string& postfix, const std::string& ending) const;

private:
    std::shared_ptr<const OldSaveSerializer> _serializer;
    PersistentObjectJsonConverter::Objects _objects;
    std::string _owner;
};

} // namespace Tarnvale::Persistence
