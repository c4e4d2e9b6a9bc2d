/*
 * Keeps a storage's objects in one list per save type and writes each type to its own file. Init
 * reads the files, hooks the objects and, given a frame loop, starts a queue loop per type; after
 * that a change requests a save through TryAutoSaveAsync, which copies the values on the main
 * thread and writes the copy on the pool. A change during a running write only sets a flag, which
 * the queue loop turns into one follow-up write. SaveAll writes on the calling thread. Coroutines
 * share ownership of the state they use, so Clear and the destructor need not wait for them.
 */
#include "game/persistence/LocalPersistenceStorageService.h"

#include <algorithm>
#include <unordered_map>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/ThreadPool.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "game/persistence/SaveFileTarget.h"
#include "game/persistence/SaveJsonWriter.h"
#include "game/persistence/legacy/OldSaveFile.h"

namespace Tarnvale::Persistence {

using Engine::Log;

struct LocalPersistenceStorageService::Core {
    std::shared_ptr<const PersistenceData> data;
    std::shared_ptr<PersistentObjectJsonConverter> converter;
    Engine::ThreadPool* pool = nullptr;
    bool isLoaded = false;
    bool isPause = false;
    bool isReset = false;
};

struct LocalPersistenceStorageService::ObjectsInfo {
    PersistenceType type = PersistenceType::Default;
    std::string typeName;
    /// "<postfix><ending>_<Type>", for the log.
    std::string label;
    // Owns the objects, including later ones with a repeated GUID; `index` holds raw pointers to
    // them, so the two have to change together.
    std::vector<std::shared_ptr<PersistentObject>> objects;
    /// The first object of `objects` with each GUID: look-ups stay O(1) in a level of many objects.
    std::unordered_map<Tarnvale::Core::Guid, PersistentObject*> index;
    std::shared_ptr<SaveFileTarget> target;
    // A background write is running; requests that arrive meanwhile set haveNewSave instead of
    // starting a second write.
    bool autoSaveProcess = false;
    bool haveNewSave = false;
    /// Set by Clear: the storage no longer holds this type state.
    bool detached = false;
    /// The number of the newest snapshot taken, and of the one the running write carries.
    std::uint64_t lastSnapshot = 0;
    std::uint64_t runningSnapshot = 0;
    /// The buffers of the last finished write, reused by the next one.
    std::unique_ptr<SaveSnapshot> spare;
};

namespace {

using StorageCore = LocalPersistenceStorageService::Core;
using ObjectsInfo = LocalPersistenceStorageService::ObjectsInfo;

bool IsHealth(const ObjectsInfo& info) {
    return info.type == PersistenceType::Health;
}

bool SavingBlocked(const StorageCore& core) {
    return core.isReset || core.isPause || !core.isLoaded;
}

// Copies the type's saved values; the snapshot includes every change requested so far.
std::unique_ptr<SaveSnapshot> TakeSnapshot(const StorageCore& core, ObjectsInfo& info, std::uint64_t& sequence) {
    // During a background write the spare is empty, so a synchronous save gets its own buffers and
    // not those the pool is reading.
    auto snapshot = info.spare ? std::move(info.spare) : std::make_unique<SaveSnapshot>();
    core.converter->Capture(info.objects, *snapshot);
    // Numbered after the capture, with no suspension between, so a higher number means a later
    // state of the type.
    sequence = info.target->NextSequence();
    info.lastSnapshot = sequence;
    info.haveNewSave = false;
    return snapshot;
}

// Serialises and writes before returning, on the calling thread. It does not check SavingBlocked,
// which lets Init create files before isLoaded is set; SaveAll makes that check itself. A failure
// ends in the log, so the remaining types still get their turn.
void SaveJsonNow(const StorageCore& core, ObjectsInfo& info) {
    try {
        std::uint64_t sequence = 0;
        auto snapshot = TakeSnapshot(core, info, sequence);
        std::string text;
        SaveJsonWriter::Write(*snapshot, text);
        info.spare = std::move(snapshot);
        info.target->Write(sequence, text);
        Log::Warning("ExitSave : " + info.label);
    } catch (const std::exception& e) {
        Log::Warning(e.what());
    }
}

// Answers yes, no, or nothing when the settings throw for the type; callers then leave that type
// alone.
std::optional<bool> IsAutoSave(const StorageCore& core, const ObjectsInfo& info) {
    try {
        return core.data->IsAutoSave(info.type);
    } catch (const std::exception& e) {
        Log::Warning("Cannot save type " + info.typeName + ": " + e.what());
        return std::nullopt;
    }
}

void LogWriteEnd(const ObjectsInfo& info, std::exception_ptr failure, double elapsed) {
    if (!failure) {
        Log::Warning("Successful Saving. Time : {:.2f} {}", elapsed, info.typeName);
        if (IsHealth(info))
            Log::Info("#TEST_HEALTH [Persistence] SaveJsonAsync - Serialization complete, took {:.3f}s", elapsed);
        return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        Log::Warning("#TEST_HEALTH [Persistence] SaveJsonAsync - EXCEPTION during save: {}", e.what());
        Log::Warning(e.what());
    }
}

// The write itself, wherever it runs: serialise the snapshot, then replace the main file. A write
// handed off is never called back: the storage may be cleared or destroyed meanwhile, and the
// values it holds were the newest when the storage ended.
std::exception_ptr WriteSnapshot(const SaveSnapshot& snapshot, SaveFileTarget& target, std::uint64_t sequence) {
    try {
        std::string text;
        SaveJsonWriter::Write(snapshot, text);
        target.Write(sequence, text);
        return nullptr;
    } catch (...) {
        // Handed back as a value, so the coroutine still returns to the main thread and ends its
        // running state after a failed write.
        return std::current_exception();
    }
}

// Saves one type if nothing blocks it; a type that is not auto-save needs `force`. The checks and
// the capture come before the switch to the pool, because they read state that the main thread may
// change.
Engine::Task<> TryAutoSaveAsync(std::shared_ptr<StorageCore> core, std::shared_ptr<ObjectsInfo> info, bool force) {
    if (SavingBlocked(*core) || info->detached)
        co_return;
    const auto autoSave = IsAutoSave(*core, *info);
    if (!autoSave || (!*autoSave && !force))
        co_return;
    if (info->autoSaveProcess) {
        // Ten changes during one write set the same flag ten times and cost one more write,
        // started by the queue loop once this one ends.
        info->haveNewSave = true;
        co_return;
    }
    Log::Warning("StartSave : " + info->typeName);
    std::uint64_t sequence = 0;
    std::unique_ptr<SaveSnapshot> snapshot;
    try {
        snapshot = TakeSnapshot(*core, *info, sequence);
    } catch (const std::exception& e) {
        Log::Warning("#TEST_HEALTH [Persistence] SaveJsonAsync - EXCEPTION during save: {}", e.what());
        co_return;
    }
    if (IsHealth(*info))
        Log::Info("#TEST_HEALTH [Persistence] TryAutoSave - About to save Type=Health, ObjectCount={}, Path={}, Force={}",
                  info->objects.size(), info->target->MainPath().string(), force);
    // Set after the capture has succeeded: the early return above would otherwise leave the type
    // marked as writing until Clear.
    info->autoSaveProcess = true;
    info->runningSnapshot = sequence;

    // Without a frame loop there is no main thread to switch back to, so the write is done in
    // place and its logged time is 0.
    Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
    const double start = loop ? loop->RealtimeSinceStartup() : 0.0;
    std::shared_ptr<SaveFileTarget> target = info->target;
    std::exception_ptr failure;
    if (loop) {
        // Nothing below touches the storage: it may be cleared or destroyed while this runs.
        co_await Engine::SwitchToThreadPool(*core->pool);
        failure = WriteSnapshot(*snapshot, *target, sequence);
        // The token is an empty one, so the cancel in Clear does not cut off the return: the lines
        // below change state that belongs to the main thread.
        co_await Engine::SwitchToMainThread(Engine::CancellationToken(), loop);
    } else {
        failure = WriteSnapshot(*snapshot, *target, sequence);
    }
    if (info->runningSnapshot == sequence)
        info->autoSaveProcess = false;
    info->spare = std::move(snapshot);
    LogWriteEnd(*info, failure, loop ? loop->RealtimeSinceStartup() - start : 0.0);
}

// A forced save of one type that returns only once the state at the call is on disk: a write
// already running with an older snapshot is waited for, then the current state is written.
Engine::Task<> ForceSaveTypeAsync(std::shared_ptr<StorageCore> core, std::shared_ptr<ObjectsInfo> info) {
    // Snapshots numbered up to this one were taken before the call and may miss the latest
    // changes. With 7 here and write 7 running, the loop asks for a follow-up and waits; if the
    // queue loop then starts write 8, that one is newer than the call, so its end completes the
    // task. If no write is running after the wait, the task saves directly.
    const std::uint64_t requested = info->lastSnapshot;
    while (!SavingBlocked(*core) && !info->detached) {
        if (!info->autoSaveProcess) {
            auto save = TryAutoSaveAsync(core, info, true);
            co_await save;
            co_return;
        }
        const std::uint64_t running = info->runningSnapshot;
        if (running <= requested)
            info->haveNewSave = true;
        // NOTE: awaiters and tasks are named locals here: g++ 12 may destroy an awaited temporary twice.
        const ObjectsInfo* state = info.get();
        // Compares the number as well as the flag: the queue loop may start a follow-up before
        // this predicate is next evaluated, and the flag alone would then still read true.
        auto ended = Engine::WaitUntil(
            [state, running] { return !state->autoSaveProcess || state->runningSnapshot != running; });
        co_await ended;
        if (running > requested)
            co_return;
    }
}

// Looks once per frame for a change that arrived during a write. One loop runs per type until
// Clear or the next Init cancels the token.
Engine::Task<> QueueLoopAsync(std::shared_ptr<StorageCore> core, std::shared_ptr<ObjectsInfo> info,
                              Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        co_await Engine::Yield(ct);
        if (!info->autoSaveProcess && info->haveNewSave) {
            info->haveNewSave = false;
            // Forced, because the flag may come from a forced request for a type that is not
            // auto-save, which would be refused otherwise.
            TryAutoSaveAsync(core, info, true).Forget();
        }
    }
}

bool SameId(const std::shared_ptr<PersistentObject>& object, const PersistenceId& id) {
    return object && object->Id() && object->Id()->Equals(id);
}

// "<main>.corrupt", or the first free "<main>.corrupt.N" when earlier damage is kept there, so a
// copy is not written over (only the ninth, once all are taken). Empty when the text is kept
// aside already.
std::filesystem::path AsidePath(const std::filesystem::path& path, std::string_view text) {
    constexpr int kMostCopies = 9;
    std::filesystem::path aside;
    for (int n = 1; n <= kMostCopies; ++n) {
        aside = path;
        aside += n == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(aside, ec))
            return aside;
        try {
            // Loading the same damaged text again would otherwise fill the places with equal
            // copies. A copy that cannot be read counts as different.
            if (Engine::AtomicFile::Read(aside) == text)
                return {};
        } catch (const std::exception&) {
        }
    }
    return aside;
}

