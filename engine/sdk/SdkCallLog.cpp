/*
 * Collects log lines in memory and appends them to a file in batches. Record adds to _queued and
 * posts this object to the pool unless _posted says it is already there; Run and Flush both write
 * through WriteQueued. Where both locks are held, _fileMutex is taken before _queueMutex.
 */
#include "engine/sdk/SdkCallLog.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {

SdkCallLog::SdkCallLog(std::filesystem::path filePath, ThreadPool& pool)
    : _filePath(std::move(filePath)), _pool(pool) {}

SdkCallLog::~SdkCallLog() {
    Flush();
    std::unique_lock lock(_queueMutex);
    // The pool may still use this object while _posted is true, so destruction waits for Run to
    // end.
    _idle.wait(lock, [this] { return !_posted; });
}

void SdkCallLog::Record(std::string_view call, const nlohmann::json& args) {
    nlohmann::ordered_json line;
    line["call"] = call;
    line["args"] = args.is_null() ? nlohmann::json::object() : args;
    // Replace, not throw: a bad UTF-8 text from a caller must not cost the line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    bool post = false;
    {
        std::lock_guard lock(_queueMutex);
        _queued += text;
        if (!_posted) {
            _posted = true;
            post = true;
        }
    }
    if (post)
        _pool.Post(this);
}

void SdkCallLog::Flush() { WriteQueued(); }

void SdkCallLog::Run() noexcept {
    const bool written = WriteQueued();
    std::lock_guard lock(_queueMutex);
    // A failed write keeps its lines queued; the next Record or Flush tries again.
    if (written && !_queued.empty()) {
        // A Record during the write saw _posted true and did not post, so its line needs another
        // round.
        _pool.Post(this);
        return;
    }
    _posted = false;
    _idle.notify_all();
}

bool SdkCallLog::WriteQueued() {
    // Held for the whole write, so batches keep their order and Flush waits for one already
    // running.
    std::lock_guard fileLock(_fileMutex);
    std::string text;
    {
        std::lock_guard lock(_queueMutex);
        text.swap(_queued);
    }
    if (text.empty())
        return true;
    std::error_code error;
    std::filesystem::create_directories(_filePath.parent_path(), error);
    std::FILE* file = std::fopen(_filePath.c_str(), "ab");
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // Closing writes out the buffer, so its failure counts; fclose stands first so that it
        // also runs after a short write.
        ok = std::fclose(file) == 0 && ok;
    }
    if (ok)
        return true;
    std::lock_guard lock(_queueMutex);
    // Put back in front, ahead of lines recorded meanwhile.
    _queued.insert(0, text);
    if (!_failureLogged) {
        _failureLogged = true;
        Log::Error("[Sdk] Can not write the call log '{}'", _filePath.string());
    }
    return false;
}

} // namespace Engine
