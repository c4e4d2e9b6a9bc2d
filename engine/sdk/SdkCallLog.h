#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/async/ThreadPool.h"

namespace Engine {

/// What one SDK stand-in was asked, as a JSON-lines file: one line per call,
/// {"call": name, "args": {...}}. Record only queues the line; a thread-pool item appends the queued
/// lines to the file, so a frame never waits for the disk. Flush writes everything queued before it
/// returns (the app calls it on pause and quit, and the destructor calls it), so no line is lost when
/// the OS suspends the app. A write failure is logged once and the lines stay queued for the next try.
/// Thread-safe. Arguments must never hold secrets: the file is plain text for developers to read.
class SdkCallLog : private ThreadPoolItem {
public:
    /// Appends to `filePath` (the folder is created on the first write).
    explicit SdkCallLog(std::filesystem::path filePath, ThreadPool& pool = ThreadPool::Shared());
    ~SdkCallLog() override;
    SdkCallLog(const SdkCallLog&) = delete;
    SdkCallLog& operator=(const SdkCallLog&) = delete;

    /// Queues one line for the call `call` with its arguments (a JSON object, or null for none).
    void Record(std::string_view call, const nlohmann::json& args);
    /// Writes every queued line now, on the calling thread.
    void Flush();

    const std::filesystem::path& FilePath() const { return _filePath; }

private:
    void Run() noexcept override;
    /// Appends the queued text; false when the file could not be written.
    bool WriteQueued();

    std::filesystem::path _filePath;
    ThreadPool& _pool;
    std::mutex _fileMutex;
    std::mutex _queueMutex;
    std::condition_variable _idle;
    std::string _queued;
    bool _posted = false;
    bool _failureLogged = false;
};

} // namespace Engine