// Moves a file that could not be parsed out of the way, so the path is free for the fresh file
// Read writes next. When an equal copy is kept already, the file is deleted instead.
void KeepAside(const std::filesystem::path& path, const std::string& reason) {
    std::error_code ec;
    std::optional<std::string> text;
    try {
        text = Engine::AtomicFile::Read(path);
    } catch (const std::exception&) {
    }
    std::filesystem::path aside = AsidePath(path, text.value_or(std::string()));
    if (aside.empty()) {
        std::filesystem::remove(path, ec);
        Log::Error("[Persistence] Read - {} ({}); its text is kept aside already; the type starts empty.", path.string(),
                   reason);
        return;
    }
    std::filesystem::rename(path, aside, ec);
    if (ec)
        Log::Error("[Persistence] Read - {} ({}); it could not be kept aside ({}); the type starts empty.",
                   path.string(), reason, ec.message());
    else
        Log::Error("[Persistence] Read - {} ({}); kept aside as {}; the type starts empty.", path.string(), reason,
                   aside.string());
}

// One line per skipped record, then one copy of the file's text aside: the next save of the type
// writes what was read, and the copy keeps what was not.
void ReportSkips(const std::filesystem::path& path, std::string_view text, const std::vector<SaveReadSkip>& skips) {
    const std::string file = path.filename().string();
    for (const auto& skip : skips) {
        const std::string id = skip.objectId.empty() ? std::string("(no id)") : skip.objectId;
        if (skip.component.empty())
            Log::Error("[Persistence] Read - {}: object {}: {}; the object is skipped.", file, id, skip.reason);
        else
            Log::Error("[Persistence] Read - {}: object {}, component {}, member {}: {}; the component is skipped.", file,
                       id, skip.component, skip.member.empty() ? std::string("(none)") : skip.member, skip.reason);
    }
    // Copied here, where KeepAside renames: the main file was readable in part and stays in use.
    // An equal copy from an earlier load is enough.
    const std::filesystem::path aside = AsidePath(path, text);
    if (aside.empty())
        return;
    try {
        Engine::AtomicFile::Write(aside, text);
        Log::Error("[Persistence] Read - {}: {} record(s) skipped; the file as read is kept aside as {}.", file,
                   skips.size(), aside.string());
    } catch (const std::exception& e) {
        Log::Error("[Persistence] Read - {}: {} record(s) skipped; the file could not be kept aside ({}).", file,
                   skips.size(), e.what());
    }
}

} // namespace

