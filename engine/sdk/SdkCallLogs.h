#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/sdk/SdkCallLog.h"

namespace Engine {

class Application;

/// The call logs of the SDK stand-ins of one run, under `<persistent data>/sdk/`: one file per SDK,
/// "<name>.jsonl". While bound to an Application it flushes every log when the app is paused or
/// quits, so the records of a play session survive the OS killing a suspended app.
class SdkCallLogs {
public:
    /// Logs under `folder` (usually `<persistent data>/sdk`).
    explicit SdkCallLogs(std::filesystem::path folder);
    /// Logs under `<application's persistent data>/sdk`, flushed on its pause and quit.
    explicit SdkCallLogs(std::shared_ptr<Application> application);
    ~SdkCallLogs();
    SdkCallLogs(const SdkCallLogs&) = delete;
    SdkCallLogs& operator=(const SdkCallLogs&) = delete;

    static constexpr const char* FolderName = "sdk";

    /// The log of the SDK `name` ("mobile_analytics"), made on first use and then shared.
    std::shared_ptr<SdkCallLog> Open(const std::string& name);
    /// Writes every queued line of every log now.
    void FlushAll();

    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    std::shared_ptr<Application> _application;
    int _pauseHandler = 0;
    int _quitHandler = 0;
    std::mutex _mutex;
    std::map<std::string, std::shared_ptr<SdkCallLog>> _logs;
};

} // namespace Engine
