/*
 * Loads an old gzip save into memory once and hands its objects out one at a time. TryRead
 * decompresses and parses the live file, replaces the stash together with its owner key, and only
 * then renames the file. Take serves objects only under that same key, so it returns null until a
 * TryRead has succeeded. Write goes the other way, from the given objects straight to the live
 * path, without touching the stash.
 */
#include "game/persistence/legacy/OldSaveFile.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/persistence/legacy/Gzip.h"

namespace Tarnvale::Persistence {

using Engine::Log;

namespace {

// The old files were numbered from 0 while the current endings count from 1; only the first two
// levels had old files under the old numbers.
std::string MapEnding(const std::string& ending) {
    // Each match returns at once, so "_2" becomes "_1" and is not mapped again to "_0". Other
    // endings, such as "_3", pass unchanged.
    if (ending == "_1")
        return "_0";
    if (ending == "_2")
        return "_1";
    return ending;
}

std::filesystem::path OldPath(const std::filesystem::path& dir, const std::string& postfix, const std::string& ending,
                              const char* suffix) {
    // Postfix "A" with ending "_2" gives "saveA_1.gz", or "saveA_1_old.gz" with the stash suffix.
    return dir / ("save" + postfix + MapEnding(ending) + suffix + ".gz");
}

void KeepAside(const std::filesystem::path& path, const std::string& reason) {
    std::filesystem::path aside = path;
    aside += ".corrupt";
    std::error_code ec;
    std::filesystem::remove(aside, ec);
    // Overwrites the error code of the removal above, so the log tells only whether the rename
    // worked; having no earlier ".corrupt" file is no failure.
    std::filesystem::rename(path, aside, ec);
    if (ec)
        Log::Error("[Persistence] Old save file refused: {} ({}); it could not be kept aside ({}).", path.string(),
                   reason, ec.message());
    else
        Log::Error("[Persistence] Old save file refused: {} ({}); kept aside as {}.", path.string(), reason,
                   aside.string());
}

} // namespace

OldSaveFile::OldSaveFile(std::shared_ptr<const OldSaveSerializer> serializer) : _serializer(std::move(serializer)) {
    // Checked once here, so TryRead and Write can use the serializer without a test.
    if (!_serializer)
        throw Engine::ArgumentNullException("serializer");
}

std::filesystem::path OldSaveFile::LivePath(const std::filesystem::path& persistentDataPath, const std::string& postfix,
                                            const std::string& ending) {
    return OldPath(persistentDataPath, postfix, ending, "");
}

std::filesystem::path OldSaveFile::StashPath(const std::filesystem::path& persistentDataPath,
                                             const std::string& postfix, const std::string& ending) {
    return OldPath(persistentDataPath, postfix, ending, "_old");
}

void OldSaveFile::TryRead(const std::filesystem::path& persistentDataPath, const std::string& postfix,
                          const std::string& ending) {
    const auto live = LivePath(persistentDataPath, postfix, ending);
    std::error_code ec;
    // A failed existence check also counts as no file; stash and owner stay as they are.
    if (!std::filesystem::exists(live, ec))
        return;
    // Filled apart from the stash, so an exception midway leaves `_objects` and `_owner`
    // unchanged.
    PersistentObjectJsonConverter::Objects objects;
    try {
        objects = _serializer->Read(Gzip::Decompress(live), live.string());
    } catch (const Engine::FormatException& e) {
        // Bad content would fail again at each start, so the file is moved out of the live path,
        // unlike after an IOException.
        KeepAside(live, e.what());
        return;
    } catch (const Engine::IOException& e) {
        // Unreadable now (a lock, a permission): left in place for the next start.
        Log::Error("[Persistence] Old save file not read: {}", e.what());
        return;
    }
    // Objects still waiting from an earlier read are dropped here. The owner key changes in the
    // same step, or they would be offered to the wrong storage.
    _objects = std::move(objects);
    // Uses the ending as given, not the mapped one; Take builds its key the same way.
    _owner = postfix + ending;
    const auto stash = StashPath(persistentDataPath, postfix, ending);
    // The file moves only after its objects are in memory, so a failed rename still lets them
    // migrate in this run.
    std::filesystem::remove(stash, ec);
    std::filesystem::rename(live, stash, ec);
    if (ec)
        Log::Error("[Persistence] Old save file {} read but not moved to {} ({}); it will be read again.",
                   live.string(), stash.string(), ec.message());
    Log::Info("[Persistence] Old save file {} read: {} objects wait for migration", live.string(), _objects.size());
}

std::shared_ptr<PersistentObject> OldSaveFile::Take(const PersistenceId& id, const std::string& postfix,
                                                    const std::string& ending) {
    if (_objects.empty() || postfix + ending != _owner)
        return nullptr;
    // The object pointers need no null test because the serializer's Read stores none that are
    // null; an object without an id is passed over.
    auto it = std::find_if(_objects.begin(), _objects.end(),
                           [&](const auto& object) { return object->Id() && object->Id()->GetGuid() == id.GetGuid(); });
    if (it == _objects.end())
        return nullptr;
    // Moved out before the erase, which invalidates `it`. A taken object is gone from the stash,
    // so it cannot migrate twice.
    auto object = std::move(*it);
    _objects.erase(it);
    return object;
}

void OldSaveFile::Write(const PersistentObjectJsonConverter::Objects& objects,
                        const std::filesystem::path& persistentDataPath, const std::string& postfix,
                        const std::string& ending) const {
    // The target is the live path, so a later TryRead with the same arguments picks this file up.
    Gzip::Compress(_serializer->Write(objects), LivePath(persistentDataPath, postfix, ending));
}

} // namespace Tarnvale::Persistence