// The core and the old-file serializer hold this same converter, so one call reaches both. It
// belongs before Init, which already reads and writes files.
void LocalPersistenceStorageService::SetCipher(std::shared_ptr<const Tarnvale::Core::Cipher> cipher) {
    _converter->SetCipher(std::move(cipher));
}

LocalPersistenceStorageService::LocalPersistenceStorageService(std::shared_ptr<const PersistenceData> data,
                                                               std::filesystem::path persistentDataPath,
                                                               PersistentObjectJsonConverter::Modules modules,
                                                               Engine::ThreadPool* pool)
    : _core(std::make_shared<Core>()), _persistentDataPath(std::move(persistentDataPath)) {
    if (!data)
        throw Engine::ArgumentNullException("data");
    _converter = std::make_shared<PersistentObjectJsonConverter>(data->GetNamespace(), modules);
    _oldFile = std::make_unique<OldSaveFile>(std::make_shared<OldSaveSerializer>(_converter, std::move(modules)));
    _core->data = std::move(data);
    _core->converter = _converter;
    // Not owned: the pool has to outlive the writes handed to it.
    _core->pool = pool ? pool : &Engine::ThreadPool::Shared();
}

LocalPersistenceStorageService::~LocalPersistenceStorageService() {
    Clear();
}

bool LocalPersistenceStorageService::IsLoaded() const {
    return _core->isLoaded;
}

// Clear drops the type states while a write may still be on the pool, so the targets, which
// outlive Clear, are asked as well.
bool LocalPersistenceStorageService::IsSaving() const {
    for (const auto& info : _objects)
        if (info->autoSaveProcess)
            return true;
    for (const auto& [path, target] : _targets)
        if (target->InFlight() > 0)
            return true;
    return false;
}

// Joined as text, since operator/ would turn the postfix into a folder level. Postfix "_levels"
// and ending "_1" give "_levels_1_" before the type name.
std::filesystem::path LocalPersistenceStorageService::MainFilePath(PersistenceType type) const {
    return std::filesystem::path(_core->data->GetFilePath(_persistentDataPath).string() + _postfix + _ending + "_" +
                                 PersistenceTypeName(type) + "." + _core->data->GetExtension());
}

std::shared_ptr<SaveFileTarget> LocalPersistenceStorageService::TargetFor(PersistenceType type) {
    // One target per path for the storage's whole life, so write numbers keep rising across
    // Clear and Init, and a write left over from before a Clear can never replace a newer one.
    const std::filesystem::path path = MainFilePath(type);
    auto& target = _targets[path];
    if (!target) {
        const std::string stem = _core->data->GetFilePath(_persistentDataPath).string() + _postfix + _ending + "_" +
                                 PersistenceTypeName(type) + "_process";
        target = std::make_shared<SaveFileTarget>(path, stem, _core->data->GetExtension());
    }
    return target;
}

LocalPersistenceStorageService::ObjectsInfo* LocalPersistenceStorageService::Find(PersistenceType type) const {
    for (const auto& info : _objects)
        if (info->type == type)
            return info.get();
    return nullptr;
}

// Loads one type after another and unlocks saving at the very end. A second Init needs a Clear
// before it, because the type states are appended to `_objects`.
void LocalPersistenceStorageService::Init() {
    Log::Info("#TEST_HEALTH [Persistence] Init - Starting persistence initialization");
    if (_autoSaveCts) {
        _autoSaveCts->Cancel();
        _autoSaveCts->Dispose();
    }
    _autoSaveCts.emplace();
    const Engine::CancellationToken token = _autoSaveCts->Token();
    const bool hasLoop = Engine::PlayerLoop::Current() != nullptr;
    if (!hasLoop)
        Log::Warning("[Persistence] Init - no frame loop: coalesced saves will not be written");
    _oldFile->TryRead(_persistentDataPath, _postfix, _ending);
    for (PersistenceType type : kAllPersistenceTypes) {
        auto info = std::make_shared<ObjectsInfo>();
        info->type = type;
        info->typeName = PersistenceTypeName(type);
        info->label = _postfix + _ending + "_" + info->typeName;
        info->target = TargetFor(type);
        const std::filesystem::path& path = info->target->MainPath();
        // A write begun before a Clear may still be using its work files, so they are left alone
        // until none is in flight.
        if (info->target->InFlight() == 0)
            info->target->DeleteLeftovers();
        _objects.push_back(info);
        if (!std::filesystem::exists(path)) {
            if (IsHealth(*info))
                Log::Info("#TEST_HEALTH [Persistence] Init - Creating new file for Type=Health, Path=" + path.string());
            SaveJsonNow(*_core, *info);
        } else if (IsHealth(*info)) {
            Log::Info("#TEST_HEALTH [Persistence] Init - Reading existing file for Type=Health, Path=" + path.string());
        }
        Read(*info);
        if (IsHealth(*info))
            Log::Info("#TEST_HEALTH [Persistence] Init - Type=Health, Loaded {} objects from disk", info->objects.size());
        // Hooked after Read, so that filling the objects does not count as a change.
        for (const auto& object : info->objects)
            Observe(info, *object);
        if (hasLoop)
            QueueLoopAsync(_core, info, token).Forget();
    }
    // Until now SavingBlocked refused change requests, so none could write a type before the load
    // was complete.
    _core->isLoaded = true;
    Log::Info("#TEST_HEALTH [Persistence] Init - Persistence initialization complete");
}

void LocalPersistenceStorageService::Read(ObjectsInfo& info) {
    const std::filesystem::path& path = info.target->MainPath();
    const std::optional<std::string> text = Engine::AtomicFile::Read(path);
    if (!text)
        return;
    if (IsHealth(info))
        Log::Info("#TEST_HEALTH [Persistence] Read - File size: {} bytes", text->size());
    std::optional<PersistentObjectJsonConverter::Objects> objects;
    std::vector<SaveReadSkip> skips;
    // A FormatException means the file as a whole could not be read; damage to single records
    // arrives in `skips` and leaves the rest usable.
    try {
        objects = _converter->ReadFile(*text, path.string(), nullptr, &skips);
    } catch (const Engine::FormatException& e) {
        // The damaged file is moved aside before the empty one is written; the other way round its
        // text would be overwritten.
        KeepAside(path, e.what());
        SaveJsonNow(*_core, info);
        return;
    }
    if (!skips.empty())
        ReportSkips(path, *text, skips);
    if (IsHealth(info))
        Log::Info("#TEST_HEALTH [Persistence] Read - Deserialized {} objects from JSON", objects ? objects->size() : 0);
    if (!objects)
        return;
    // Counted before the loop below, which moves the pointers out and leaves nulls behind.
    const auto skipped = std::count(objects->begin(), objects->end(), nullptr);
    if (skipped > 0)
        Log::Error("[Persistence] Read - Found {} null objects in loaded data from path: {}. These objects will be skipped.",
                   skipped, path.string());
    for (auto& object : *objects)
        if (object) {
            // emplace keeps the first entry, so a later object with the same GUID stays in the
            // list but is not the one found.
            info.index.emplace(object->Id()->GetGuid(), object.get());
            info.objects.push_back(std::move(object));
        }
}

void LocalPersistenceStorageService::Observe(const std::shared_ptr<ObjectsInfo>& info, PersistentObject& object) {
    for (const auto& binding : object.Bindings())
        if (binding.C)
            object.SetBindingObserver(*binding.C);
    // The callback holds the type state weakly: the state owns the objects and they own the
    // callback, so a strong pointer would form a cycle. Once the state is gone the lock fails and
    // nothing is saved.
    object.SetOnBindingChanged([core = _core, weak = std::weak_ptr<ObjectsInfo>(info)](bool force) {
        if (auto target = weak.lock())
            TryAutoSaveAsync(core, std::move(target), force).Forget();
    });
}

void LocalPersistenceStorageService::ForgetObjects() {
    for (const auto& info : _objects) {
        for (const auto& object : info->objects)
            object->SetOnBindingChanged(nullptr);
        info->objects.clear();
        info->index.clear();
    }
}

// Writes nothing: a pending follow-up is dropped, so a caller that needs it saves first. Writes
// already handed to the pool run on to their end.
void LocalPersistenceStorageService::Clear() {
    _core->isLoaded = false;
    if (_autoSaveCts) {
        _autoSaveCts->Cancel();
        _autoSaveCts->Dispose();
        _autoSaveCts.reset();
    }
    for (const auto& info : _objects) {
        // Wakes a ForceSaveTypeAsync that waits on this flag; it then sees `detached` and returns.
        info->autoSaveProcess = false;
        info->haveNewSave = false;
        info->detached = true;
    }
    // A dropped object that a feature still holds must not write into the next level's files.
    ForgetObjects();
    _objects.clear();
}

void LocalPersistenceStorageService::SaveAll() {
    if (SavingBlocked(*_core))
        return;
    for (const auto& info : _objects) {
        // An auto-save type with neither flag set has no write outstanding and is skipped. One
        // with a running write is written again here under a higher number, as that write's
        // snapshot may be older than the current values.
        const auto autoSave = IsAutoSave(*_core, *info);
        if (!autoSave)
            continue;
        // A pending follow-up counts as running: its change is not on disk yet.
        if (!*autoSave || info->autoSaveProcess || info->haveNewSave)
            SaveJsonNow(*_core, *info);
    }
}

Engine::Task<> LocalPersistenceStorageService::ForceSaveAsync() {
    Log::Info("#TEST_HEALTH [Persistence] ForceSaveAsync - Starting forced save");
    std::vector<Engine::Task<>> tasks;
    tasks.reserve(_objects.size());
    for (const auto& info : _objects) {
        if (IsHealth(*info))
            Log::Info("#TEST_HEALTH [Persistence] ForceSaveAsync - Type=Health, ObjectCount={}, Path={}",
                      info->objects.size(), info->target->MainPath().string());
        // The task holds the type state itself, so it can end by itself after a Clear during the
        // wait.
        tasks.push_back(ForceSaveTypeAsync(_core, info));
    }
    auto all = Engine::WhenAll(std::move(tasks));
    co_await all;
    Log::Info("#TEST_HEALTH [Persistence] ForceSaveAsync - All saves completed");
}

// A change made while paused leaves no flag, so resuming writes nothing by itself; the type's next
// snapshot carries it.
void LocalPersistenceStorageService::SetPause(bool isPause) {
    _core->isPause = isPause;
}

void LocalPersistenceStorageService::Add(std::shared_ptr<PersistentObject> object) {
    if (!_core->isLoaded)
        throw Engine::InvalidOperationException("Not Loaded");
    if (!object || !object->Id())
        throw Engine::ArgumentException("A saved object needs an id.");
    const PersistenceId& id = *object->Id();
    ObjectsInfo* info = Find(id.PersistenceType());
    if (!info)
        throw Engine::ArgumentOutOfRangeException("Unknown persistence type " + PersistenceTypeName(id.PersistenceType()));
    // One step for the check and the entry: with an equal GUID held, nothing is inserted and the
    // new object is neither kept nor observed.
    if (!info->index.emplace(id.GetGuid(), object.get()).second)
        return;
    info->objects.push_back(object);
    for (const auto& shared : _objects)
        if (shared.get() == info)
            Observe(shared, *object);
}

void LocalPersistenceStorageService::Remove(const PersistenceId& id) {
    if (_objects.empty())
        throw Engine::InvalidOperationException("Not Loaded");
    ObjectsInfo* info = Find(id.PersistenceType());
    if (!info)
        return;
    auto it = std::find_if(info->objects.begin(), info->objects.end(), [&](const auto& held) { return SameId(held, id); });
    if (it == info->objects.end())
        return;
    (*it)->SetOnBindingChanged(nullptr);
    info->objects.erase(it);
    info->index.erase(id.GetGuid());
    // A file may hold the same id twice; the next one becomes the one found.
    for (const auto& object : info->objects)
        if (SameId(object, id)) {
            info->index.emplace(id.GetGuid(), object.get());
            break;
        }
}

std::shared_ptr<PersistentObject> LocalPersistenceStorageService::Get(const PersistenceId& id) {
    if (!_core->isLoaded)
        throw Engine::InvalidOperationException("Not Loaded");
    ObjectsInfo* info = Find(id.PersistenceType());
    if (!info)
        return nullptr;
    auto it = info->index.find(id.GetGuid());
    std::shared_ptr<PersistentObject> current = it == info->index.end() ? nullptr : it->second->shared_from_this();
    if (auto old = _oldFile->Take(id, _postfix, _ending)) {
        // The current files are newer than any old file: an old copy of an object they hold is stale.
        if (!current)
            return Migrate(id, old, *info);
        Log::Warning("[Persistence] Old save object {} dropped: the current save holds it", id.ToString());
    }
    return current;
}

// Moves the old components into a new object under the requested id. Get calls it when the index
// has no such GUID, so Add does keep the object.
std::shared_ptr<PersistentObject> LocalPersistenceStorageService::Migrate(const PersistenceId& id,
                                                                          const std::shared_ptr<PersistentObject>& old,
                                                                          ObjectsInfo& info) {
    auto object = std::make_shared<PersistentObject>(id);
    object->Bindings() = std::move(old->Bindings());
    // Add comes before the notifications, so the observers it attaches are there to receive them.
    Add(object);
    // Reports the components of an auto-save type as changed, so the moved data is written without
    // waiting for a real change. Other types are written by SaveAll.
    const auto autoSave = IsAutoSave(*_core, info);
    if (autoSave && *autoSave)
        for (const auto& binding : object->Bindings())
            if (binding.C && binding.C->OnPropertyChanged())
                binding.C->OnPropertyChanged()(true);
    return object;
}

std::vector<std::shared_ptr<PersistentObject>> LocalPersistenceStorageService::GetAll() const {
    if (!_core->isLoaded)
        throw Engine::InvalidOperationException("Not Loaded");
    std::vector<std::shared_ptr<PersistentObject>> all;
    for (const auto& info : _objects)
        all.insert(all.end(), info->objects.begin(), info->objects.end());
    return all;
}

void LocalPersistenceStorageService::SaveOldFile() {
    // Before Init there is nothing to write, and an empty list would replace a real old file.
    if (!_core->isLoaded)
        throw Engine::InvalidOperationException("Not Loaded");
    std::vector<std::shared_ptr<PersistentObject>> all;
    for (const auto& info : _objects)
        all.insert(all.end(), info->objects.begin(), info->objects.end());
    _oldFile->Write(all, _persistentDataPath, _postfix, _ending);
}

bool LocalPersistenceStorageService::IsThereOldFile() const {
    std::error_code ec;
    return std::filesystem::exists(OldSaveFile::LivePath(_persistentDataPath, _postfix, _ending), ec);
}

void LocalPersistenceStorageService::Reset() {
    // Comes first and stays set: later save requests are refused, so they do not bring back the
    // files removed below. The objects in memory are kept.
    _core->isReset = true;
    for (PersistenceType type : kAllPersistenceTypes) {
        std::error_code ec;
        std::filesystem::remove(MainFilePath(type), ec);
    }
}

} // namespace Tarnvale::Persistence
